// A drop-down list that reports entering it, opening its list and closing it.
#pragma once

#include <QComboBox>

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;
    void hidePopup() override;

signals:
    void entered();
    void droppedDown();
    void closedUp();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool m_dropped = false;
};
