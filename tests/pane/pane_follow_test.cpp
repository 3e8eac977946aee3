// Reading back while data flows: the view follows new text only from the last row.
#include "pane_fixture.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <string>

namespace {

// Floods a pane with numbered lines and checks when the view stays put and when it follows.
// flood() calls followEnd() after each chunk even when the view is scrolled up, so the pane itself
// has to decide whether to move. The tests leave the end by scroll bar or wheel, flood again, and
// compare the visible rows and the caret. Each flood ends with a wait, so the deferred refreshes
// settle before anything is read.
class FollowTest : public PaneTest {
protected:
    // Appends as the receive path does: a chunk, then the caret to the end while followed.
    void flood(int chunks) {
        for (int i = 0; i < chunks; ++i) {
            pane->appendText("line " + std::to_string(m_next++) + "\n");
            pane->followEnd();
            if (i % 50 == 0)
                QTest::qWait(30); // let the deferred refreshes run in between
        }
        QTest::qWait(300);
    }
    // With 500 rows of which 15 are visible, the view is at the end when its first row is 485.
    [[nodiscard]] bool showsLastRow() const {
        return pane->firstVisibleRow() + static_cast<std::size_t>(pane->visibleRows()) ==
               pane->rowCount();
    }
    // The delta is in eighths of a degree, 120 for one notch; positive values scroll up towards
    // older text.
    void wheel(int delta) {
        const QPoint at = pane->viewport()->rect().center();
        QWheelEvent event(at, pane->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->viewport(), &event);
    }

    int m_next = 0;
};

TEST_F(FollowTest, ScrolledUpTheRowsAndTheSelectionStayWhileAFloodGrowsTheScrollBar) {
    flood(300);
    ASSERT_TRUE(showsLastRow());
    QScrollBar *bar = pane->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    const std::size_t top = pane->firstVisibleRow();
    pane->setSelection(20, 40); // a selection to copy
    const std::size_t caret = pane->caretPosition();
    // The position to hold is taken after this second step, so a view moved by the selection
    // cannot spoil the comparison.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub); // selecting may have moved the view
    const std::size_t shown = pane->firstVisibleRow();
    const int maximum = bar->maximum();

    flood(500);
    EXPECT_EQ(pane->firstVisibleRow(), shown);
    EXPECT_LT(shown, top);
    EXPECT_EQ(pane->selectionStart(), 20u);
    EXPECT_EQ(pane->selectionEnd(), 40u);
    EXPECT_EQ(pane->caretPosition(), caret);
    EXPECT_GT(bar->maximum(), maximum) << "the scroll bar grows";
}

TEST_F(FollowTest, BackAtTheLastRowTheViewFollowsAgain) {
    for (const char *way : {"scroll bar", "wheel", "Ctrl+End"}) {
        pane->clear();
        flood(200);
        wheel(360);
        flood(100);
        // Proves that the wheel really left the end and the flood did not pull the view back;
        // otherwise the return below would show nothing.
        ASSERT_FALSE(showsLastRow()) << way;
        if (way == std::string("scroll bar")) {
            pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        } else if (way == std::string("wheel")) {
            // Far more notches than the way back needs; the surplus stops at the end.
            for (int i = 0; i < 100; ++i)
                wheel(-120);
        } else {
            press(Qt::Key_End, Qt::ControlModifier);
        }
        flood(100);
        EXPECT_TRUE(showsLastRow()) << way;
        EXPECT_EQ(pane->caretPosition(), pane->length()) << way;
    }
}

TEST_F(FollowTest, APaneEmptiedAtItsBoundShowsTheNewText) {
    flood(300);
    // At the top the pane is not following, so it is clear() that must bring following back.
    pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    pane->clear();
    flood(100);
    EXPECT_TRUE(showsLastRow());
    EXPECT_EQ(pane->caretPosition(), pane->length());
}

} // namespace
