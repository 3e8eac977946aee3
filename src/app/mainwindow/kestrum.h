// The main window: port and speed lists, receive and transmit panes, options.
#pragma once

#include "app/kit/txlink.h"
#include "app/mainwindow/autosave.h"
#include "app/mainwindow/receivepath.h"
#include "app/mainwindow/transmitpath.h"
#include "port/comm.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommandsWindow;
class CountLabel;
class FindWindow;
class LineWindow;
class MessagesWindow;
class PortKeeper;
class PortWatch;
class PositionView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class RecordRawWindow;
class ReplayWindow;
class RxPane;
class SaveDialog;
class SendFileWindow;
class TComboBox;
class TForm2;
class TxHistoryKeys;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override; // finishes, when nothing did before

    // What the program's end owes beyond its windows: the port closed, the receive pane's last
    // text in the auto-save log, a recording complete. Once; the windows stay as they are.
    void Finish();

    TComm Comm1;

    // The controls of the design, in creation order; each objectName is its name.
    QLabel *L_TX = nullptr;
    QLabel *L_ATX = nullptr;
    QLabel *L_TX_MS = nullptr;
    CountLabel *RxByteCnt = nullptr;
    RxPane *WINRx = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Open" / "Close"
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
    QLineEdit *Edit1 = nullptr;     // the auto-save log's path, read-only
    QCheckBox *CheckBox1 = nullptr; // "AutoCOM"
    QPushButton *BitBtn2 = nullptr; // ">>>", hidden: the device console
    QPushButton *BitBtn3 = nullptr; // "BitBtn3", hidden: a second Save

    // Runs only while auto-send counts down, and then wakes only when a send is due, so an
    // idle window never wakes at all.
    QTimer *Timer1 = nullptr;
    SaveDialog *SaveDialog1 = nullptr; // Save
    SaveDialog *SaveDialog2 = nullptr; // BitBtn3's save
    SaveDialog *SaveDialog3 = nullptr; // AutoSave's log

    // Start-up and window control (kestrum.cpp).
    void FormCreate();
    void FormDblClick();
    void CheckBox1Click(); // AutoCOM
    void SelClockClick();
    void SelHEX2ASCClick();
    void BitBtn2Click(); // >>>
    // F3: the position view, made at its first showing from what has been received so far.
    void ShowPositionView();
    // F4: the notices of this run (kestrum_commands.cpp).
    void ShowMessages();
    // F5: the line settings window on Comm1, made at its first showing.
    void ShowLineSettings();

    // The windows that work with the data (kestrum_datatools.cpp), each made at its first
    // showing: F6 record raw, F7 replay capture, Ctrl+F find, F8 commands, F9 send file.
    void ShowRecordRaw();
    void ShowReplay();
    void ShowFind();
    void ShowCommands();
    void ShowSendFile();

    // The port (kestrum_port.cpp).
    void BitBtn1Click(); // Open/Close
    void FillPortList();
    // Appends the system's ports that SelCOM lacks, while the list follows the system.
    void AppendNewPorts();
    // Sets Comm1's BaudRate from the text of SelBPS.
    void ApplyLineSpeed();

    // Layout (kestrum_layout.cpp).
    void FormResize();
    // The outer size the rule works from: the real one under the Windows frame; elsewhere
    // the client area plus the design's frame, so that the client area matches the design
    // whatever frame (or none) the desktop draws.
    [[nodiscard]] QSize LayoutOuterSize() const;
    void SelBPSEnter();
    void SelBPSDropDown();
    void SelBPSCloseUp();

    // Receive (kestrum_receive.cpp): one chunk, handed over as the port hands it to m_receive.
    void Comm1ReceiveData(TComm *sender, const std::uint8_t *buffer, std::uint16_t bufferLength);
    void BT_CLR_RXClick();

    // Transmit (kestrum_transmit.cpp).
    // One send of WINTx, encoded, through the transmit path.
    bool SendTxText(); // whether it went out
    void BT_TXClick();
    void BT_CLR_TXClick();
    void IN_TX_TMExit();
    // For tests: one tick of the 1 ms clock. Timer1 itself calls Timer1Wake with the ticks that
    // passed.
    void Timer1Timer();

    // Capture files (kestrum_capture.cpp).
    void BT_SaveClick();
    void SelAutoSaveClick();
    void BitBtn3Click(); // the hidden second Save

    // The owners of the window's state, for the windows and tools that hook into them.
    [[nodiscard]] ReceivePath &receivePath() { return m_receive; }
    [[nodiscard]] TransmitPath &transmitPath() { return m_transmit; }
    [[nodiscard]] const AutoSave &autoSave() const { return m_autoSave; }
    [[nodiscard]] TForm2 &console() { return *m_console; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void CreateControls();
    // What each control does, on its tooltip and accessible description (kestrum_explain.cpp).
    void ExplainControls();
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
    // The line stored for the port about to open, at the speed ApplyLineSpeed has just set
    // unless a speed chosen in the line settings window still holds; nothing stored, nothing
    // changes.
    void SetStoredLine();
    // What the line settings window set, stored for the port it was set for.
    void StoreLine(const LineSettings &line, bool speedChosen);
    // The port the user opened while it is open or away; else the one the next Open takes.
    [[nodiscard]] std::string LinePortName() const;
    // The free surface menu's "Reopen the port when the device returns".
    void CreateReopenCommand();
    // "Tx(" TxByteTotal ")" on BT_TX.
    void ShowTxByteTotal();
    // Auto-send on the steady clock (kestrum_transmit.cpp).
    void Timer1Wake();
    void ScheduleTimer1();

    std::string AppCaption;
    QSize m_laidOutFor; // the outer size FormResize last worked from
    QMetaObject::Connection m_focusWatch;
    bool m_finished = false;
    PortWatch *m_portWatch = nullptr; // only while SelCOM holds the system's ports
    AutoSave m_autoSave;
    // After Comm1, whose received-data events it takes over, and the log it flushes to.
    ReceivePath m_receive{*this, m_autoSave};
    TransmitPath m_transmit{Comm1, [this] { static_cast<void>(SendTxText()); },
                            [this] { ShowTxByteTotal(); }};
    std::unique_ptr<PositionView> m_positionView; // reads m_receive's positions, so after it
    // What other windows send goes through m_transmit; a replay comes in through m_receive.
    [[nodiscard]] TxLink txLink();
    // Notices of one of the windows, to the program's one place for them.
    [[nodiscard]] static Notify notifyAs(const QString &source);
    void CreateTxHistory();
    TxHistoryKeys *m_txHistory = nullptr; // WINTx's own
    std::unique_ptr<RecordRawWindow> m_recordRaw;
    std::unique_ptr<ReplayWindow> m_replay;
    std::unique_ptr<FindWindow> m_find;
    std::unique_ptr<CommandsWindow> m_commands;
    std::unique_ptr<SendFileWindow> m_sendFile;
    // Made after start-up and given Comm1 and ApplyLineSpeed; it goes before either does.
    std::unique_ptr<TForm2> m_console;
    std::unique_ptr<MessagesWindow> m_messages;
    // Made before start-up opens the port: it takes Comm1's word that the device is gone.
    PortKeeper *m_keeper = nullptr;
    std::unique_ptr<LineWindow> m_lineWindow;
};

// The main window, set at the start of its construction; a handle only: nothing is wired
// through it.
extern TForm1 *Form1;

// Global as a test seam: the system's serial ports for FillPortList with AutoCOM, where tests
// put pseudo-terminals before the window exists.
extern std::function<std::vector<std::string>()> SystemPortList;
