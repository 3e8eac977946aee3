// The unchanged program started as on a user's first start: COM1 is a pseudo-terminal, the
// settings folder is empty and private, the window is on a private virtual display.
#pragma once

#include "process.h"
#include "pty.h"
#include "virtualdisplay.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points in the window's client area, which is the whole window: no window manager.
    struct Point {
        int x, y;
    };
    // The centres of controls where the resize rule puts them for the window's outer size.
    [[nodiscard]] Point receivePane() const;
    [[nodiscard]] Point transmitPane() const;
    [[nodiscard]] Point txButton() const;
    [[nodiscard]] static Point openCloseButton();
    [[nodiscard]] static Point autoSaveBox();
    [[nodiscard]] static Point clockBox();
    [[nodiscard]] Point saveButton() const;

    void click(Point at);
    void keys(const std::vector<std::string> &combinations);
    void type(const std::string &text);
    // Selects all of the receive pane and copies it, as a user would; the clipboard's text.
    [[nodiscard]] std::string copyReceivePane();
    // Copies the pane again until it reads `expected` or time runs out; the last copy.
    [[nodiscard]] std::string waitForReceivePane(const std::string &expected);

    // Waits for the main window and takes its place and size.
    void waitForWindow();
    // What SetUp waits for once the program runs: its main window, unless a test looks at
    // what comes before it.
    virtual void waitForStart() { waitForWindow(); }
    // A visible window whose name matches the pattern, once one shows; empty when none did.
    [[nodiscard]] std::string waitForWindowNamed(const std::string &pattern);
    // Polls the condition until it holds or a few seconds have passed; whether it held.
    [[nodiscard]] static bool waitUntil(const std::function<bool()> &condition);

    [[nodiscard]] std::string settingsFile() const;
    [[nodiscard]] std::string programLog() const;
    [[nodiscard]] std::string programLogPath() const;

    // Runs an X client against the program's display.
    [[nodiscard]] ToolResult x11(std::vector<std::string> argv) const;

    PseudoTerminal m_pty;
    QTemporaryDir m_home;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ChildProcess> m_program;
    std::string m_window; // the X window id of the main window
    Point m_origin{};     // the window's position on the screen
    int m_width = 0;      // the client area: there is no window manager here
    int m_height = 0;
    // What the resize rule works from off Windows: the client area and the designed frame.
    [[nodiscard]] int outerWidth() const { return m_width + 8; }
    [[nodiscard]] int outerHeight() const { return m_height + 33; }
};
