// The main window's port: the port list, the line speed and the Open/Close button.
#include "app/kit/errorbox.h"
#include "app/kit/localetext.h"
#include "app/kit/notices.h"
#include "app/kit/portwatch.h"
#include "app/kit/regg.h"
#include "app/line/linestore.h"
#include "app/line/portkeeper.h"
#include "app/mainwindow/kestrum.h"
#include "app/mainwindow/tcombobox.h"
#include "core/linespeed.h"
#include "port/portlist.h"

#include <QCheckBox>
#include <QPushButton>

std::function<std::vector<std::string>()> SystemPortList = [] { return SystemSerialPorts(); };

void TForm1::FillPortList() {
    SelCOM->clear();
    if (CheckBox1->isChecked()) {
        for (const std::string &name : SystemPortList())
            SelCOM->addItem(fromLocaleBytes(name));
        if (!m_portWatch) {
            m_portWatch = new PortWatch(this);
            connect(m_portWatch, &PortWatch::changed, this,
                    [this] { Guarded([this] { AppendNewPorts(); }); });
        }
    } else {
        for (int i = 1; i <= 64; ++i)
            SelCOM->addItem(QStringLiteral("COM%1").arg(i));
    }
    SelCOM->setCurrentIndex(-1);
}

void TForm1::AppendNewPorts() {
    // Unchecked, the user asked for the fixed names from the next start on; this list stays.
    if (!CheckBox1->isChecked())
        return;
    // Only appended, never removed or moved: the stored "COM" is a position in this list.
    const int selected = SelCOM->currentIndex();
    for (const std::string &name : SystemPortList()) {
        const QString entry = fromLocaleBytes(name);
        if (SelCOM->findText(entry) < 0)
            SelCOM->addItem(entry);
    }
    // An empty list selects its first new entry by itself.
    SelCOM->setCurrentIndex(selected);
}

void TForm1::ApplyLineSpeed() {
    Comm1.setBaudRate(SpeedForEntryText(toLocaleBytes(SelBPS->currentText())));
}

void TForm1::OpenSelectedPort() {
    Comm1.setCommName(toLocaleBytes(SelCOM->currentText()));
    ApplyLineSpeed();
    SetStoredLine();
    try {
        Comm1.OpenPort();
    } catch (const ECommsError &e) {
        TellWhyNotOpened(e);
        throw; // the box still shows the port's own message
    }
    m_keeper->opened();
    ClearNotice(BitBtn1);
    BitBtn1->setText(QStringLiteral("Close"));
    BT_TX->setEnabled(true);
}

void TForm1::SetStoredLine() {
    const LineSettings line =
        LineForOpen(Comm1.CommName(), Comm1.BaudRate(), SelBPS->currentIndex());
    if (line != Comm1.lineSettings())
        Comm1.setLineSettings(line); // closed: only stored, never refused
}

void TForm1::StoreLine(const LineSettings &line, bool speedChosen) {
    RememberLine(LinePortName(), line, speedChosen, SelBPS->currentIndex());
}

std::string TForm1::LinePortName() const {
    if (Comm1.isOpen() || m_keeper->away())
        return m_keeper->portName();
    return toLocaleBytes(SelCOM->currentText());
}

void TForm1::TellWhyNotOpened(const ECommsError &failure) {
    if (failure.reason().empty())
        return;
    const std::string why = "cannot open " +
                            (failure.device().empty() ? std::string("a port") : failure.device()) +
                            ": " + failure.reason();
    Notices::hub().post(QStringLiteral("Open"), fromLocaleBytes(why));
}

void TForm1::BitBtn1Click() {
    if (BitBtn1->text() == QLatin1String("Open")) {
        OpenSelectedPort();
    } else {
        Comm1.ClosePort();
        m_keeper->closed();
        BitBtn1->setText(QStringLiteral("Open"));
        BT_TX->setEnabled(false);
    }
    WriteSetting("COM", std::to_string(SelCOM->currentIndex()));
    WriteSetting("BPS", std::to_string(SelBPS->currentIndex()));
}
