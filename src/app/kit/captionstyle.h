// The style of the design's buttons and check boxes: each caption drawn whole at the designed size.
#pragma once

#include <QProxyStyle>
#include <QString>

// The captions were made to fit "MS Sans Serif" inside a thin bevel; the stand-in fonts are
// wider, and today's styles pad a button and space a check box's text more. Here a caption
// gets all the room inside the bevel (beside the check box's square), and where it still does
// not fit, its letters are narrowed just enough: the control keeps its size, the caption its
// height.
class CaptionStyle : public QProxyStyle {
    Q_OBJECT
public:
    // One for the application's style of the moment, shared by every control made under it.
    [[nodiscard]] static CaptionStyle *forApplicationStyle();

    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    explicit CaptionStyle(const QString &baseStyle);
};
