// The command line: --help and --version without a display, Qt's options let through, anything
// else refused before a window, a port or a setting is touched.
#include "app/commandline.h"
#include "process.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace std::chrono_literals;

namespace {

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer answer(std::vector<const char *> args) {
    args.insert(args.begin(), "kestrum");
    std::ostringstream out;
    std::ostringstream err;
    const auto status = AnswerCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, WithoutArgumentsOrWithQtsOwnOptionsTheWindowsStart) {
    const std::vector<std::vector<const char *>> cases = {
        {},
        {"-platform", "offscreen"},
        {"--platform", "xcb", "-display", ":3", "-geometry", "800x600+10+10"},
        {"-style", "fusion", "-reverse", "-session", "1234_5"},
        {"-style=fusion", "--stylesheet=my.qss", "-qmljsdebugger=port:1234"},
        {"-qwindowtitle", "T", "-qwindowicon", "i.png", "-name", "kestrum2", "-nograb"},
        {"-style", "--version"}, // Qt takes the word after -style as the style's name
    };
    for (const auto &args : cases) {
        const Answer a = answer(args);
        EXPECT_FALSE(a.status.has_value()) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(a.out + a.err, "");
    }
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndEndWithZero) {
    for (const char *option : {"--help", "-h"}) {
        const Answer help = answer({option});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: kestrum [OPTION]...", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
    const Answer version = answer({"-platform", "offscreen", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "Kestrum 1.7.0");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnythingElseIsRefusedWithOneLineAndTheUsageOnStandardError) {
    const struct {
        std::vector<const char *> args;
        const char *firstLine;
    } cases[] = {
        {{"--bogus"}, "kestrum: unknown option '--bogus'"},
        {{"-v"}, "kestrum: unknown option '-v'"},
        {{"COM3"}, "kestrum: unexpected argument 'COM3'"},
        {{"-platform=xcb"}, "kestrum: unknown option '-platform=xcb'"}, // Qt takes no '=' here
        {{"-platform"}, "kestrum: missing value after '-platform'"},
        {{"-reverse", "-display"}, "kestrum: missing value after '-display'"},
        {{"--bogus", "--help"}, "kestrum: unknown option '--bogus'"},
    };
    for (const auto &c : cases) {
        const Answer a = answer(c.args);
        EXPECT_EQ(a.status, 2) << c.firstLine;
        EXPECT_EQ(a.out, "") << c.firstLine;
        EXPECT_EQ(a.err, std::string(c.firstLine) + "\nUsage: kestrum [OPTION]... [QT-OPTION]...\n"
                                                    "Try 'kestrum --help' for more information.\n");
    }
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsNoSuccess) {
    const char *args[] = {"kestrum", "--version"};
    std::ostringstream out;
    out.setstate(std::ios::badbit); // as a full disk or a closed pipe leaves std::cout
    std::ostringstream err;
    EXPECT_EQ(AnswerCommandLine(2, args, out, err), 1);
}

// The built program itself, with no display to be had and a private, empty settings folder.
class ProgramCommandLine : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };

    Run run(const std::vector<std::string> &args, const std::string &platform = {}) {
        std::vector<std::string> argv{KESTRUM_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        SpawnOptions options;
        options.environment = {"DISPLAY", "WAYLAND_DISPLAY",
                               platform.empty() ? "QT_QPA_PLATFORM" : "QT_QPA_PLATFORM=" + platform,
                               "HOME=" + m_home.path().toStdString(),
                               "XDG_CONFIG_HOME=" + m_home.filePath("config").toStdString()};
        options.stdoutPath = m_home.filePath("out").toStdString();
        options.stderrPath = m_home.filePath("err").toStdString();
        ChildProcess program(argv, options);
        const auto ended = program.waitFor(10s); // a program that started its windows runs on
        Run result;
        result.status = ended && WIFEXITED(*ended) ? WEXITSTATUS(*ended) : -1;
        result.out = readFile(options.stdoutPath);
        result.err = readFile(options.stderrPath);
        return result;
    }

    [[nodiscard]] QStringList writtenSettings() const {
        return QDir(m_home.filePath("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Settings as a user's earlier run left them, with no port to open at start-up; their file's
    // time tells whether the program got as far as its settings.
    [[nodiscard]] std::filesystem::file_time_type storeSettingsOfAnEarlierRun() {
        const std::filesystem::path folder = m_home.filePath("config/Brindlemoor").toStdString();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Kestrum.conf") << "[General]\nCOM=-1\nClock=1\n";
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(folder / "Kestrum.conf", past);
        return past;
    }

    [[nodiscard]] std::filesystem::file_time_type settingsTime() const {
        return std::filesystem::last_write_time(
            m_home.filePath("config/Brindlemoor/Kestrum.conf").toStdString());
    }

    QTemporaryDir m_home;
};

TEST_F(ProgramCommandLine, HelpAndVersionNeedNoDisplay) {
    const Run version = run({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "Kestrum 1.7.0");
    const Run help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: kestrum", 0), 0u) << help.out;
    EXPECT_TRUE(writtenSettings().isEmpty()) << writtenSettings().join(' ').toStdString();
}

TEST_F(ProgramCommandLine, QtsOwnOptionsReachQt) {
    // A platform that does not exist: Qt's own refusal shows that the option got there. Qt
    // aborts then, and its core file has no place in the build tree.
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    core.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &core), 0);
    const Run run = this->run({"-platform", "kestrum-none"});
    EXPECT_NE(run.status, 2);
    EXPECT_NE(run.err.find("\"kestrum-none\""), std::string::npos) << run.err;
}

TEST_F(ProgramCommandLine, ABadArgumentEndsWithTwoBeforeAnySettingIsWritten) {
    // With a display to be had, so that only the refusal keeps the windows from starting.
    const auto stored = storeSettingsOfAnEarlierRun();
    const Run bad = run({"--port=COM1"}, "offscreen");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')), "kestrum: unknown option '--port=COM1'");
    EXPECT_EQ(settingsTime(), stored) << "the settings were written";
}

} // namespace
