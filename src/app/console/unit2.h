// The device console: flash memory commands, the line speed restore, position sentences.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

    QTabWidget *PageControl1;
    QWidget *TabSheet1; // "Flash"
    QWidget *TabSheet2; // "EEP"
    QWidget *TabSheet3; // "GPS"

    QLabel *L_TX;
    QLineEdit *Edit2;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QLineEdit *Edit5;
    QGroupBox *GroupBox2;
    QPushButton *BitBtn4;
    QPushButton *BitBtn1;
    QPushButton *BitBtn5;
    QPushButton *BitBtn6;
    QGroupBox *GroupBox1;
    QPushButton *BT_TX;
    QPushButton *BitBtn2;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn3;

    QLineEdit *Edit3;
    QLineEdit *Edit4;

    QLineEdit *Edit6;
    QLabel *Label3;
    QLineEdit *Edit7;
    QLabel *Label4;
    QLineEdit *Edit12;
    QLabel *Label5;
    QLineEdit *Edit8;
    QLabel *Label6;
    QLineEdit *Edit9;
    QLabel *Label7;
    QLineEdit *Edit10;
    QLabel *Label8;
    QLineEdit *Edit11;
    QLabel *Label9;
    QLineEdit *Edit13;
    QPushButton *BitBtn7;
    QPushButton *BitBtn8;
    QPushButton *BitBtn9;
    QPlainTextEdit *Memo2;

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
    // Ticks of Timer1 until the line speed is restored; 0: none pending.
    [[nodiscard]] std::uint8_t baudRestoreCountdown() const { return BaudRestoreCountdown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildFlashTab();
    void buildEepTab();
    void buildGpsTab();

    void onClick(QPushButton *button, void (TForm2::*handler)());
    // Every handler runs inside the error box guard, so no exception reaches the event loop.
    void runGuarded(void (TForm2::*handler)());

    TComm &m_port;
    std::function<void()> m_restoreLineSpeed;
    std::uint8_t BaudRestoreCountdown = 0;
    bool m_placed = false;
};

// The console, set at its construction; a handle only: nothing is wired through it.
extern TForm2 *Form2;
