// The main window: port and speed lists, receive and transmit panes, options.
#pragma once

#include "app/mainwindow/kestrum_receive.h"
#include "core/autotx.h"
#include "port/comm.h"
#include "sys/textfile.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CountLabel;
class PortWatch;
class PositionView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class RxPane;
class SaveDialog;
class TComboBox;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TComm Comm1;

    // The controls of the design, in creation order; each objectName is its name.
    QLabel *L_TX = nullptr;
    QLabel *L_ATX = nullptr;
    QLabel *L_TX_MS = nullptr;
    CountLabel *RxByteCnt = nullptr;
    RxPane *WINRx = nullptr;
    QPushButton *BitBtn1 = nullptr;
    TComboBox *SelCOM = nullptr;
    TComboBox *SelBPS = nullptr;
    QPushButton *BT_CLR_RX = nullptr;
    QPushButton *BT_Save = nullptr;
    QPlainTextEdit *WINTx = nullptr;
    QPushButton *BT_CLR_TX = nullptr;
    QCheckBox *SelRxHEX = nullptr;
    QCheckBox *SelTxHEX = nullptr;
    QLineEdit *IN_TX_TM = nullptr;
    QCheckBox *SelAutoSave = nullptr;
    QPushButton *BT_TX = nullptr;
    QCheckBox *SelClock = nullptr;
    QCheckBox *SelHEX2ASC = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // Runs only while auto-send counts down, and then wakes only when a send is due, so an
    // idle window never wakes at all.
    QTimer *Timer1 = nullptr;
    SaveDialog *SaveDialog1 = nullptr;
    SaveDialog *SaveDialog2 = nullptr;
    SaveDialog *SaveDialog3 = nullptr;

    // Start-up and window control (kestrum.cpp).
    void FormCreate();
    void FormDblClick();
    void CheckBox1Click();
    void SelClockClick();
    void SelHEX2ASCClick();
    void BitBtn2Click();
    // F3: the position view, made at its first showing from what has been received so far.
    void ShowPositionView();

    // The port (kestrum_port.cpp).
    void BitBtn1Click();
    void FillPortList();
    // Appends the system's ports that SelCOM lacks, while the list follows the system.
    void AppendNewPorts();
    // Sets Comm1's BaudRate from the text of SelBPS.
    void ApplyLineSpeed();

    // Layout (kestrum_layout.cpp).
    void FormResize();
    void SelBPSEnter();
    void SelBPSDropDown();
    void SelBPSCloseUp();

    // Receive (kestrum_receive.cpp).
    void Comm1ReceiveData(TComm *sender, const std::uint8_t *buffer, std::uint16_t bufferLength);
    void BT_CLR_RXClick();

    // Transmit (kestrum_transmit.cpp).
    void BT_TXClick();
    void BT_CLR_TXClick();
    void IN_TX_TMExit();
    // One tick of the 1 ms clock. Timer1 itself calls Timer1Wake with the ticks that passed.
    void Timer1Timer();

    // Capture files (kestrum_capture.cpp).
    void BT_SaveClick();
    void SelAutoSaveClick();
    void BitBtn3Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void CreateControls();
    // The keys and the free surface's menu (kestrum_commands.cpp): one addCommand per entry,
    // its text "name\tkey" as the menu shows it.
    void CreateCommands();
    void addCommand(const QString &entry, void (TForm1::*handler)());
    // Where no control is, labels and disabled controls counting as controls.
    [[nodiscard]] bool IsFreeSurface(const QPoint &pos) const;
    void ConnectEvents();
    // Opens Comm1 on the selected port and speed; the buttons then say it is open.
    void OpenSelectedPort();
    // The box's fixed text says nothing of why: standard error and Open's tooltip say it,
    // until an open succeeds.
    void TellWhyNotOpened(const ECommsError &failure);
    // Auto-send on the steady clock (kestrum_transmit.cpp).
    void Timer1Wake();
    void AdvanceAutoTx(std::int64_t ticks);
    void ScheduleTimer1();

    QSize m_laidOutFor; // the outer size FormResize last worked from
    QMetaObject::Connection m_focusWatch;
    TickClock m_autoTxClock;          // restarted when the period is taken
    PortWatch *m_portWatch = nullptr; // only while SelCOM holds the system's ports
    // After Comm1, whose received-data events it takes over.
    ReceivePath m_receive{*this};
    std::unique_ptr<PositionView> m_positionView; // reads m_receive's positions, so after it
};

// Set at the start of the window's construction, before FormCreate runs.
extern TForm1 *Form1;

// Shared state of the main window, reset by FormCreate.
extern std::int32_t TxByteTotal;
extern std::int32_t AutoTxCountdown;
extern std::int32_t AutoTxPeriod;
extern std::string AppCaption;
// Empty: no auto-save log.
extern std::string AutoSaveFileName;
// The file created at AutoSaveFileName, none when that failed: the flushes append to it only.
extern std::optional<FileIdentity> AutoSaveLog;

// The system's serial ports for FillPortList with AutoCOM; tests put pseudo-terminals here.
extern std::function<std::vector<std::string>()> SystemPortList;
