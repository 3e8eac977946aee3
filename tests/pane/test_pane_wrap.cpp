// The wrap in the widget: rows that fit the view's width, and again after a resize.
#include "pane_fixture.h"

#include <QFontMetricsF>

#include <string>

namespace {

TEST_F(PaneTest, OneLongLineWrapsIntoRowsThatFitTheWidth) {
    const std::string line(100000, 'A');
    pane->setText(line);
    // Measured as a run, as the row is drawn: per-cell rounding once let rows overrun the view.
    const QFontMetricsF metrics(pane->font());
    const auto runWidth = [&](int cells) { return metrics.horizontalAdvance(QString(cells, 'M')); };
    const int width = pane->viewport()->width();
    const int columns = pane->columns();
    EXPECT_LE(runWidth(columns), width);
    EXPECT_GT(runWidth(columns + 1), width - 2 * metrics.horizontalAdvance('M'));
    EXPECT_EQ(pane->rowCount(), (line.size() + columns - 1) / columns);

    pane->resize(pane->width() / 2, pane->height());
    EXPECT_LT(pane->columns(), columns);
    EXPECT_EQ(pane->rowCount(), (line.size() + pane->columns() - 1) / pane->columns());
}

} // namespace
