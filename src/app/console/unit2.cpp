// The device console window: its frame, its page control and the EEP tab.
#include "app/console/unit2.h"

#include "app/kit/controlkit.h"
#include "app/kit/errorbox.h"
#include "app/kit/fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <utility>

// Builds the console window with its three tabs and routes its handlers through one exception
// guard. The constructor creates the pages first, then lets each build function fill its own, and
// finally attaches the explanations. The port is held by reference and must outlive the window.
// The global pointer follows the most recently constructed console.
TForm2 *Form2 = nullptr;

TForm2::TForm2(TComm &port, std::function<void()> restoreLineSpeed, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_port(port), m_restoreLineSpeed(std::move(restoreLineSpeed)) {
    Form2 = this;
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(801, 351);
    setFont(DesignFont(11, false));
    // The console must not keep the program alive once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    PageControl1 = Make<QTabWidget>(this, "PageControl1", {8, 8, 785, 337});
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Flash"));
    PageControl1->addTab(TabSheet2, QStringLiteral("EEP"));
    PageControl1->addTab(TabSheet3, QStringLiteral("GPS"));
    PageControl1->setCurrentIndex(0);

    buildFlashTab();
    buildEepTab();
    buildGpsTab();
    // Needs every control in place: the widget pointers have no initial value until the build
    // functions set them.
    explainControls();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Only configured here, not started: one tick a second, so a countdown of 6 lasts about six
    // seconds.
    Timer1.setInterval(1000);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] { runGuarded(&TForm2::Timer1Timer); });
}

TForm2::~TForm2() {
    // A newer console may have taken the pointer over, and it must then stay.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::showEvent(QShowEvent *event) {
    // Only the first show centres the window; later ones keep the place the user gave it.
    if (!m_placed) {
        m_placed = true;
        // The whole window, frame included, goes to the middle of the desktop.
        if (const QScreen *desktop = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(desktop->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void TForm2::buildEepTab() {
    Edit3 = Make<QLineEdit>(TabSheet2, "Edit3", {64, 48, 193, 26}).accessibleName("EEP value 1");
    Edit4 = Make<QLineEdit>(TabSheet2, "Edit4", {64, 112, 193, 26}).accessibleName("EEP value 2");
}

void TForm2::onClick(QPushButton *button, void (TForm2::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { runGuarded(handler); });
}

// Both button clicks and the timer tick come through here, so a new handler should be connected by
// way of it too.
void TForm2::runGuarded(void (TForm2::*handler)()) {
    Guarded([this, handler] { (this->*handler)(); });
}
