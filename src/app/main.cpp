// The program entry: the command line, the main window (which makes the device console), then the
// event loop.
#include "app/commandline.h"
#include "app/kit/fonts.h"
#include "app/kit/processend.h"
#include "app/kit/quitsignals.h"
#include "app/mainwindow/kestrum.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <iostream>
#include <memory>

int main(int argc, char *argv[]) {
    // Before the application object, which needs a display.
    if (const auto status = AnswerCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    QApplication app(argc, argv);
    // The window's class and desktop file name are how a desktop matches it to the menu entry.
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brindlemoor.Kestrum"));
    QIcon icon;
    const QDir renderings(QStringLiteral(":/icons")); // one PNG per size, from data/
    for (const QString &png : renderings.entryList())
        icon.addFile(renderings.filePath(png));
    QApplication::setWindowIcon(icon); // both windows take it from here
    QApplication::setFont(WithInstalledSansFamily(QApplication::font()));
    QuitOnTerminationSignals();
    // Start-up runs inside, its failures shown before the window; then the window makes the
    // console, hidden until asked for, and tears it down before itself.
    const auto form1 = std::make_unique<TForm1>();
    int status = 0;
    // A quit signal under a start-up box has ended it already.
    if (!QuitSignalled()) {
        form1->show();
        status = QApplication::exec();
    }
    // Everything that must reach a file or the device is done before the windows go, which on
    // Windows they do only with the process.
    form1->Finish();
    EndProcessBeforeTeardown(status);
    return status;
}
