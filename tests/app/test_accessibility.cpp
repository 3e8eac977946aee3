// What a screen reader hears: labels, buttons and check boxes are named by what they show.
#include "app/console/unit2.h"
#include "fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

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

} // namespace
