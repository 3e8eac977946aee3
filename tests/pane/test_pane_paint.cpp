// Painting: a pane with one huge line renders its background, its text and its selection.
#include "pane_fixture.h"

#include <QImage>
#include <QScrollBar>

namespace {

int pixelsOf(const QImage &image, QColor colour, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TEST_F(PaneTest, AHugeSingleLineRendersItsVisibleRowsAndSelection) {
    std::string hex;
    for (int i = 0; i < 36000; ++i)
        hex += "3F ";
    pane->setText(hex);
    pane->moveCaretToEnd();
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum() / 2);

    QImage image(pane->viewport()->size(), QImage::Format_RGB32);
    pane->viewport()->render(&image);
    const QColor money(192, 220, 192);
    const QRect all = image.rect();
    const int background = pixelsOf(image, money, all);
    EXPECT_GT(background, all.width() * all.height() / 2);
    EXPECT_LT(background, all.width() * all.height()) << "no text was drawn";

    pane->selectAll();
    pane->viewport()->render(&image);
    const QColor highlight = pane->palette().color(QPalette::Highlight);
    EXPECT_GT(pixelsOf(image, highlight, all), all.width() * all.height() / 4);
}

TEST_F(PaneTest, EachCharacterIsDrawnInItsOwnCells) {
    // A wide character, a narrow one behind it, a byte that is no character; then nothing.
    pane->setText("\xE6\x99\x82"
                  "A\xFF");
    pane->clearFocus(); // no caret in the picture
    QImage image(pane->viewport()->size(), QImage::Format_RGB32);
    pane->viewport()->render(&image);
    const QColor money(192, 220, 192);
    const auto ink = [&](QRect area) {
        return area.width() * area.height() - pixelsOf(image, money, area);
    };
    const QRect wide = pane->characterRect(0);
    EXPECT_GT(ink(wide.adjusted(wide.width() / 2, 0, 0, 0)), 0) << "its right cell";
    EXPECT_GT(ink(pane->characterRect(3)), 0);
    EXPECT_GT(ink(pane->characterRect(4)), 0) << "the replacement mark";
    // A fallback font's glyph may overhang its cell by a pixel or two, never by a cell.
    const QRect after = pane->characterRect(5);
    EXPECT_EQ(ink(after.adjusted(after.width(), 0, 8 * after.width(), 0)), 0);
}

} // namespace
