// A device that vanishes in the middle of a stream and comes back under the same name.
#include "app/pane/rxpane.h"
#include "fault_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <thread>

namespace {
// Printable lines, so the text rendering shows them exactly as sent.
std::string reports(int from, int count) {
    std::string out;
    for (int i = from; i < from + count; ++i)
        out += "$GPRMC," + std::to_string(i) + ",A,2232.1234,N,11404.1289,E*5C\r\n";
    return out;
}

TEST_F(FaultTest, TheWindowKeepsWhatCameWhenTheDeviceVanishesAndGoesOnWhenItIsBack) {
    start();
    const std::filesystem::path link = path("tracker");
    auto pty = std::make_unique<PseudoTerminal>();
    std::filesystem::create_symlink(pty->slavePath(), link);
    openOnName(link.string());
    errors.clear();

    const std::string first = reports(0, 200);
    pty->send(first);
    ASSERT_TRUE(waitForPane(first));

    // The adapter is pulled while a burst is still on its way: the master goes as soon as
    // the last byte is written, whether or not the port has read it.
    const std::string burst = reports(200, 400);
    std::thread pull([&] {
        pty->send(burst);
        pty->closeMaster();
    });
    pull.join();
    QTest::qWait(500);
    const std::string sent = first + burst;
    const std::string kept = form->WINRx->text();
    EXPECT_GE(kept.size(), first.size());
    EXPECT_EQ(kept, sent.substr(0, kept.size())) << "the pane holds what arrived, in order";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(form->BitBtn1->text(), "Close"); // a vanished device shows only as silence

    form->WINTx->setPlainText("AT"); // writing into the dead line is refused without a word
    click(form->BT_TX);
    EXPECT_EQ(form->BT_TX->text(), "Tx(2)");

    // Back under the same name: Close and Open take the new device.
    pty = std::make_unique<PseudoTerminal>();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pty->slavePath(), link);
    click(form->BitBtn1);
    ASSERT_EQ(form->BitBtn1->text(), "Open");
    click(form->BitBtn1);
    ASSERT_EQ(form->BitBtn1->text(), "Close") << errors.join(" | ").toStdString();
    const std::string after = reports(600, 200);
    pty->send(after);
    EXPECT_TRUE(waitForPane(kept + after)) << form->WINRx->length();
    click(form->BT_TX);
    EXPECT_EQ(pty->receive(2), "AT");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

} // namespace
