// Prints how fast the receive pane takes a small append into a long line and a hex stream,
// beside QPlainTextEdit doing the same work.
#include "app/pane/rxpane.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the hex rendering makes of bytes: two digits and a space each, never a line break.
std::string hexText(std::size_t characters) {
    std::string text;
    while (text.size() < characters)
        text += "3F ";
    text.resize(characters);
    return text;
}

// The two widgets behind one interface, doing what the receive path does per chunk.
struct Target {
    QAbstractScrollArea *widget;
    std::function<void(const std::string &)> setText;
    std::function<void(const std::string &)> appendAndFollow;
    std::function<std::size_t()> length;
};

Target paneTarget(RxPane &pane) {
    return {&pane, [&pane](const std::string &text) { pane.setText(text); },
            [&pane](const std::string &text) {
                pane.appendText(text);
                pane.moveCaretToEnd();
            },
            [&pane] { return pane.length(); }};
}

Target plainTarget(QPlainTextEdit &edit) {
    return {&edit,
            [&edit](const std::string &text) { edit.setPlainText(QString::fromLatin1(text)); },
            [&edit](const std::string &text) {
                QTextCursor cursor(edit.document());
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(QString::fromLatin1(text));
                edit.moveCursor(QTextCursor::End);
                edit.ensureCursorVisible();
            },
            [&edit] { return static_cast<std::size_t>(edit.document()->characterCount()); }};
}

struct AppendTimes {
    double append;    // the append and the caret move alone
    double withPaint; // and the paint that shows them
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One 24-character append and the paint that shows it, into a pane holding one line.
AppendTimes appendAndPaintMs(const Target &target, std::size_t lineLength, int rounds) {
    const std::string chunk = hexText(24);
    const std::string line = hexText(lineLength);
    std::vector<double> appends;
    std::vector<double> totals;
    for (int i = 0; i < rounds; ++i) {
        target.setText(line);
        target.widget->viewport()->repaint();
        const auto start = Clock::now();
        target.appendAndFollow(chunk);
        appends.push_back(millisecondsSince(start));
        target.widget->viewport()->repaint();
        totals.push_back(millisecondsSince(start));
    }
    return {median(appends), median(totals)};
}

// Hex-rendered 2048-byte chunks as fast as they come, the pane emptied at its 102400-character
// limit, a paint every 16 ms; gives received megabytes per second. Collecting hands the widget
// the waiting chunks once per paint, or sooner when they would reach the limit.
double hexStreamMBps(const Target &target, bool collect, double seconds) {
    const std::string chunk = hexText(2048 * 3);
    target.setText({});
    std::string waiting;
    std::size_t bytes = 0;
    const auto start = Clock::now();
    auto lastPaint = start;
    const auto handOver = [&] {
        target.appendAndFollow(waiting);
        waiting.clear();
        if (target.length() >= 102400)
            target.setText({});
    };
    while (millisecondsSince(start) < seconds * 1000) {
        bytes += 2048;
        waiting += chunk;
        const bool paintDue = millisecondsSince(lastPaint) >= 16;
        if (!collect || paintDue || target.length() + waiting.size() >= 102400)
            handOver();
        if (paintDue) {
            target.widget->viewport()->repaint();
            lastPaint = Clock::now();
        }
    }
    return static_cast<double>(bytes) / 1e6 / (millisecondsSince(start) / 1000);
}

// The paint alone, of a full view of hex rows.
double paintMs(const Target &target, int rounds) {
    target.setText(hexText(100000));
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        target.widget->viewport()->repaint();
    return millisecondsSince(start) / rounds;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::TypeWriter);

    RxPane pane;
    QPlainTextEdit plain;
    plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *widget : {static_cast<QWidget *>(&pane), static_cast<QWidget *>(&plain)}) {
        widget->setFont(font);
        widget->resize(665, 273);
        widget->show();
    }
    QApplication::processEvents();
    const Target paneT = paneTarget(pane);
    const Target plainT = plainTarget(plain);

    std::printf("One 24-character append (caret to the end) and a forced paint, median ms\n");
    std::printf("%12s %14s %12s %16s %16s\n", "line chars", "RxPane append", "with paint",
                "QPlainTextEdit", "with paint");
    for (const std::size_t size : {1000u, 10000u, 50000u, 100000u}) {
        const AppendTimes ours = appendAndPaintMs(paneT, size, 200);
        const AppendTimes theirs = appendAndPaintMs(plainT, size, 20);
        std::printf("%12zu %14.4f %12.3f %16.3f %16.3f\n", size, ours.append, ours.withPaint,
                    theirs.append, theirs.withPaint);
    }

    std::printf(
        "\nHex stream of 2048-byte chunks, a paint per 16 ms, emptied at 102400 characters\n");
    std::printf("RxPane, an append per chunk:                 %8.1f MB/s received\n",
                hexStreamMBps(paneT, false, 2.0));
    std::printf("RxPane, chunks collected per 16 ms:          %8.1f MB/s received\n",
                hexStreamMBps(paneT, true, 2.0));
    std::printf("QPlainTextEdit, chunks collected per 16 ms:  %8.1f MB/s received\n",
                hexStreamMBps(plainT, true, 2.0));
    std::printf("\nOne paint of a full view of hex rows: RxPane %.3f ms, QPlainTextEdit %.3f ms\n",
                paintMs(paneT, 200), paintMs(plainT, 50));
    return 0;
}
