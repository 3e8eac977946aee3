// Starting the unchanged program on COM1 and a virtual display, and the user's hands on it.
#include "realprogram.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kToolTimeout = 10s;
constexpr auto kStartTimeout = 60s; // the program may run under the sanitizers
constexpr auto kPaneTimeout = 10s;

constexpr int kExitUnsupported = 77; // with-com1.sh: this machine has no private namespaces

// Picks one number out of NAME=value lines: "WIDTH=640" with the name WIDTH gives 640. The name
// must start the line and be followed by '='. A missing name gives -1, which the size checks in
// waitForWindow then reject.
int shellValue(const std::string &text, const std::string &name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + '=', 0) == 0)
            return std::stoi(line.substr(name.size() + 1));
    return -1;
}

} // namespace

// What the machine lacks skips the test, while a wrapper that breaks fails it. Either way out
// leaves m_program null, which TearDown allows for.
void RealProgramTest::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    m_pty.holdSlave(); // the master stays readable whatever the program does with its port

    SpawnOptions probing;
    probing.stderrPath = m_home.filePath("probe.log").toStdString();
    // Runs the harmless command true through the same wrapper first, so that trouble with the
    // wrapper isn't mistaken for trouble with the program.
    ChildProcess probe({KESTRUM_WITH_COM1, m_pty.slavePath(), "--", "true"}, probing);
    const auto probed = probe.waitFor(kStartTimeout);
    ASSERT_TRUE(probed) << "with-com1.sh did not end";
    // This must come before the check for status 0, which would report 77 as a failure.
    if (WIFEXITED(*probed) && WEXITSTATUS(*probed) == kExitUnsupported)
        GTEST_SKIP() << readFile(probing.stderrPath);
    ASSERT_TRUE(WIFEXITED(*probed) && WEXITSTATUS(*probed) == 0)
        << "with-com1.sh " << describeStatus(*probed) << ": " << readFile(probing.stderrPath);

    for (const char *tool : {"xdotool", "xclip"}) {
        // What counts is whether the tool can be started, which throws if not; its output and
        // status don't matter.
        try {
            static_cast<void>(runTool({tool, "-version"}, {}, kToolTimeout));
        } catch (const std::runtime_error &e) {
            GTEST_SKIP() << e.what() << " (install the package " << tool << ")";
        }
    }
    m_display = std::make_unique<VirtualDisplay>();
    if (m_display->name().empty())
        GTEST_SKIP() << "no virtual display: " << m_display->failure();

    const QDir home(m_home.path());
    for (const char *folder : {"home", "config", "runtime"})
        ASSERT_TRUE(home.mkdir(QString::fromLatin1(folder)));
    // The XDG rules want a runtime folder that its owner alone can use.
    ASSERT_TRUE(QFile::setPermissions(home.filePath("runtime"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SpawnOptions options;
    // Home, configuration and runtime folders all lie in the temporary folder, which keeps the
    // program away from the user's real settings.
    options.environment = {
        "DISPLAY=" + m_display->name(),
        "HOME=" + home.filePath("home").toStdString(),
        "XDG_CONFIG_HOME=" + home.filePath("config").toStdString(),
        "XDG_RUNTIME_DIR=" + home.filePath("runtime").toStdString(),
        "QT_QPA_PLATFORM=xcb", // the test run asks for offscreen, the real program must not
        "WAYLAND_DISPLAY",
    };
    // Equal paths make ChildProcess join both streams into one log.
    options.stdoutPath = options.stderrPath = programLogPath();
    m_program = std::make_unique<ChildProcess>(
        std::vector<std::string>{KESTRUM_WITH_COM1, m_pty.slavePath(), "--", KESTRUM_PROGRAM},
        options);
    waitForStart();
}

// Asks the program to end by itself and judges how it did, then searches its log. Nothing is
// checked when SetUp skipped before the start.
void RealProgramTest::TearDown() {
    if (m_program) {
        m_program->signalGroup(SIGTERM);
        const auto ended = m_program->waitFor(kStartTimeout);
        EXPECT_TRUE(ended) << "the program did not end on SIGTERM";
        // Without a /dev/ttyS0 of its own the wrapper stays the parent and dies of the signal.
        if (ended && std::filesystem::exists("/dev/ttyS0")) {
            EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0)
                << "the program " << describeStatus(*ended) << " on SIGTERM:\n"
                << programLog();
        }
        // A sanitizer can report a problem and let the program go on to exit with 0, so the status
        // alone isn't enough.
        EXPECT_EQ(programLog().find("Sanitizer"), std::string::npos) << programLog();
        EXPECT_EQ(programLog().find("runtime error"), std::string::npos) << programLog();
    }
    // The program goes first, as it is a client of the display.
    m_program.reset();
    m_display.reset();
}

std::string RealProgramTest::programLogPath() const {
    return m_home.filePath("kestrum.log").toStdString();
}

std::string RealProgramTest::programLog() const {
    return readFile(programLogPath());
}

// The path lies under the XDG_CONFIG_HOME set in SetUp. The text is empty as long as the program
// has written no settings.
std::string RealProgramTest::settingsFile() const {
    return readFile(m_home.filePath("config/Brindlemoor/Kestrum.conf").toStdString());
}

// Setting DISPLAY here makes the tools act on the virtual display and not on the desktop of
// whoever runs the tests.
ToolResult RealProgramTest::x11(std::vector<std::string> argv) const {
    return runTool(argv, {"DISPLAY=" + m_display->name()}, kToolTimeout);
}

// Gives the id of the first visible window whose title matches, or an empty string when the time
// runs out or the program has ended.
std::string RealProgramTest::waitForWindowNamed(const std::string &pattern) {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // A wait of 0 ms just asks whether the program has ended, so a crash is noticed without
        // sitting out the full minute.
        if (m_program->waitFor(0ms))
            return {};
        const ToolResult found = x11({"xdotool", "search", "--onlyvisible", "--name", pattern});
        if (!found.output.empty())
            return found.output.substr(0, found.output.find('\n'));
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// Finds the main window and measures it. The click positions rest on these numbers, so this must
// have succeeded before any click.
void RealProgramTest::waitForWindow() {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (m_window.empty()) {
        if (const auto ended = m_program->waitFor(0ms))
            FAIL() << "the program " << describeStatus(*ended) << ":\n" << programLog();
        if (std::chrono::steady_clock::now() > deadline)
            FAIL() << "no window \"Kestrum V1.7\" within the time:\n" << programLog();
        // The anchors and the escaped dot demand exactly this title, so a window that merely
        // contains it isn't taken.
        const ToolResult found =
            x11({"xdotool", "search", "--onlyvisible", "--name", "^Kestrum V1\\.7$"});
        // xdotool prints one id per line. With no output, find gives npos, the id stays empty and
        // the loop goes on.
        m_window = found.output.substr(0, found.output.find('\n'));
        if (m_window.empty())
            std::this_thread::sleep_for(100ms);
    }
    const ToolResult geometry = x11({"xdotool", "getwindowgeometry", "--shell", m_window});
    m_origin = {shellValue(geometry.output, "X"), shellValue(geometry.output, "Y")};
    m_width = shellValue(geometry.output, "WIDTH");
    m_height = shellValue(geometry.output, "HEIGHT");
    ASSERT_GT(m_width, 0) << geometry.output;
    ASSERT_GT(m_height, 0) << geometry.output;
}

// WINRx keeps its place at (80, 8) and takes the outer size less 93 by 175.
RealProgramTest::Point RealProgramTest::receivePane() const {
    // The middle of the pane, in whole numbers: an outer size of 800 by 600 gives (80 + 353, 8 +
    // 212), so (433, 220).
    return {80 + (outerWidth() - 93) / 2, 8 + (outerHeight() - 175) / 2};
}

// WINTx stays at left 3, 89 high, and moves to 160 above the outer bottom.
RealProgramTest::Point RealProgramTest::transmitPane() const {
    // At 800 by 600 this is (3 + 392, 440 + 44), so (395, 484).
    return {3 + (outerWidth() - 15) / 2, outerHeight() - 160 + 89 / 2};
}

// BT_TX, 169 by 28, keeps its left of 264 and moves to 62 above the outer bottom.
RealProgramTest::Point RealProgramTest::txButton() const {
    // The width plays no part: at a height of 600 the point is (264 + 84, 538 + 14), so (348,
    // 552).
    return {264 + 169 / 2, outerHeight() - 62 + 28 / 2};
}

// BitBtn1, 73 by 33 at (3, 70), is not moved by the rule.
RealProgramTest::Point RealProgramTest::openCloseButton() {
    // Always (39, 86), whatever the window's size.
    return {3 + 73 / 2, 70 + 33 / 2};
}

// SelAutoSave, 65 by 21 at (8, 153), is not moved either; its caption takes the click too.
RealProgramTest::Point RealProgramTest::autoSaveBox() {
    return {8 + 65 / 2, 153 + 21 / 2};
}

// SelClock, 65 by 23 at (8, 108), is not moved by the rule.
RealProgramTest::Point RealProgramTest::clockBox() {
    return {8 + 65 / 2, 108 + 23 / 2};
}

// BT_Save, 41 by 21, moves to 159 left of the outer width and 16 above the receive pane's end.
RealProgramTest::Point RealProgramTest::saveButton() const {
    // At 800 by 600 this is (641 + 20, 409 + 10), so (661, 419).
    return {outerWidth() - 159 + 41 / 2, (outerHeight() - 175) - 16 + 21 / 2};
}

// The condition is tested before the clock, so one that already holds succeeds without a pause.
bool RealProgramTest::waitUntil(const std::function<bool()> &condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPaneTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Takes a point inside the window and adds the origin measured in waitForWindow: (39, 86) with the
// origin at (100, 50) clicks at (139, 136) on the screen. The window must not have moved since.
void RealProgramTest::click(Point at) {
    const ToolResult done = x11({"xdotool", "mousemove", std::to_string(m_origin.x + at.x),
                                 std::to_string(m_origin.y + at.y), "click", "1"});
    ASSERT_EQ(done.status, 0) << "xdotool click " << describeStatus(done.status);
}

// All combinations go to a single xdotool call, which presses them in the given order.
void RealProgramTest::keys(const std::vector<std::string> &combinations) {
    std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
    argv.insert(argv.end(), combinations.begin(), combinations.end());
    const ToolResult done = x11(argv);
    ASSERT_EQ(done.status, 0) << "xdotool key " << describeStatus(done.status);
}

void RealProgramTest::type(const std::string &text) {
    const ToolResult done = x11({"xdotool", "type", "--delay", "20", text});
    ASSERT_EQ(done.status, 0) << "xdotool type " << describeStatus(done.status);
}

// Reads the pane as a user would, through the clipboard. This has side effects: the focus moves to
// the pane, its text ends up selected and the old clipboard content is lost. A failed paste gives
// an empty string.
std::string RealProgramTest::copyReceivePane() {
    click(receivePane());
    keys({"ctrl+a", "ctrl+c"});
    const ToolResult pasted = x11({"xclip", "-o", "-selection", "clipboard"});
    return pasted.status == 0 ? pasted.output : std::string();
}

// Copies at least once, then again until the text matches or the time is up. The last copy is
// returned either way, so the caller's comparison shows what was really there.
std::string RealProgramTest::waitForReceivePane(const std::string &expected) {
    const auto deadline = std::chrono::steady_clock::now() + kPaneTimeout;
    std::string copied = copyReceivePane();
    while (copied != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        copied = copyReceivePane();
    }
    return copied;
}
