// Received bytes into the receive pane: renderings, the count, the limit and the auto-save log.
#include "app/kit/appclock.h"
#include "app/mainwindow/receivepath.h"
#include "app/pane/rxpane.h"
#include "fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {
const std::string kStamp = "\r\n========2024-5-1  9:05:07========\r\n";
const std::string kSample("$GP\r\n\x00\x7F\xB5", 8);

struct Rendering {
    bool rxHex, hex2Asc, clock;
    std::string shown;
};

class RenderingTest : public MainWindowTest, public ::testing::WithParamInterface<Rendering> {};

TEST_P(RenderingTest, RealBytesReachThePaneAsRendered) {
    const Rendering c = GetParam();
    start();
    PseudoTerminal pty;
    openOn(pty);
    form->SelRxHEX->setChecked(c.rxHex);
    form->SelHEX2ASC->setChecked(c.hex2Asc);
    form->SelClock->setChecked(c.clock);
    pty.send(kSample);
    const std::string expected = (c.clock ? kStamp : "") + c.shown;
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text() == expected; }, 5000))
        << form->WINRx->text();
    EXPECT_EQ(form->RxByteCnt->text(), QString::number(expected.size()));
    EXPECT_EQ(form->WINRx->caretPosition(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Pane, RenderingTest,
                         ::testing::Values(Rendering{true, false, false,
                                                     "24 47 50 0D 0A 00 7F B5 "},
                                           Rendering{true, true, false, "24 47 50 0D 0A 00 7F B5 "},
                                           Rendering{false, true, false, "$GP\r\n007FB5"},
                                           Rendering{false, false, false, "$GP\r\n   "},
                                           Rendering{true, false, true, "24 47 50 0D 0A 00 7F B5 "},
                                           Rendering{false, true, true, "$GP\r\n007FB5"},
                                           Rendering{false, false, true, "$GP\r\n   "}));

TEST_F(MainWindowTest, AFloodWhileScrolledUpLeavesTheRowsAndTheSelectionWhereTheyAre) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    RxPane &pane = *form->WINRx;
    // Lone LFs, so that chunk boundaries cannot split a pair into two breaks.
    std::string sent;
    std::string shown;
    for (int i = 0; i < 400; ++i) {
        sent += "$GPRMC line " + std::to_string(i) + "\n";
        shown += "$GPRMC line " + std::to_string(i) + "\r\n";
    }
    pty.send(sent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.length() == shown.size(); }, 5000));
    QTest::qWait(300); // the view's deferred refresh
    pane.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    pane.setSelection(5, 12);

    pty.send(sent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.length() == 2 * shown.size(); }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(pane.firstVisibleRow(), 0u);
    EXPECT_EQ(pane.selectedText(), shown.substr(5, 7));

    pane.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    pty.send("end\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return pane.caretPosition() == 2 * shown.size() + 5 &&
                   pane.firstVisibleRow() + static_cast<std::size_t>(pane.visibleRows()) ==
                       pane.rowCount();
        },
        5000));
}

TEST_F(MainWindowTest, ALoneLineFeedCountsTwoAndClearRxBlanksTheCount) {
    start();
    receive("A\nB");
    EXPECT_EQ(form->WINRx->text(), "A\r\nB");
    EXPECT_EQ(form->RxByteCnt->text(), "4");
    click(form->BT_CLR_RX);
    EXPECT_EQ(form->WINRx->text(), "");
    EXPECT_EQ(form->RxByteCnt->text(), "");
}

struct Limit {
    std::size_t chunk; // after a pane of 102390 characters
    std::size_t paneAfter;
    bool flushed;
};

class LimitTest : public AutoSaveTest, public ::testing::WithParamInterface<Limit> {};

