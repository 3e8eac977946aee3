// Reading back while data flows: the view follows new text only from the last row.
#include "pane_fixture.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <string>

namespace {

class FollowTest : public PaneTest {
protected:
    // As the receive path does: a chunk, then the caret to the end while followed.
    void receive(const std::string &chunk) {
        pane->appendText(chunk);
        pane->followEnd();
    }
    void flood(int chunks) {
        for (int i = 0; i < chunks; ++i) {
            receive("line " + std::to_string(m_next++) + "\n");
            if (i % 50 == 0)
                QTest::qWait(30); // let the deferred refreshes run in between
        }
        QTest::qWait(300);
    }
    [[nodiscard]] bool showsLastRow() const {
        return pane->firstVisibleRow() + static_cast<std::size_t>(pane->visibleRows()) ==
               pane->rowCount();
    }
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
        ASSERT_FALSE(showsLastRow()) << way;
        if (way == std::string("scroll bar")) {
            pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        } else if (way == std::string("wheel")) {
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

TEST_F(FollowTest, ADragBelowThePaneWhileTextArrivesKeepsTheViewFollowing) {
    // After a quiet spell the pane takes in a chunk's rows at once; while text flows, a moment
    // later.
    for (const bool flowing : {false, true}) {
        pane->clear();
        flood(200);
        QTest::qWait(300);
        if (flowing)
            receive("line\n");
        const QRect view = pane->viewport()->rect();
        QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, view.center());
        std::string chunk;
        for (int i = 0; i < pane->visibleRows() + 5; ++i)
            chunk += "held " + std::to_string(i) + "\n";
        receive(chunk);
        const QPoint below(view.center().x(), view.bottom() + 2);
        QTest::mouseMove(pane->viewport(), below);
        QTest::mouseRelease(pane->viewport(), Qt::LeftButton, {}, below);
        QTest::qWait(300);
        flood(1);
        EXPECT_TRUE(showsLastRow()) << (flowing ? "flowing" : "quiet");
        EXPECT_EQ(pane->caretPosition(), pane->length()) << (flowing ? "flowing" : "quiet");
    }
}

// Chunks coming more often than the view's refresh take it along at the end of their batch;
// the view must go on following, and the scroll bar be painted only when it looks different.
TEST_F(FollowTest, AStreamFasterThanTheRefreshStaysFollowedAndRepaintsTheBarOnlyWhenItChanges) {
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } bar;
    pane->verticalScrollBar()->installEventFilter(&bar);
    const auto stream = [&](int chunks) {
        for (int i = 0; i < chunks; ++i) {
            std::string chunk;
            for (int line = 0; line < 20; ++line)
                chunk += "line " + std::to_string(m_next++) + "\n";
            receive(chunk);
            QTest::qWait(40);
        }
        QTest::qWait(300);
    };
    stream(20); // the slider at its least length, at the bottom
    ASSERT_TRUE(showsLastRow());
    const int paints = bar.paints;
    stream(15);
    EXPECT_TRUE(showsLastRow());
    EXPECT_EQ(bar.paints, paints) << "the bar looked the same throughout";

    pane->clear();
    receive("one line\n");
    QTest::qWait(300);
    EXPECT_GT(bar.paints, paints) << "the slider grew back to the whole groove";
}

TEST_F(FollowTest, APaneEmptiedAtItsBoundShowsTheNewText) {
    flood(300);
    pane->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    pane->clear();
    flood(100);
    EXPECT_TRUE(showsLastRow());
    EXPECT_EQ(pane->caretPosition(), pane->length());
}

} // namespace
