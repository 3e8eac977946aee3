// The device console: flash memory commands, the line speed restore, position sentences.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string_view>

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};

extern TForm2 *Form2;

// Ticks of the console's 1000 ms timer until the line speed is restored; 0: none pending.
extern std::uint8_t BaudRestoreCountdown;

// Frames the payload, writes it to Form1->Comm1 in one write, sets the countdown to 6.
void SendDeviceFrame(std::string_view payload);