TEST_P(LimitTest, ThePaneIsFlushedAndEmptiedAt102400) {
    const Limit c = GetParam();
    start();
    chooseLog();
    const std::string before(102390, 'a');
    form->WINRx->setText(before);
    const std::string chunk(c.chunk, 'b');
    receive(chunk);
    EXPECT_EQ(form->WINRx->length(), c.paneAfter);
    EXPECT_EQ(form->RxByteCnt->text(), QString::number(c.paneAfter));
    EXPECT_EQ(fileContent(log), c.flushed ? before + chunk + "\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Pane, LimitTest,
                         ::testing::Values(Limit{9, 102399, false}, Limit{10, 0, true},
                                           Limit{2048, 0, true}));

TEST_F(MainWindowTest, WithoutALogThePaneIsEmptiedAtTheLimit) {
    start();
    form->SelAutoSave->blockSignals(true); // checked, but no log was ever chosen
    form->SelAutoSave->setChecked(true);
    form->WINRx->setText(std::string(102399, 'a'));
    receive("b");
    EXPECT_EQ(form->WINRx->length(), 0u);
    EXPECT_EQ(form->RxByteCnt->text(), "0");
}

TEST_F(AutoSaveTest, SeveralOverflowsOfRealBytesLeaveWholeBlocksInTheLog) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    chooseLog();
    std::string sent;
    for (int i = 0; sent.size() < 350000; ++i)
        sent += "line " + std::to_string(i) + " $GPRMC,A,4807.038,N,01131.000,E;";
    pty.send(sent);
    const auto held = [&] {
        std::string all = fileContent(log);
        std::string blocks;
        for (std::size_t pos = 0, end; (end = all.find("\r\n", pos)) != std::string::npos;
             pos = end + 2)
            blocks += all.substr(pos, end - pos);
        return blocks + form->WINRx->text();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return held().size() >= sent.size(); }, 20000));
    EXPECT_EQ(held(), sent);
    const std::string all = fileContent(log);
    std::size_t blocks = 0;
    for (std::size_t pos = 0, end; (end = all.find("\r\n", pos)) != std::string::npos;
         pos = end + 2, ++blocks) {
        EXPECT_GE(end - pos, kRxPaneLimit);
        EXPECT_LT(end - pos, kRxPaneLimit + 2048);
    }
    EXPECT_EQ(blocks, 3u);
    EXPECT_EQ(form->RxByteCnt->text(), QString::number(form->WINRx->length()));
}

struct Recovery {
    const char *name;
    bool chooseLogAgain; // otherwise AutoSave is turned off
};

class DeletedLogTest : public AutoSaveTest, public ::testing::WithParamInterface<Recovery> {};

TEST_P(DeletedLogTest, EachFailureKeepsTheTextAndOneBoxIsUpAtATime) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    chooseLog();
    form->WINRx->setText(std::string(102300, 'a'));
    receive(std::string(50, 'b'));
    ASSERT_EQ(form->RxByteCnt->text(), "102350");
    std::remove(log.c_str());

    // While the box is up its event loop goes on: more chunks arrive and fail as well.
    const std::string burst(60, 'c');
    bool boxUp = false;
    int nested = 0;
    onError = [&] {
        if (boxUp)
            ++nested;
        boxUp = true;
        pty.send(burst);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->WINRx->length() == 102470; }, 5000));
        boxUp = false;
    };
    pty.send(burst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->length() == 102470; }, 5000));
    onError = nullptr;
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(errors, QStringList{"File not found."});
    EXPECT_EQ(form->RxByteCnt->text(), "102350");
    EXPECT_EQ(form->WINRx->caretPosition(), 102470u);

    receive("d"); // the box is closed, but the user has only just read the same failure
    EXPECT_EQ(errors.size(), 1);
    const std::string kept = form->WINRx->text();
    EXPECT_EQ(kept, std::string(102300, 'a') + std::string(50, 'b') + burst + burst + "d");

    form->SelAutoSave->setChecked(false);
    if (GetParam().chooseLogAgain) {
        answers.push_back(QString::fromStdString(log));
        form->SelAutoSave->setChecked(true);
    }
    receive("e");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->WINRx->length(), 0u);
    EXPECT_EQ(form->RxByteCnt->text(), "0");
    if (GetParam().chooseLogAgain) {
        EXPECT_EQ(fileContent(log), kept + "e\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Pane, DeletedLogTest,
                         ::testing::Values(Recovery{"LogChosenAgain", true},
                                           Recovery{"AutoSaveOff", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Under a steady stream a failing log must leave the user time to reach AutoSave or ClearRx:
// a dismissed failure stays quiet for a while, another failure shows at once, nothing is lost.
TEST_F(AutoSaveTest, TheSameFailureWaitsAFewSecondsAfterItsBoxAndAnotherShowsAtOnce) {
    start();
    std::filesystem::create_directory(path("logs"));
    log = path("logs/log.TXT");
    answers.push_back(QString::fromStdString(log));
    form->SelAutoSave->setChecked(true);
    const std::string full(kRxPaneLimit - 1, 'a');
    form->WINRx->setText(full);
    std::remove(log.c_str());
    errors.clear();
    receive("b");
    receive("c");
    EXPECT_EQ(errors, QStringList{"File not found."});
    std::filesystem::rename(path("logs"), path("moved"));
    receive("d");
    EXPECT_EQ(errors, (QStringList{"File not found.", "Invalid filename."}));
    QTest::qWait(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kSameFailureQuiet).count() + 200));
    receive("e");
    EXPECT_EQ(errors, (QStringList{"File not found.", "Invalid filename.", "Invalid filename."}));
    EXPECT_EQ(form->WINRx->text(), full + "bcde");
}

// A source other than the port (a replay) hands its chunks over inside one batch: the count,
// the caret and the box come once, as the outermost batch ends, with the pane whole.
// Tells the moment to the millisecond, so that a stamp shows when its chunk came.
class MillisecondClock : public ClockSource {
public:
    std::string dateText(Time) override { return "d"; }
    std::string timeText(Time at) override {
        return std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
    }
};

TEST_F(MainWindowTest, AStreamsChunksTakenTogetherAreStampedWithWhenEachCame) {
    start();
    MillisecondClock clock;
    SetAppClock(&clock);
    PseudoTerminal pty;
    openOn(pty);
    form->SelRxHEX->setChecked(false);
    form->SelHEX2ASC->setChecked(false);
    form->SelClock->setChecked(true);
    // Closer than the pane draws: the later ones reach it together.
    for (const char *burst : {"a", "b", "c"}) {
        pty.send(burst);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text().back() == 'c'; }, 5000));
    SetAppClock(nullptr);

    const std::string text = form->WINRx->text();
    const std::string mark = "========d  ";
    std::vector<long long> at;
    for (std::size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + 1))
        at.push_back(std::stoll(text.substr(p + mark.size())));
    ASSERT_EQ(at.size(), 3u) << text;
    EXPECT_GE(at[1] - at[0], 50) << text;
    EXPECT_GE(at[2] - at[1], 50) << text;
}

