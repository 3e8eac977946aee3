// Both real windows with private settings, and a pseudo-terminal open in the main window.
#pragma once

#include "app/console/unit2.h"
#include "app/mainwindow/kestrum.h"
#include "hexbytes.h"
#include "pty.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QPushButton;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the slave's path into SelCOM, selects it and the speed entry, presses Open.
    void openPort(const QString &speedEntry = QStringLiteral("9600"));
    // Shows the console on the given tab, as a user sees it before pressing its buttons.
    void showConsoleTab(int tab);
    void click(QPushButton *button);
    // Everything the console wrote, read from the master until `count` bytes or a timeout.
    [[nodiscard]] std::string readFrame(std::size_t count);
    // Sends an empty frame and reads it back: whatever a command queued before would come first.
    void expectNothingWritten();
    // The line speed the slave side is set to, read from the master.
    [[nodiscard]] unsigned lineSpeed() const { return m_pty.lineSpeed(); }
    void ticks(int count);

    QTemporaryDir m_settings;
    std::unique_ptr<TForm1> m_main;
    TForm2 *m_console = nullptr; // m_main's own
    QStringList m_errors;
    PseudoTerminal m_pty;
};
