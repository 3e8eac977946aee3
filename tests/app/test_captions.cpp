// The captions of both windows' buttons and check boxes are drawn whole at the designed sizes,
// under the styles that matter and at 100, 150 and 200 % scaling.
#include "app/console/unit2.h"
#include "fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <initializer_list>
#include <string>

namespace {
const QColor kInk(255, 0, 255);

// The columns and rows of an image in which the caption's colour shows, blended or not.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    [[nodiscard]] bool found() const { return left >= 0; }
    [[nodiscard]] int width() const { return right - left + 1; }
    [[nodiscard]] int height() const { return bottom - top + 1; }
};
Ink inkOf(const QImage &image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) - qGreen(pixel) < 60 || qBlue(pixel) - qGreen(pixel) < 60)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
        }
    return ink;
}

QImage blank(QSize size, qreal ratio) {
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The caption as its font draws it with nothing in the way.
Ink naturalInk(const QAbstractButton *control, qreal ratio) {
    QImage image = blank(QSize(400, 100), ratio);
    QPainter painter(&image);
    painter.setFont(control->font());
    painter.setPen(kInk);
    painter.drawText(QRect(10, 0, 380, 100), Qt::AlignLeft | Qt::AlignVCenter, control->text());
    painter.end();
    return inkOf(image);
}

// The room the control's style gives its caption, which is where the caption is clipped.
QRect captionRoom(QAbstractButton *control) {
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = control->text();
    if (const auto *button = qobject_cast<QPushButton *>(control)) {
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
    }
    return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
}

void expectWholeCaption(QAbstractButton *control, qreal ratio) {
    const std::string what = control->objectName().toStdString() + " \"" +
                             control->text().toStdString() + "\" at " + std::to_string(ratio);
    QPalette colours = control->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        colours.setColor(role, kInk);
    control->setPalette(colours);
    QImage image = blank(control->size(), ratio);
    control->render(&image);
    const Ink drawn = inkOf(image);
    const Ink natural = naturalInk(control, ratio);
    ASSERT_TRUE(drawn.found()) << what;

    // Clipped, the caption's strokes run into the room's edges; whole, a column stays clear
    // (before the left one, a check box's text begins where its room does).
    const QRect room = captionRoom(control);
    ASSERT_TRUE(control->rect().contains(room)) << what;
    EXPECT_LE(drawn.right + 1, (room.right() + 1) * ratio - 1) << what;
    if (qobject_cast<QPushButton *>(control)) {
        EXPECT_GE(drawn.left, room.left() * ratio + 1) << what;
    }
    // Whole and at the designed size: as tall as the font draws it, at most a little narrower.
    EXPECT_GE(drawn.height(), natural.height() - 1) << what;
    EXPECT_GE(drawn.width(), 0.8 * natural.width()) << what;
}

class CaptionTest : public MainWindowTest, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        m_previousStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam())));
        MainWindowTest::SetUp();
        start();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(m_previousStyle));
    }

private:
    QString m_previousStyle;
};

TEST_P(CaptionTest, EveryCaptionOfBothWindowsIsDrawnWholeAt100150And200Percent) {
    QStringList checked;
    for (QWidget *window : std::initializer_list<QWidget *>{form.get(), &form->console()})
        for (QAbstractButton *control : window->findChildren<QAbstractButton *>()) {
            if (control->text().isEmpty() ||
                !(qobject_cast<QPushButton *>(control) || qobject_cast<QCheckBox *>(control)))
                continue;
            checked << control->text();
            for (qreal ratio : {1.0, 1.5, 2.0})
                expectWholeCaption(control, ratio);
        }
    // The tightest of the design among them.
    EXPECT_TRUE(checked.contains("ClearRx") && checked.contains("AutoSave"))
        << checked.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, CaptionTest, testing::Values("windows", "fusion"));
} // namespace
