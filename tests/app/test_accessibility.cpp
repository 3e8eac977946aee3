// What a screen reader hears: labels, buttons and check boxes are named by what they show.
#include "app/console/unit2.h"
#include "app/line/linewindow.h"
#include "app/mainwindow/tcombobox.h"
#include "fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include <initializer_list>
#include <utility>

namespace {

QString accessible(QWidget *widget, QAccessible::Text text) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QStringLiteral("<no interface>");
}

void expectNamedByCaptions(QWidget *window) {
    for (QLabel *label : window->findChildren<QLabel *>())
        EXPECT_EQ(accessible(label, QAccessible::Name), label->text())
            << label->objectName().toStdString();
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QPushButton *>(button) || qobject_cast<QCheckBox *>(button)) {
            EXPECT_EQ(accessible(button, QAccessible::Name), button->text())
                << button->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, LabelsButtonsAndCheckBoxesAreNamedByTheirCaptionsInBothWindows) {
    start();
    receive("OK");
    ASSERT_EQ(form->RxByteCnt->text(), "2");
    for (QWidget *window : std::initializer_list<QWidget *>{form.get(), &form->console()})
        expectNamedByCaptions(window);
    EXPECT_EQ(accessible(form->BT_TX, QAccessible::Name), "Tx(0)");
}

TEST_F(MainWindowTest, TheCountIsHeardAsItsNumberAndItsDescriptionSaysWhatItCounts) {
    start();
    receive("$GP\r\n");
    EXPECT_EQ(accessible(form->RxByteCnt, QAccessible::Name), "5");
    EXPECT_EQ(accessible(form->RxByteCnt, QAccessible::Description), "Received character count");
    click(form->BT_CLR_RX);
    EXPECT_EQ(accessible(form->RxByteCnt, QAccessible::Name), "");
    EXPECT_FALSE(accessible(form->BT_TX, QAccessible::Description).isEmpty());
}

// Qt hears a window built on a plain QWidget as a client area ("filler" to AT-SPI); the
// program's windows are heard as windows, and Qt's own classes keep their roles.
TEST_F(MainWindowTest, TheProgramsWindowsAreHeardAsWindows) {
    start();
    TForm2 console(form->Comm1, [] {});
    LineWindow line(form->Comm1);
    QDialog dialog(form.get());
    QWidget panel(form.get());
    const std::pair<QWidget *, QAccessible::Role> cases[] = {
        {form.get(), QAccessible::Window},
        {&console, QAccessible::Window},
        {&line, QAccessible::Window},
        {&dialog, QAccessible::Dialog},
    };
    for (const auto &[widget, role] : cases) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr) << widget->metaObject()->className();
        EXPECT_EQ(face->role(), role) << widget->metaObject()->className();
    }
}

} // namespace

// Every control says what it does, on its tooltip and to a screen reader; each speed preset
// names the speed it stands for.
TEST_F(MainWindowTest, EveryControlOfBothWindowsIsExplained) {
    start();
    TForm2 console(form->Comm1, [] {});
    for (QWidget *window : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(&console)})
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString name = control->objectName();
            // The design's controls are the named ones, not the tab bar's own arrows; the
            // hidden two have nothing to say.
            if (name.isEmpty() || name.startsWith("qt_") || name.startsWith("TabSheet") ||
                qobject_cast<QTabBar *>(control->parentWidget()) ||
                (window == form.get() && (name == "BitBtn2" || name == "BitBtn3")))
                continue;
            EXPECT_FALSE(control->toolTip().isEmpty()) << name.toStdString();
            EXPECT_EQ(control->accessibleDescription(), control->toolTip()) << name.toStdString();
        }
    const TComboBox *speeds = form->SelBPS;
    EXPECT_EQ(speeds->itemData(0, Qt::ToolTipRole).toString(), "Hx2/Hx2L/Hx2e/Hx5: 9600 bit/s");
    EXPECT_EQ(speeds->itemData(speeds->count() - 1, Qt::ToolTipRole).toString(), "115200 bit/s");
    for (int i = 0; i < speeds->count(); ++i)
        EXPECT_TRUE(speeds->itemData(i, Qt::ToolTipRole).toString().endsWith(" bit/s")) << i;
}
