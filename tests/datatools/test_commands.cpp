// Saved commands: sending by button, Enter and double-click, editing and order kept in the
// file, import and export, and the editor's fields.
#include "app/commands/commandeditor.h"
#include "app/commands/commandswindow.h"
#include "app/kit/opendialog.h"
#include "app/kit/savedialog.h"
#include "fakelink.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the commands window and the editor through their own controls, with the dialogs replaced
// by callbacks and the port by a recording link. A command goes from the callback into the
// window's list and its file, and from the list to the link, so the tests compare list, file and
// sent bytes. The three commands differ in kind and ending, so a mixed-up field shows.
const std::vector<SavedCommand> kSet = {{"Version", false, "AT+VER", LineEnding::CrLf},
                                        {"Wake", true, "0D 0A 24", LineEnding::None},
                                        {"Reset", false, "AT+RST", LineEnding::Lf}};

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store = dir.filePath(QStringLiteral("commands.txt"));
    }
    void TearDown() override {
        // The hooks belong to the program, not to one window. They hold references to a test's
        // locals, so one left in place would be called with dead variables by the next test.
        CommandsWindow::setEditor({});
        SetOpenChooser({});
        SaveDialog::setChooser({});
    }
    [[nodiscard]] std::unique_ptr<CommandsWindow> window() {
        // The file path is the value of store at this call, so a test that wants another file
        // changes store first. The window works on the fixture's link, so later changes to its
        // room or open state are seen at the next send.
        return std::make_unique<CommandsWindow>(
            link.link(), [this](const QString &m) { notices << m; }, store);
    }
    // Adds the commands through the window, each after the one selected.
    void addAll(CommandsWindow &w, const std::vector<SavedCommand> &commands) {
        for (const SavedCommand &c : commands) {
            // The command is captured by copy because the callback stays installed after the loop
            // has ended.
            CommandsWindow::setEditor([c](const SavedCommand &) { return c; });
            w.addClick();
        }
    }
    void select(CommandsWindow &w, int row) {
        w.m_list->setCurrentItem(w.m_list->topLevelItem(row));
    }
    [[nodiscard]] static std::string fileText(const QString &path) {
        QFile f(path);
        // Not an ASSERT: those return without a value, which a function with a result does not
        // allow.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }

    QTemporaryDir dir;
    QString store;
    FakeLink link;
    QStringList notices;
};