TEST_F(MainWindowTest, ChunksTakenInOneBatchShowTheirCountAsItEnds) {
    start();
    ReceivePath &path = form->receivePath();
    {
        const ReceivePath::Batch batch(path);
        path.take("ab");
        {
            const ReceivePath::Batch inner(path); // a nested batch ends nothing
            path.take("c");
        }
        EXPECT_EQ(form->RxByteCnt->text(), "");
    }
    EXPECT_EQ(form->RxByteCnt->text(), "3");
    EXPECT_EQ(form->WINRx->caretPosition(), 3u);
}

TEST_F(AutoSaveTest, AFailureInABatchIsShownOnceAsItEndsWithThePaneWhole) {
    start();
    chooseLog();
    const std::string full(kRxPaneLimit - 1, 'a');
    form->WINRx->setText(full);
    std::remove(log.c_str());
    std::string paneWhenTheBoxOpened;
    onError = [this, &paneWhenTheBoxOpened] { paneWhenTheBoxOpened = form->WINRx->text(); };
    {
        ReceivePath &path = form->receivePath();
        const ReceivePath::Batch batch(path);
        path.take("b"); // reaches the limit: the flush fails, and again for each chunk after
        path.take("c");
        EXPECT_TRUE(errors.isEmpty());
    }
    EXPECT_EQ(errors, QStringList{"File not found."});
    EXPECT_EQ(paneWhenTheBoxOpened, full + "bc");
    EXPECT_EQ(form->WINRx->caretPosition(), full.size() + 2);
}

} // namespace

// Batches coming at the refresh's own pace: after a refresh its timer drew, the next batch is
// shown at its end, not left to a timer again that falls due just before the batch after it.
TEST_F(MainWindowTest, ABatchAfterARefreshByTheTimerIsShownAtItsEnd) {
    start();
    const std::string lines = [] {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += "$GPGGA," + std::to_string(i) + "\n";
        return text;
    }();
    const QScrollBar *bar = form->WINRx->verticalScrollBar();
    receive("first\n"); // after a quiet spell: shown at once
    receive(lines);     // soon after: left to the refresh's timer
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 2000));
    const int shown = bar->maximum();
    receive(lines);
    EXPECT_GT(bar->maximum(), shown);
    EXPECT_EQ(bar->value(), bar->maximum());
}
