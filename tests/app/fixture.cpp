// The main window under test: private settings, a fixed clock, recorded boxes and dialogs.
#include "fixture.h"
#include "app/kit/appclock.h"
#include "app/kit/errorbox.h"
#include "app/kit/settingsstore.h"
#include "app/mainwindow/tcombobox.h"
#include "port/portlist.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

// Runs the main window against a temporary folder and cleared settings, with callbacks standing in
// for error boxes and save dialogs. SetUp installs them before start builds the window; openOn,
// click and receive then drive it, and what it shows collects in errors and showings. The
// callbacks capture the fixture, so TearDown takes them out again.
void MainWindowTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    dir = m_dir->path().toStdString();
    QSettings settings = SettingsStore();
    settings.clear();
    settings.sync();
    SetErrorPresenter([this](const QString &message) {
        errors << message;
        if (onError)
            onError();
    });
    SetAppClock(&clock);
    SaveDialog::setChooser([this](const SaveDialog &d) -> std::optional<QString> {
        showings.push_back({d.objectName(), d.fileName(), d.initialDir()});
        if (answers.empty())
            return std::nullopt;
        const QString answer = answers.front();
        answers.pop_front();
        return answer; // an empty one cancels as well
    });
}

void MainWindowTest::TearDown() {
    // The window goes first, while the clock and the callbacks it may still use are in place.
    form.reset();
    SetErrorPresenter({});
    SetAppClock(nullptr);
    SaveDialog::setChooser({});
    SystemPortList = [] { return SystemSerialPorts(); };
}

void MainWindowTest::start(std::map<QString, QVariant> values) {
    // Keeps a COM the test gave. One given as an invalid QVariant also blocks this default and is
    // then skipped below, so the window starts with no COM stored.
    values.try_emplace(QStringLiteral("COM"), QStringLiteral("-1"));
    {
        QSettings settings = SettingsStore();
        for (const auto &[name, value] : values)
            if (value.isValid())
                settings.setValue(name, value);
        settings.sync();
    }
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void MainWindowTest::openOn(const PseudoTerminal &pty) {
    form->SelCOM->addItem(QString::fromStdString(pty.slavePath()));
    form->SelCOM->setCurrentIndex(form->SelCOM->count() - 1);
    click(form->BitBtn1);
    ASSERT_EQ(form->BitBtn1->text(), "Close") << errors.join(" | ").toStdString();
}

void MainWindowTest::click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

QVariant MainWindowTest::stored(const QString &name) {
    return SettingsStore().value(name);
}

std::string MainWindowTest::path(const std::string &name) const {
    return dir + "/" + name;
}

std::string MainWindowTest::fileContent(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void MainWindowTest::receive(std::string_view bytes) {
    // The length is cast to 16 bits, so one call carries at most 65535 bytes; 65536 would arrive
    // as 0.
    form->Comm1ReceiveData(&form->Comm1, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                           static_cast<std::uint16_t>(bytes.size()));
}

void AutoSaveTest::chooseLog() {
    log = path("log.TXT");
    errors.clear();
    // Queued before the box is ticked, as the chooser takes the front answer and cancels when none
    // is left.
    answers.push_back(QString::fromStdString(log));
    form->SelAutoSave->setChecked(true);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}