TEST_F(CommandsTest, SendsByButtonEnterAndDoubleClickThroughTheTransmitPath) {
    auto w = window();
    addAll(*w, kSet);
    w->show();
    // Item rectangles and focus mean something only once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    select(*w, 0);
    w->m_send->click();
    select(*w, 1);
    w->m_list->setFocus();
    QTest::keyClick(w->m_list->viewport(), Qt::Key_Return);
    const QRect third = w->m_list->visualItemRect(w->m_list->topLevelItem(2));
    // A double-click is preceded by its first click, as the system delivers it.
    QTest::mouseClick(w->m_list->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(w->m_list->viewport(), Qt::LeftButton, {}, third.center());
    // The hex command goes out as the three bytes it spells, with nothing added; the text commands
    // carry their own endings.
    EXPECT_EQ(link.sent, (std::vector<std::string>{"AT+VER\r\n", "\r\n$", "AT+RST\n"}));
    EXPECT_EQ(w->m_status->text(), QStringLiteral("Sent \"Reset\" (7 bytes)."));

    // AT+RST and its LF make 7 bytes, more than the 3 there is room for. The link's record must
    // stay at three entries.
    link.roomLeft = 3; // refused whole, never torn
    w->m_send->click();
    EXPECT_EQ(link.sent.size(), 3u);
    EXPECT_EQ(w->m_status->text(),
              QStringLiteral("\"Reset\" not sent: the port cannot take its 7 bytes now."));
    // A closed link also reports no room, so the window has to name the closed port as the reason
    // rather than the lack of space.
    link.open = false;
    w->m_send->click();
    EXPECT_EQ(w->m_status->text(), QStringLiteral("\"Reset\" not sent: the port is closed."));
    EXPECT_EQ(link.sent.size(), 3u);
}

TEST_F(CommandsTest, EditsDeletesAndReordersAndTheFileKeepsEachChange) {
    {
        // This window is gone before the file is read below, so the second window can have its
        // list from the file alone.
        auto w = window();
        addAll(*w, kSet);
        select(*w, 2);
        w->m_up->click(); // Version, Reset, Wake
        EXPECT_EQ(w->m_list->currentItem()->text(0), QStringLiteral("Reset"));
        select(*w, 0);
        w->m_down->click(); // Reset, Version, Wake
        EXPECT_EQ(w->m_list->currentItem()->text(0), QStringLiteral("Version"));
        // The editor is handed the existing command. Only the payload is changed here, so name,
        // kind and ending must come through untouched.
        CommandsWindow::setEditor([](const SavedCommand &old) {
            SavedCommand edited = old;
            edited.payload = "AT+VER?";
            return std::optional(edited);
        });
        // No row is selected first: the selection moved along with Version, which is therefore the
        // one edited.
        w->editClick();
        // Row 2 is Wake after the two moves, so Reset and Version remain.
        select(*w, 2);
        w->m_delete->click();
        CommandsWindow::setEditor([](const SavedCommand &) { return std::nullopt; });
        w->addClick(); // cancelled: nothing added
    }
    const std::vector<SavedCommand> expected = {{"Reset", false, "AT+RST", LineEnding::Lf},
                                                {"Version", false, "AT+VER?", LineEnding::CrLf}};
    EXPECT_EQ(ParseCommandSet(fileText(store)).commands, expected);
    auto again = window(); // as the next session reads it
    EXPECT_EQ(again->commands(), expected);
    EXPECT_EQ(again->m_list->topLevelItemCount(), 2);
    EXPECT_EQ(again->m_list->topLevelItem(1)->text(3), QStringLiteral("CR LF"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(CommandsTest, ExportAndImportCarryASetBetweenUsers) {
    const QString shared = dir.filePath(QStringLiteral("team.txt"));
    {
        auto w = window();
        addAll(*w, kSet);
        // Stands in for the user's choice of file; an empty optional would mean a cancelled
        // dialog.
        SaveDialog::setChooser([&](const SaveDialog &) { return std::optional(shared); });
        w->m_export->click();
    }
    EXPECT_EQ(fileText(shared), WriteCommandSet(kSet));

    // Must come before the window is made. The new name has no file yet, so the colleague starts
    // with an empty list.
    store = dir.filePath(QStringLiteral("colleague.txt"));
    auto other = window();
    addAll(*other, {{"Own", false, "X", LineEnding::None}});
    SetOpenChooser([&](const QString &) { return std::optional(shared); });
    other->importClick();
    // An import adds after what is there and replaces nothing: Own stays first, and the three
    // follow in their exported order.
    std::vector<SavedCommand> expected = {{"Own", false, "X", LineEnding::None}};
    expected.insert(expected.end(), kSet.begin(), kSet.end());
    EXPECT_EQ(other->commands(), expected);
    EXPECT_EQ(ParseCommandSet(fileText(store)).commands, expected);

    QFile bad(dir.filePath(QStringLiteral("bad.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The third line is the faulty one: the ending is spelled CR LF with a space, so CRLF is
    // refused.
    bad.write("[command]\nname=x\nending=CRLF\n");
    // Closing writes the buffered text out before the window opens the same file.
    bad.close();
    SetOpenChooser([&](const QString &) { return std::optional(bad.fileName()); });
    try {
        other->importClick();
        ADD_FAILURE() << "a faulty file was imported";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(),
                     "Commands file line 3: ending \"CRLF\" is none of none, CR, LF, CR LF");
    }
    // A failed import leaves the list as it was, with the four commands from before.
    EXPECT_EQ(other->commands(), expected);
}

TEST_F(CommandsTest, AnUnreadableFileIsToldAndKeptAside) {
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A command that breaks off after its name cannot be read.
    file.write("[command]\nname=half\n");
    file.close();
    auto w = window();
    EXPECT_TRUE(w->commands().empty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("commands.txt.unreadable")))
        << notices[0].toStdString();
    // The user's text survives byte for byte under the new name, so it can still be repaired by
    // hand.
    EXPECT_EQ(fileText(store + QStringLiteral(".unreadable")), "[command]\nname=half\n");
}

TEST(CommandEditor, FieldsMakeTheCommandAndShowItsBytes) {
    CommandEditor editor({"Wake", false, "AT", LineEnding::Cr});
    EXPECT_EQ(editor.m_preview->text(), QStringLiteral("41 54 0D"));
    // Index 1 is hex and, below, ending index 3 is CR LF. The lone last digit 2 becomes 2F, and
    // the ending's 0D 0A follows it.
    editor.m_kind->setCurrentIndex(1);
    editor.m_payload->setText(QStringLiteral("0d 0a 2"));
    editor.m_ending->setCurrentIndex(3);
    EXPECT_EQ(editor.m_preview->text(), QStringLiteral("0D 0A 2F 0D 0A"));
    // The payload is kept as typed, small letters and half byte included; only the preview shows
    // the bytes made from it.
    EXPECT_EQ(editor.command(), (SavedCommand{"Wake", true, "0d 0a 2", LineEnding::CrLf}));
    editor.m_name->clear();
    editor.accept();
    // A dialog still open has this result too, while an accepted one would say Accepted.
    EXPECT_EQ(editor.result(), QDialog::Rejected); // not closed without a name
    EXPECT_EQ(editor.m_preview->text(), QStringLiteral("A command needs a name."));
}

} // namespace
