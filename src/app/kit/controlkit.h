// The one way both windows make their controls: named, placed, captioned, in the design's fonts.
#pragma once

#include "app/kit/captionstyle.h"
#include "app/kit/fonts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <type_traits>
#include <utility>

inline void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour,
                      bool alsoDisabled = true) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (alsoDisabled)
        palette.setColor(QPalette::Disabled, role, colour);
    widget->setPalette(palette);
}

// A control of the design in one line, e.g.
//     BT_TX = Make<QPushButton>(this, "BT_TX", {264, 392, 169, 28}).caption(QStringLiteral("Tx"));
// Its objectName is the design's name, so that tests find it.
template <class Control> class Make {
public:
    Make(QWidget *parent, const char *name, QRect geometry) : m_control(new Control(parent)) {
        m_control->setObjectName(QLatin1String(name));
        m_control->setGeometry(geometry);
        // Enter clicks the focused button, as Space does, on the platform this program
        // comes from.
        if constexpr (std::is_base_of_v<QPushButton, Control>)
            m_control->setAutoDefault(true);
        // Their captions fill the designed sizes: under any style, at any scale, drawn whole.
        if constexpr (std::is_base_of_v<QPushButton, Control> ||
                      std::is_base_of_v<QCheckBox, Control>)
            m_control->setStyle(CaptionStyle::forApplicationStyle());
    }

    Make &caption(const QString &text) {
        if constexpr (std::is_base_of_v<QPlainTextEdit, Control>)
            m_control->setPlainText(text);
        else
            m_control->setText(text);
        return *this;
    }
    Make &font(const QFont &font) {
        m_control->setFont(font);
        return *this;
    }
    // For controls whose visible text does not say what they hold.
    Make &accessibleName(const char *name) {
        m_control->setAccessibleName(QLatin1String(name));
        return *this;
    }
    // What a value shown as the caption counts; the caption stays the accessible name.
    Make &accessibleDescription(const char *description) {
        m_control->setAccessibleDescription(QLatin1String(description));
        return *this;
    }
    Make &colour(QPalette::ColorRole role, const QColor &colour, bool alsoDisabled = true) {
        SetColour(m_control, role, colour, alsoDisabled);
        return *this;
    }
    Make &scrollBarAlwaysOn() {
        m_control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return *this;
    }

    operator Control *() const { return m_control; }

private:
    Control *m_control;
};

// The design's caption label: bold 13 pixels, centred vertically, fixed at its size so that a
// new caption asks the window for no new layout.
template <class Label = QLabel>
Make<Label> MakeLabel(QWidget *parent, const char *name, const QString &caption, QRect geometry) {
    Make<Label> label(parent, name, geometry);
    static_cast<Label *>(label)->setFixedSize(geometry.size());
    static_cast<Label *>(label)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label.caption(caption).font(DesignFont(13, true));
}

// A caption label and the edit it names, made one after the other. The label is the edit's
// buddy, so that a screen reader hears the caption with the field.
struct LabelSpec {
    const char *name;
    const char *caption;
    QRect geometry;
};
struct EditSpec {
    const char *name;
    QRect geometry;
    const char *text;
    const char *accessibleName;
};
[[nodiscard]] inline std::pair<QLabel *, QLineEdit *>
MakeLabelledEdit(QWidget *parent, const LabelSpec &label, const EditSpec &edit) {
    QLabel *caption =
        MakeLabel(parent, label.name, QString::fromUtf8(label.caption), label.geometry);
    QLineEdit *field = Make<QLineEdit>(parent, edit.name, edit.geometry)
                           .caption(QString::fromUtf8(edit.text))
                           .accessibleName(edit.accessibleName);
    caption->setBuddy(field);
    return {caption, field};
}

// The console's command button: a bold blue caption, as the design draws them.
[[nodiscard]] inline Make<QPushButton> MakeCommandButton(QWidget *parent, const char *name,
                                                         const char *caption, QRect geometry,
                                                         int pixels = 16) {
    return Make<QPushButton>(parent, name, geometry)
        .caption(QString::fromUtf8(caption))
        .font(DesignFont(pixels, true))
        .colour(QPalette::ButtonText, Qt::blue);
}

// Tab moves through the controls in this order.
inline void SetTabOrder(std::initializer_list<QWidget *> order) {
    for (auto it = order.begin(); it + 1 < order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}
