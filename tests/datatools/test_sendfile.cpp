// Sending a file through a real port to a slow reader on a pseudo-terminal: whole and in order
// with and without pauses, and a cancel or a vanished device telling what went out.
#include "app/sendfile/sendfilewindow.h"
#include "port/comm.h"
#include "pty.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

// Lines of varying length with a running number, so that a lost, doubled or swapped piece shows.
std::string numberedLines(std::size_t size) {
    std::string text;
    for (std::size_t n = 0; text.size() < size; ++n)
        text += std::to_string(n) + std::string(n % 97, '-') + "\r\n";
    text.resize(size);
    return text;
}

// Reads the master a few KB at a time with a pause between: a device slower than the queue.
class SlowReader {
public:
    explicit SlowReader(const PseudoTerminal &pty) : m_pty(pty), m_thread([this] { run(); }) {}
    ~SlowReader() {
        m_stop = true;
        m_thread.join();
    }
    [[nodiscard]] std::string received() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    [[nodiscard]] std::size_t size() {
        std::lock_guard lock(m_mutex);
        return m_bytes.size();
    }

private:
    void run() {
        char buffer[4096];
        while (!m_stop) {
            pollfd p{m_pty.master(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0)
                continue;
            const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
            if (n > 0) {
                std::lock_guard lock(m_mutex);
                m_bytes.append(buffer, static_cast<std::size_t>(n));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    const PseudoTerminal &m_pty;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_bytes;
    std::thread m_thread;
};

class SendFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.setCommName(pty.slavePath());
        port.OpenPort();
        ASSERT_TRUE(dir.isValid());
    }
    // As the main window's transmit path does: counted, and refused whole without room.
    [[nodiscard]] TxLink link() {
        return {[this](std::string_view bytes) {
                    if (bytes.size() > port.WriteRoom())
                        return false;
                    sentCount += bytes.size();
                    return port.WritePortData(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                              static_cast<std::uint16_t>(bytes.size()));
                },
                [this] { return port.isOpen(); }, [this] { return port.WriteRoom(); },
                [this] { return port.WrittenBytes(); }, [this] { return baud; }};
    }
    QString file(const std::string &bytes) {
        const QString path = dir.filePath(QStringLiteral("send.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    void waitUntilDone(SendFileWindow &w, int seconds) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.sending(); }, seconds * 1000))
            << w.m_position->text().toStdString();
    }
    static std::uint64_t countIn(const QString &status) {
        const auto match = QRegularExpression(QStringLiteral("([\\d,]+) of")).match(status);
        return match.captured(1).remove(QLatin1Char(',')).toULongLong();
    }

    PseudoTerminal pty;
    TComm port;
    QTemporaryDir dir;
    std::uint32_t baud = 115200;
    std::uint64_t sentCount = 0;
    QStringList notices;
};

TEST_F(SendFileTest, TenMegabytesArriveWholeAndInOrderWithAndWithoutPauses) {
    const std::string bytes = numberedLines(kTenMegabytes);
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "a pause after each 16 KB chunk" : "no pause");
        SendFileWindow w(link(), [this](const QString &m) { notices << m; });
        SlowReader reader(pty);
        sentCount = 0;
        w.m_path->setText(file(bytes));
        if (paced) {
            w.m_perChunk->setChecked(true);
            w.m_chunkSize->setValue(16 * 1024);
            w.m_pauseLength->setValue(1);
        }
        baud = 4'000'000; // the pty takes what it is given; this only sets how far ahead to queue
        w.m_send->click();
        EXPECT_TRUE(w.sending());
        waitUntilDone(w, 120);
        EXPECT_TRUE(w.m_status->text().startsWith(QStringLiteral("Sent 10,485,760 bytes in")))
            << w.m_status->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.size() >= bytes.size(); }, 30000));
        EXPECT_TRUE(reader.received() == bytes) << "received " << reader.size() << " bytes";
        EXPECT_EQ(sentCount, bytes.size()); // counted like Tx, each byte once
    }
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SendFileTest, PausesPerLineFallBetweenTheLinesOnTheWire) {
    SendFileWindow w(link(), [](const QString &) {});
    SlowReader reader(pty);
    w.m_path->setText(file("AT+A\r\nAT+B\r\nAT+C\r\n"));
    w.m_perLine->setChecked(true);
    w.m_pauseLength->setValue(400);
    w.m_send->click();
    // Each line comes on its own, once the one before has gone out and the pause has passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.size() >= 6; }, 10000));
    QTest::qWait(150);
    EXPECT_EQ(reader.received(), "AT+A\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.size() >= 12; }, 10000));
    QTest::qWait(150);
    EXPECT_EQ(reader.received(), "AT+A\r\nAT+B\r\n");
    waitUntilDone(w, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.size() >= 18; }, 10000));
    EXPECT_EQ(reader.received(), "AT+A\r\nAT+B\r\nAT+C\r\n");
}

TEST_F(SendFileTest, ACancelSaysExactlyHowManyBytesWentOut) {
    const std::string bytes = numberedLines(kTenMegabytes);
    SendFileWindow w(link(), [this](const QString &m) { notices << m; });
    SlowReader reader(pty);
    baud = 9600; // a short queue ahead, as on a slow line
    w.m_path->setText(file(bytes));
    w.m_send->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.size() > 100'000; }, 60000));
    w.m_cancel->click();
    waitUntilDone(w, 60);
    const QString status = w.m_status->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Cancelled: "))) << status.toStdString();
    const std::uint64_t count = countIn(status);
    EXPECT_LT(count, bytes.size());
    // Nothing more comes after the cancel's count, and what came is the file's start.
    QTest::qWait(500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.size() >= count; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(reader.size(), count);
    EXPECT_TRUE(reader.received() == bytes.substr(0, count));
    EXPECT_EQ(notices, QStringList{status});
}

TEST_F(SendFileTest, AVanishedDeviceStopsItWithTheCountThatWentOut) {
    const std::string bytes = numberedLines(kTenMegabytes);
    SendFileWindow w(link(), [this](const QString &m) { notices << m; });
    std::size_t received = 0;
    {
        SlowReader reader(pty);
        baud = 9600;
        w.m_path->setText(file(bytes));
        w.m_send->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.size() > 50'000; }, 60000));
        received = reader.size();
    }
    pty.closeMaster();
    waitUntilDone(w, 30);
    const QString status = w.m_status->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Stopped: "))) << status.toStdString();
    // What the reader took, and at most what the line's buffer and the short queue held beyond.
    EXPECT_GE(countIn(status), received);
    EXPECT_LT(countIn(status), received + 256 * 1024);
    EXPECT_EQ(notices, QStringList{status});
}

TEST_F(SendFileTest, NothingStartsOnAClosedPortOrWithoutAFile) {
    SendFileWindow w(link(), [](const QString &) {});
    w.m_send->click();
    EXPECT_EQ(w.m_status->text(), QStringLiteral("Choose a file first."));
    port.ClosePort();
    w.m_path->setText(file("x"));
    w.m_send->click();
    EXPECT_EQ(w.m_status->text(), QStringLiteral("The port is closed."));
    EXPECT_FALSE(w.sending());
}

} // namespace
