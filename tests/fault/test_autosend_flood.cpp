// Auto-send every millisecond into a line that nobody reads: bounded memory, a live window,
// and only whole sends on the line.
#include "app/kit/notices.h"
#include "fault_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
#if defined(__SANITIZE_ADDRESS__)
// ASan holds freed blocks in quarantine and keeps shadow memory beside them, so resident
// memory there says nothing about what the program holds on to.
constexpr bool kResidentMemoryMeansSomething = false;
#else
constexpr bool kResidentMemoryMeansSomething = true;
#endif
// The write queue's bound plus room for the allocator and the pane's text conversions.
constexpr std::size_t kGrowthBound = TComm::kWriteQueueLimit + (std::size_t{16} << 20);

std::uint64_t refusalsTold() {
    std::uint64_t count = 0;
    for (const Notice &notice : Notices::hub().list())
        if (notice.source == QLatin1String("Tx"))
            count += notice.count;
    return count;
}

TEST_F(FaultTest, AutoSendIntoAnUnreadLineStopsQueueingAndTheWindowStaysResponsive) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    // One full transmit buffer per send, so every queued block is one whole send.
    std::string text;
    for (int i = 0; text.size() < TransmitPath::kTxBufferSize; ++i)
        text += static_cast<char>('A' + i % 26);
    text.resize(TransmitPath::kTxBufferSize);
    form->WINTx->setPlainText(QString::fromLatin1(text));
    form->IN_TX_TM->setText("1");
    form->IN_TX_TMExit();

    const std::size_t before = residentBytes();
    const auto tick = [this](int times) {
        for (int i = 0; i < times; ++i)
            form->Timer1Timer();
    };
    testing::internal::CaptureStderr();
    tick(4000); // twice what the write queue holds
    const auto block = reinterpret_cast<const std::uint8_t *>(text.data());
    const auto blockSize = static_cast<std::uint16_t>(text.size());
    EXPECT_FALSE(form->Comm1.WritePortData(block, blockSize)) << "the queue has no bound";
    const std::size_t atBound = residentBytes();
    tick(20000); // another 40 MB asked for
    const std::size_t after = residentBytes();
    std::printf("resident: %zu MB before, %zu MB at the queue's bound, %zu MB after\n",
                before >> 20, atBound >> 20, after >> 20);
    if (kResidentMemoryMeansSomething) {
        EXPECT_LT(after, before + kGrowthBound);
    }
    // Each send is queued and counted whole, or refused and counted among the notices, whose
    // repeats are told once their second is over; the real timer must add none meanwhile.
    form->IN_TX_TM->setText("0");
    form->IN_TX_TMExit();
    const auto size = static_cast<std::int32_t>(text.size());
    EXPECT_EQ(form->transmitPath().txByteTotal() % size, 0);
    const std::int64_t sent = form->transmitPath().txByteTotal() / size;
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent + refusalsTold() == 24000; }, 10000))
        << sent << " sent, " << refusalsTold() << " refused";
    // One line a second at most, not one per refusal.
    const std::string said = testing::internal::GetCapturedStderr();
    const auto lines = std::count(said.begin(), said.end(), '\n');
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, 60) << said;
    EXPECT_NE(said.find("was refused: the line is still busy"), std::string::npos) << said;

    // The real timer ticks on, and a posted event still gets its turn.
    form->IN_TX_TM->setText("1");
    form->IN_TX_TMExit();
    bool ran = false;
    QMetaObject::invokeMethod(
        form.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    const std::uint64_t told = refusalsTold();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusalsTold() > told; }, 5000))
        << "the timer stopped sending";

    // Somebody reads at last: the line carries whole sends only, and sending works again.
    form->IN_TX_TM->setText("0");
    form->IN_TX_TMExit();
    const std::string line =
        pty.receive(static_cast<std::size_t>(form->transmitPath().txByteTotal()), 500);
    ASSERT_EQ(line.size(), static_cast<std::size_t>(
                               form->transmitPath().txByteTotal())); // what was counted went out
    EXPECT_GE(line.size(), TComm::kWriteQueueLimit - text.size());
    for (std::size_t at = 0; at < line.size(); at += text.size())
        ASSERT_EQ(line.compare(at, text.size(), text), 0) << "a torn send at byte " << at;
    EXPECT_TRUE(form->Comm1.WritePortData(block, blockSize));
    EXPECT_EQ(pty.receive(text.size()), text);
}

} // namespace
