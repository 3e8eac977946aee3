// The main window: its construction, the start-up sequence and the remembered options.
#include "app/mainwindow/kestrum.h"
#include "app/commands/commandswindow.h"
#include "app/console/unit2.h"
#include "app/find/findwindow.h"
#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"
#include "app/kit/notices.h"
#include "app/kit/regg.h"
#include "app/kit/windowaccess.h"
#include "app/line/linewindow.h"
#include "app/line/portkeeper.h"
#include "app/mainwindow/tcombobox.h"
#include "app/messages/messageswindow.h"
#include "app/position/positionview.h"
#include "app/recordraw/recordrawwindow.h"
#include "app/replay/replaywindow.h"
#include "app/sendfile/sendfilewindow.h"
#include "app/version.h"
#include "core/icaldata.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <iostream>

TForm1 *Form1 = nullptr;

namespace {
// A box set by the program runs its handler as a click does, and a failure there ends the
// program's own step just as it would have ended the click.
void setCheckedByProgram(QCheckBox *box, bool checked) {
    FailureCapture capture;
    box->setChecked(checked);
    capture.rethrowIfFailed();
}

bool storedAsChecked(const char *name) {
    return ReadSetting(name) == "1";
}

// The stored position, or the first entry when it is past the end; negative selects none.
void selectStoredEntry(QComboBox *list, const char *name) {
    std::int32_t n = SafeStrToInt(ReadSetting(name));
    if (n >= list->count())
        n = 0;
    list->setCurrentIndex(n < 0 ? -1 : n);
}

void writeChecked(const char *name, const QCheckBox *box) {
    WriteSetting(name, box->isChecked() ? "1" : "0");
}
} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    // Before any window of the program is first asked for by a screen reader.
    InstallWindowAccessibility();
    Form1 = this;
    CreateControls();
    ExplainControls();
    move(screen()->availableGeometry().center() - rect().center());
    ConnectEvents();
    m_keeper = new PortKeeper(Comm1,
                              {[this](const std::string &notice) {
                                   Notices::hub().post(QStringLiteral("Port"),
                                                       fromLocaleBytes(notice), BitBtn1);
                               },
                               [this](const std::string &gap) { m_receive.takeNote(gap); }},
                              this);
    m_transmit.setHold([this] {
        if (!m_keeper->away())
            return false;
        Notices::hub().post(QStringLiteral("Tx"), fromLocaleBytes(m_keeper->awayNotice()), BT_TX);
        return true;
    });
    CreateCommands();
    CreateTxHistory();
    Guarded([this] { FormCreate(); });
    // Nothing of the console exists while start-up runs; it never sees this window, only the
    // port and the way to restore the line speed.
    m_console = std::make_unique<TForm2>(Comm1, [this] { ApplyLineSpeed(); });
    m_console->setHold([this] {
        if (!m_keeper->away())
            return false;
        Notices::hub().post(QStringLiteral("Console"), fromLocaleBytes(m_keeper->awayNotice()));
        return true;
    });
}

