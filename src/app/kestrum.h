// The main window: port and speed lists, receive and transmit panes, options.
#pragma once

#include "comm.h"

#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    TComm Comm1;

    // Sets Comm1's BaudRate from the text of SelBPS.
    void ApplyLineSpeed();
};

// Set at the start of the window's construction, before FormCreate runs.
extern TForm1 *Form1;
