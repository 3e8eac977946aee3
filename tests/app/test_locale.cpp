// The window in the user's own characters: under a locale's encoding the clock stamp, typed text,
// the suggested file name and the transmit text are held and counted as its bytes. CTest runs
// these once per locale below; under any other locale they skip.
#include "fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/console/unit2.h"
#include "app/kit/appclock.h"
#include "app/kit/errorbox.h"
#include "app/kit/regg.h"
#include "app/kit/settingsstore.h"
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "core/exception.h"
#include "hexbytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>

namespace {

enum class Charset { Utf8, Latin1, EucKr };

struct LocaleCase {
    const char *locale;
    QString stampMarks; // the stamp shows at least one of these
    Charset charset;
    std::string typedE; // "é" typed into the receive pane
    std::string sent;   // the transmit pane's "é°", a line break and "시"
};

const LocaleCase kCases[] = {
    {"ja_JP.UTF-8", QString::fromUtf8("時分秒"), Charset::Utf8, "\xC3\xA9",
     "\xC3\xA9\xC2\xB0\r\n\xEC\x8B\x9C"},
    {"ko_KR.UTF-8", QString::fromUtf8("시분초"), Charset::Utf8, "\xC3\xA9",
     "\xC3\xA9\xC2\xB0\r\n\xEC\x8B\x9C"},
    {"ar_EG.UTF-8", QString::fromUtf8("٠١٢٣٤٥٦٧٨٩"), Charset::Utf8,
     "\xC3\xA9", // Arabic-Indic digits
     "\xC3\xA9\xC2\xB0\r\n\xEC\x8B\x9C"},
    {"de_DE.ISO-8859-1", QString(), Charset::Latin1, "\xE9", "\xE9\xB0\r\n?"},
    {"ko_KR.EUC-KR", QString::fromUtf8("시"), Charset::EucKr, "?", "?\xA1\xC6\r\n\xBD\xC3"},
};

const LocaleCase *currentLocale() {
    const char *all = std::getenv("LC_ALL");
    for (const LocaleCase &c : kCases) {
        if (all && std::strcmp(all, c.locale) == 0)
            return &c;
    }
    return nullptr;
}

// What the locale's encoding makes of text, where Qt knows that encoding.
std::optional<std::string> encoded(const QString &text, Charset charset) {
    if (charset == Charset::EucKr)
        return std::nullopt;
    return (charset == Charset::Utf8 ? text.toUtf8() : text.toLatin1()).toStdString();
}

class LocaleTest : public MainWindowTest {
protected:
    void SetUp() override {
        locale = currentLocale();
        if (!locale)
            GTEST_SKIP() << "runs under the locales of its CTest entries";
        MainWindowTest::SetUp();
        start();
        SetAppClock(nullptr); // the locale's own date and time
    }

    void typeIntoPane(const QString &text) {
        form->WINRx->setFocus();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(form->WINRx, &typed);
    }

    const LocaleCase *locale = nullptr;
};

TEST_F(LocaleTest, TheStampShowsInTheLocaleCharactersAndCountsItsBytes) {
    form->SelClock->setChecked(true);
    receive("OK");
    const std::string &bytes = form->WINRx->text();
    const QString shown = form->WINRx->characters(0, bytes.size());
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter)) << shown.toStdString();
    if (!locale->stampMarks.isEmpty()) {
        EXPECT_TRUE(std::any_of(locale->stampMarks.begin(), locale->stampMarks.end(),
                                [&](QChar mark) { return shown.contains(mark); }))
            << shown.toStdString();
        EXPECT_GT(bytes.size(), static_cast<std::size_t>(shown.size()));
    }
    if (const auto expected = encoded(shown, locale->charset))
        EXPECT_EQ(bytes, *expected);
    else
        EXPECT_NE(bytes.find("\xBD\xC3"), std::string::npos) << "시 in EUC-KR";
    EXPECT_EQ(form->RxByteCnt->text(), QString::number(bytes.size()));
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(form->WINRx);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Value), shown);
}

TEST_F(LocaleTest, ATypedCharacterIsSavedInTheLocaleEncoding) {
    typeIntoPane(QString::fromUtf8("é"));
    answers.push_back(QString::fromStdString(path("typed")));
    click(form->BT_Save);
    EXPECT_EQ(fileContent(path("typed.TXT")), locale->typedE);
}

