// The program entry: the main window, then the device console, then the event loop.
#include "kestrum.h"
#include "quitsignals.h"
#include "unit2.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QuitOnTerminationSignals();
    auto *form1 = new TForm1; // start-up runs inside, its failures shown before the window
    new TForm2;               // hidden until the main window's >>> asks for it
    form1->show();
    const int status = QApplication::exec();
    delete Form2; // it reaches the main window's port, so it goes first
    delete form1;
    return status;
}