TForm1::~TForm1() {
    // The console and a file being sent write to Comm1, so they go first.
    m_console.reset();
    m_sendFile.reset();
    // Tearing the widgets down moves the focus; that must not reach a half-destroyed window.
    disconnect(m_focusWatch);
    Finish();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Finish() {
    if (m_finished)
        return;
    m_finished = true;
    // The reader must not post to a window that is going away.
    Comm1.ClosePort();
    // The program ends here, by close or quit signal; what the pane holds still goes to the
    // log.
    m_receive.flushPaneAtExit();
    // A recording ends complete however the program ends; only standard error is left now.
    RawCapture &capture = m_receive.rawCapture();
    capture.stop();
    if (!capture.failure().empty())
        std::cerr << "kestrum: " << capture.failure() << '\n';
}

void TForm1::ConnectEvents() {
    const auto guard = [this](void (TForm1::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    Notices &notices = Notices::hub();
    notices.attach(QStringLiteral("Open"), BitBtn1);
    notices.attach(QStringLiteral("Tx"), BT_TX);
    notices.attach(QStringLiteral("AutoSave"), SelAutoSave);
    connect(BitBtn1, &QPushButton::clicked, this, guard(&TForm1::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, guard(&TForm1::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, guard(&TForm1::BitBtn3Click));
    connect(BT_CLR_RX, &QPushButton::clicked, this, guard(&TForm1::BT_CLR_RXClick));
    connect(BT_Save, &QPushButton::clicked, this, guard(&TForm1::BT_SaveClick));
    connect(BT_TX, &QPushButton::clicked, this, guard(&TForm1::BT_TXClick));
    connect(BT_CLR_TX, &QPushButton::clicked, this, guard(&TForm1::BT_CLR_TXClick));
    // toggled fires on every real change, by the user or the program, and never otherwise.
    connect(CheckBox1, &QCheckBox::toggled, this, guard(&TForm1::CheckBox1Click));
    connect(SelClock, &QCheckBox::toggled, this, guard(&TForm1::SelClockClick));
    connect(SelHEX2ASC, &QCheckBox::toggled, this, guard(&TForm1::SelHEX2ASCClick));
    connect(SelAutoSave, &QCheckBox::toggled, this, guard(&TForm1::SelAutoSaveClick));
    connect(SelBPS, &TComboBox::entered, this, guard(&TForm1::SelBPSEnter));
    connect(SelBPS, &TComboBox::droppedDown, this, guard(&TForm1::SelBPSDropDown));
    connect(SelBPS, &TComboBox::closedUp, this, guard(&TForm1::SelBPSCloseUp));
    connect(Timer1, &QTimer::timeout, this, guard(&TForm1::Timer1Wake));
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (old == IN_TX_TM && now && isAncestorOf(now))
                Guarded([this] { IN_TX_TMExit(); });
        });
}

void TForm1::FormCreate() {
    // The restore countdown, the log's name, the byte total and auto-send start at none in
    // their owners.
    setCheckedByProgram(CheckBox1, storedAsChecked("AutoCOM"));
    AppCaption = std::string("Kestrum V") + kCaptionVersion;
    setWindowTitle(QString::fromStdString(AppCaption));
    FillPortList();
    selectStoredEntry(SelCOM, "COM");
    selectStoredEntry(SelBPS, "BPS");
    setCheckedByProgram(SelClock, storedAsChecked("Clock"));
    setCheckedByProgram(SelHEX2ASC, storedAsChecked("HEX2ASCII"));
    ShowTxByteTotal();
    OpenSelectedPort();
}

void TForm1::CheckBox1Click() {
    writeChecked("AutoCOM", CheckBox1);
}

void TForm1::SelClockClick() {
    writeChecked("Clock", SelClock);
}

void TForm1::SelHEX2ASCClick() {
    writeChecked("HEX2ASCII", SelHEX2ASC);
}

void TForm1::FormDblClick() {
    setWindowTitle(QString::fromStdString(AppCaption) +
                   QStringLiteral("   Kestrum serial terminal for GPS trackers - "
                                  "support@brindlemoor.example"));
}

bool TForm1::IsFreeSurface(const QPoint &pos) const {
    // Labels and disabled controls pass their mouse events on to the window, so the event
    // alone does not tell; the free surface is where no control is.
    return childAt(pos) == nullptr;
}

void TForm1::mouseDoubleClickEvent(QMouseEvent *event) {
    QWidget::mouseDoubleClickEvent(event);
    if (IsFreeSurface(event->position().toPoint()))
        Guarded([this] { FormDblClick(); });
}

void TForm1::BitBtn2Click() {
    if (!m_console)
        return; // start-up still runs
    m_console->show();
    m_console->raise();
    m_console->activateWindow();
}

void TForm1::ShowPositionView() {
    if (!m_positionView)
        m_positionView = std::make_unique<PositionView>(m_receive.positions());
    m_positionView->show();
    m_positionView->raise();
    m_positionView->activateWindow();
}

void TForm1::closeEvent(QCloseEvent *event) {
    // Closing the main window ends the program, also while the console is open. Every window
    // stays up until the end, so exit rather than quit, which closes them all first: Wine
    // without a window manager waits two seconds on each window hidden, for a manager that
    // never answers.
    event->ignore();
    QCoreApplication::exit(0);
}
