// The main window under test: private settings, a fixed clock, recorded error boxes and
// dialogs answered in the user's place.
#pragma once

#include "app/kit/savedialog.h"
#include "app/mainwindow/countlabel.h"
#include "app/mainwindow/kestrum.h"
#include "core/clock.h"
#include "pty.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

class FixedClock : public ClockSource {
public:
    std::string dateText(Time) override { return "2024-5-1"; }
    std::string timeText(Time) override { return "9:05:07"; }
};

struct DialogShowing {
    QString dialog;   // objectName of the dialog shown
    QString fileName; // the name it showed
    QString initialDir;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the settings ("COM" = "-1" unless given, so nothing real is opened) and starts
    // the window as the program does.
    void start(std::map<QString, QVariant> stored = {});
    // Puts the slave's path into the port list, selects it and presses Open.
    void openOn(const PseudoTerminal &pty);
    void click(QWidget *widget);

    [[nodiscard]] static QVariant stored(const QString &name);
    [[nodiscard]] std::string path(const std::string &name) const;
    [[nodiscard]] static std::string fileContent(const std::string &path);
    // The bytes of one received chunk, handled as the port hands it over.
    void receive(std::string_view bytes);

    std::unique_ptr<TForm1> form;
    QStringList errors;
    std::function<void()> onError; // runs inside the "box", as its event loop would
    std::deque<QString> answers;   // the save dialogs' answers in order; none left: cancel
    std::vector<DialogShowing> showings;
    FixedClock clock;
    std::string dir;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The main window with its auto-save log chosen and on.
class AutoSaveTest : public MainWindowTest {
protected:
    void chooseLog();
    std::string log;
};
