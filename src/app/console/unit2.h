// The device console: flash memory commands, the line speed restore, position sentences.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TComm;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // The console writes its frames to `port` and calls `restoreLineSpeed` when the restore
    // countdown runs out; it never sees the main window.
    TForm2(TComm &port, std::function<void()> restoreLineSpeed, QWidget *parent = nullptr);
    ~TForm2() override;

    QTabWidget *PageControl1; // the tabs "Flash", "EEP", "GPS"
    QWidget *TabSheet1;       // "Flash"
    QWidget *TabSheet2;       // "EEP"
    QWidget *TabSheet3;       // "GPS"

    QLabel *L_TX;
    QLineEdit *Edit2;     // Index: the flash address, hex
    QLabel *Label1;       // "Len"
    QLineEdit *Edit1;     // Len: the byte count, hex
    QLabel *Label2;       // "Sector"
    QLineEdit *Edit5;     // Sector: the sector number
    QGroupBox *GroupBox2; // around Test and Get
    QPushButton *BitBtn4; // "Test"
    QPushButton *BitBtn1; // "Get"
    QPushButton *BitBtn5; // "GetSector"
    QPushButton *BitBtn6; // "ClrSector"
    QGroupBox *GroupBox1; // around TxStr and TxHEX
    QPushButton *BT_TX;
    QPushButton *BitBtn2;  // "TxHEX"
    QPlainTextEdit *Memo1; // the data to write
    QPushButton *BitBtn3;  // "Clr"

    QLineEdit *Edit3; // EEP value 1
    QLineEdit *Edit4; // EEP value 2

    QLineEdit *Edit6;      // a free sentence's body
    QLabel *Label3;        // "Lat"
    QLineEdit *Edit7;      // Lat
    QLabel *Label4;        // "Long"
    QLineEdit *Edit12;     // Long
    QLabel *Label5;        // "Alt"
    QLineEdit *Edit8;      // Alt
    QLabel *Label6;        // "Head"
    QLineEdit *Edit9;      // Head
    QLabel *Label7;        // "Speed"
    QLineEdit *Edit10;     // Speed
    QLabel *Label8;        // "IMEI"
    QLineEdit *Edit11;     // IMEI
    QLabel *Label9;        // "Index"
    QLineEdit *Edit13;     // Index
    QPushButton *BitBtn7;  // "Text"
    QPushButton *BitBtn8;  // "Test"
    QPushButton *BitBtn9;  // "Add"
    QPlainTextEdit *Memo2; // the composed sentences

    // Runs only while a restore is pending, so an idle console never wakes the program.
    QTimer Timer1;

    void BitBtn1Click(); // Get
    void BT_TXClick();   // TxStr
    void BitBtn2Click(); // TxHEX
    void BitBtn4Click(); // Test
    void BitBtn5Click(); // GetSector
    void BitBtn6Click(); // ClrSector
    void Timer1Timer();

    void BitBtn7Click(); // Text
    void BitBtn8Click(); // Test of the GPS tab

    // Frames the payload, writes it to the port in one write, sets the countdown to 6 and
    // wakes Timer1. A payload too long for the frame's 16-bit length throws and sends nothing.
    void SendDeviceFrame(std::string_view payload);
    // Asked before every frame: true refuses it, the holder having told the user why (the
    // device is away and the port waits to reopen it). The restore still follows.
    void setHold(std::function<bool()> hold) { m_hold = std::move(hold); }
    // For tests: the ticks of Timer1 until the line speed is restored; 0: none pending.
    [[nodiscard]] std::uint8_t baudRestoreCountdown() const { return BaudRestoreCountdown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildFlashTab();
    void buildEepTab();
    void buildGpsTab();
    // What each control does, on its tooltip and accessible description (unit2_explain.cpp).
    void explainControls();

    void onClick(QPushButton *button, void (TForm2::*handler)());
    // Every handler runs inside the error box guard, so no exception reaches the event loop.
    void runGuarded(void (TForm2::*handler)());

    TComm &m_port;
    std::function<void()> m_restoreLineSpeed;
    std::function<bool()> m_hold;
    std::uint8_t BaudRestoreCountdown = 0;
    bool m_placed = false;
};

// The console, set at its construction; a handle only: nothing is wired through it.
extern TForm2 *Form2;