TEST_F(LocaleTest, TheSuggestedNameReachesTheFileSystemInTheLocaleCharacters) {
    click(form->BT_Save); // cancelled: only the name it suggests is wanted
    ASSERT_EQ(showings.size(), 1u);
    const QString name = showings[0].fileName;
    EXPECT_FALSE(name.contains(QChar::ReplacementCharacter)) << name.toStdString();
    answers.push_back(QString::fromStdString(dir) + QLatin1Char('/') + name);
    click(form->BT_Save);
    // Qt names files in UTF-8 on every Unix, so a Latin-1 locale's names are UTF-8 too.
    const std::string expected = name.toUtf8().toStdString();
    std::vector<std::string> names;
    if (DIR *folder = opendir(dir.c_str())) {
        while (const dirent *entry = readdir(folder))
            names.emplace_back(entry->d_name);
        closedir(folder);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end())
        << testing::PrintToString(names);
}

TEST_F(LocaleTest, TextModeSendsTheTransmitPaneInTheLocaleEncoding) {
    PseudoTerminal pty;
    openOn(pty);
    form->WINTx->setPlainText(QString::fromUtf8("é°\n시"));
    click(form->BT_TX);
    EXPECT_EQ(pty.receive(locale->sent.size() + 1), locale->sent);
    EXPECT_EQ(form->BT_TX->text(), QStringLiteral("Tx(%1)").arg(locale->sent.size()));
}

// "é" as the user reads it: what the locale cannot hold shows as its "?".
QString shownE(const LocaleCase &locale) {
    return locale.typedE == "?" ? QStringLiteral("?") : QString::fromUtf8("é");
}

TEST_F(LocaleTest, TheConsoleSendsItsFieldsAndItsMemoInTheLocaleEncoding) {
    PseudoTerminal pty;
    openOn(pty);
    TForm2 &console = form->console();
    // A sentence's checksum is the XOR of its bytes, so it tells how the field was encoded.
    std::uint8_t checksum = 0;
    for (const char byte : locale->typedE)
        checksum ^= static_cast<std::uint8_t>(byte);
    console.Edit6->setText(QString::fromUtf8("é"));
    click(console.BitBtn7);
    const QString hex = QStringLiteral("%1").arg(checksum, 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_TRUE(console.Memo2->toPlainText().endsWith("$" + shownE(*locale) + "*" + hex + "\n"))
        << console.Memo2->toPlainText().toStdString();

    console.Memo1->setPlainText(QString::fromUtf8("é"));
    click(console.BT_TX);
    const std::size_t frameSize = 9 + locale->typedE.size() + 4;
    const std::string frame = pty.receive(frameSize);
    ASSERT_EQ(frame.size(), frameSize);
    EXPECT_EQ(frame.substr(0, 9),
              hexBytes("40 40 00") + static_cast<char>(frameSize) + hexBytes("D1 00 00 00 00"));
    EXPECT_EQ(frame.substr(9, locale->typedE.size()), locale->typedE);
}

TEST_F(LocaleTest, ThePortListTheSettingsAndTheErrorBoxReadTheLocaleEncoding) {
    const std::string port = "/nonexistent/tty" + locale->typedE;
    SystemPortList = [&port] { return std::vector<std::string>{port}; };
    form->CheckBox1->setChecked(true);
    form->FillPortList();
    ASSERT_EQ(form->SelCOM->count(), 1);
    EXPECT_EQ(form->SelCOM->itemText(0), "/nonexistent/tty" + shownE(*locale));
    form->SelCOM->setCurrentIndex(0);
    errors.clear();
    testing::internal::CaptureStderr();
    click(form->BitBtn1); // the name reaches the port as the bytes the system gave
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open " + port + ":"),
              std::string::npos);
    EXPECT_TRUE(
        form->BitBtn1->toolTip().startsWith("Cannot open /nonexistent/tty" + shownE(*locale) + ":"))
        << form->BitBtn1->toolTip().toStdString();

    WriteSetting("Name", locale->typedE);
    EXPECT_EQ(SettingsStore().value("Name").toString(), shownE(*locale));
    EXPECT_EQ(ReadSetting("Name"), locale->typedE);

    errors.clear();
    ShowException(Exception("caf" + locale->typedE));
    EXPECT_EQ(errors, QStringList{"caf" + shownE(*locale) + "."});
}

} // namespace
