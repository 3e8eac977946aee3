// The command line: our two options, Qt's own options let through, anything else refused.
#include "app/commandline.h"
#include "app/version.h"

#include <QtGlobal>

#include <array>
#include <string_view>

namespace {

// Walks the arguments from left to right before the program starts its real work. Help and version
// requests are answered on the given stream, Qt's own options are stepped over together with their
// values, and the first argument that fits neither is refused with a message. The caller gets an
// exit status, or nothing when the program should go on.
constexpr int kBadCommandLine = 2;
constexpr int kOutputFailed = 1;
constexpr const char *kUsage = "Usage: kestrum [OPTION]... [QT-OPTION]...\n";

// One Qt option in its one-dash form. takesValue means that the next argument belongs to it.
struct QtOption {
    std::string_view name;
    bool takesValue;
};

// As QCoreApplication, QGuiApplication, QApplication and the xcb platform read them; each is
// also accepted with two dashes, as Qt accepts it.
constexpr std::array kQtOptions{
    QtOption{"-platform", true},        QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},   QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true}, QtOption{"-geometry", true},
    QtOption{"-qwindowtitle", true},    QtOption{"-title", true},
    QtOption{"-qwindowicon", true},     QtOption{"-icon", true},
    QtOption{"-session", true},         QtOption{"-style", true},
    QtOption{"-stylesheet", true},      QtOption{"-qmljsdebugger", true},
    QtOption{"-display", true},         QtOption{"-name", true},
    QtOption{"-visual", true},          QtOption{"-reverse", false},
    QtOption{"-widgetcount", false},    QtOption{"-testability", false},
    QtOption{"-nograb", false},         QtOption{"-dograb", false},
};

// The options Qt also takes as -name=value.
constexpr std::array<std::string_view, 3> kQtJoinedOptions{
    "-style=", "-stylesheet=", "-qmljsdebugger="};

// Returns a pointer into the constant table, valid for the whole run, or nullptr. The whole
// argument must match, so "-title=x" is not found although "-title" is.
const QtOption *findQtOption(std::string_view arg) {
    // Drops one dash of two, so "--style" is looked up as "-style". A bare "--" becomes "-", which
    // matches nothing and ends up refused.
    if (arg.starts_with("--"))
        arg.remove_prefix(1);
    for (const QtOption &option : kQtOptions)
        if (arg == option.name)
            return &option;
    return nullptr;
}

// The prefixes include the "=", so "-style=fusion" and "--style=fusion" match but "-style" alone
// does not; findQtOption deals with that one.
bool isJoinedQtOption(std::string_view arg) {
    if (arg.starts_with("--"))
        arg.remove_prefix(1);
    for (const std::string_view prefix : kQtJoinedOptions)
        if (arg.starts_with(prefix))
            return true;
    return false;
}

void printHelp(std::ostream &out) {
    out << kUsage
        << "A serial-port terminal for GPS trackers: received bytes in hex, text with hex or\n"
           "plain text, optionally time-stamped; text or hex sent by hand or on a millisecond\n"
           "timer; capture files and an auto-save log; and a device console that sends framed\n"
           "flash commands to a tracker and composes position sentences.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "Qt's own options are accepted too, among them -platform NAME, -display DISPLAY,\n"
           "-geometry WxH+X+Y, -style NAME and -reverse.\n"
           "\n"
           "The port and the line speed are chosen in the window. The settings are kept in\n"
           "~/.config/Brindlemoor/Kestrum.conf. A serial device needs membership of its group,\n"
           "on Debian dialout.\n"
           "\n"
           "Exit status: 0; 1 when --help or --version cannot write its text; 2 for a bad\n"
           "command line.\n";
}

void printVersion(std::ostream &out) {
    // qVersion names the Qt library loaded at run time, which can differ from the one used for the
    // build.
    out << "Kestrum " << kKestrumVersion << "\n"
        << "Qt " << qVersion() << "\n";
}

// Writes the problem, the argument in quotes and the usage, then hands back the status, so that
// the caller can return it in one step.
int refuse(std::ostream &err, std::string_view problem, std::string_view arg) {
    err << "kestrum: " << problem << " '" << arg << "'\n"
        << kUsage << "Try 'kestrum --help' for more information.\n";
    return kBadCommandLine;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char *const *argv, std::ostream &out,
                                     std::ostream &err) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The first such option settles the answer and later arguments are not looked at: "--help
        // --bogus" prints the help, while "--bogus --help" is refused.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            if (arg == "--version")
                printVersion(out);
            else
                printHelp(out);
            // A full disk or a closed pipe must not pass for success.
            return out.flush() ? 0 : kOutputFailed;
        }
        // The value sits in the same argument, so the next one is not skipped.
        if (isJoinedQtOption(arg))
            continue;
        if (const QtOption *option = findQtOption(arg)) {
            // The increment steps over the value unread, so in "-style --help" the second word is
            // a style name and no help is printed. If the option comes last, i reaches argc and
            // the value is missing; arg still names the option for the message.
            if (option->takesValue && ++i >= argc)
                return refuse(err, "missing value after", arg);
            continue;
        }
        // Both kinds end with the same status; the leading dash only decides the wording.
        return refuse(err, arg.starts_with('-') ? "unknown option" : "unexpected argument", arg);
    }
    // Nothing asked for an answer and nothing was wrong, which also covers a command line without
    // arguments.
    return std::nullopt;
}
