// The style of the design's buttons and check boxes: each caption drawn whole at the designed size.
#include "app/kit/captionstyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

#include <cmath>

namespace {
// Between a check box's square and its text, as the platform the design comes from leaves it.
constexpr int kCheckBoxGap = 4;

// How much narrower than its font draws it `text` must be to fit `width` pixels with a pixel
// clear at each end; 1 where it fits as it is.
qreal narrowing(const QFont &font, const QString &text, int width, QPaintDevice *device) {
    const qreal natural = QFontMetricsF(font, device).size(Qt::TextShowMnemonic, text).width();
    const qreal room = width - 2;
    return natural > room ? room / natural : 1.0;
}
} // namespace

CaptionStyle::CaptionStyle(const QString &baseStyle) : QProxyStyle(baseStyle) {}

CaptionStyle *CaptionStyle::forApplicationStyle() {
    static QHash<QString, QPointer<CaptionStyle>> styles;
    const QString base = QApplication::style()->name();
    QPointer<CaptionStyle> &style = styles[base];
    if (!style) {
        style = new CaptionStyle(base);
        style->setParent(qApp); // the controls that use it are gone by then
    }
    return style;
}

QRect CaptionStyle::subElementRect(SubElement element, const QStyleOption *option,
                                   const QWidget *widget) const {
    QRect room = QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_PushButtonContents: {
        // These windows are no dialogs: no default frame is ever drawn around their buttons.
        const int bevel = pixelMetric(PM_DefaultFrameWidth, option, widget);
        room.setLeft(option->rect.left() + bevel);
        room.setRight(option->rect.right() - bevel);
        return room;
    }
    case SE_CheckBoxContents: {
        const Qt::LayoutDirection direction = option->direction;
        const QRect box = visualRect(direction, option->rect,
                                     subElementRect(SE_CheckBoxIndicator, option, widget));
        const int left = box.right() + 1 + kCheckBoxGap;
        return visualRect(direction, option->rect,
                          QRect(left, room.top(), option->rect.right() + 1 - left, room.height()));
    }
    default:
        return room;
    }
}

void CaptionStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const {
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool label = element == CE_PushButtonLabel || element == CE_CheckBoxLabel;
    if (!button || !label || !widget) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Windows' own style places a caption by its theme's padding without asking this style, so
    // the room is taken here again, across the whole control; its height stays the style's.
    QStyleOptionButton whole(*button);
    whole.rect = widget->rect();
    QStyleOptionButton caption(*button);
    const QRect room =
        subElementRect(element == CE_PushButtonLabel ? SE_PushButtonContents : SE_CheckBoxContents,
                       &whole, widget);
    caption.rect.setLeft(room.left());
    caption.rect.setRight(room.right());
    const qreal factor =
        narrowing(painter->font(), button->text, caption.rect.width(), painter->device());
    if (factor == 1.0) {
        QProxyStyle::drawControl(element, &caption, painter, widget);
        return;
    }
    // Drawn narrower into a room as much wider, which maps back onto the room itself, whatever
    // the caption's alignment; the wider room is whole pixels wide, the scale made to match. A
    // scale rather than the font's stretch: Windows narrows a font only in whole pixels of its
    // average width, a sixth of it at this size.
    const int width = caption.rect.width();
    const int wider = static_cast<int>(std::ceil(width / factor));
    const qreal left = caption.rect.left();
    caption.rect.setWidth(wider);
    painter->save();
    painter->translate(left, 0);
    painter->scale(static_cast<qreal>(width) / wider, 1);
    painter->translate(-left, 0);
    QProxyStyle::drawControl(element, &caption, painter, widget);
    painter->restore();
}
