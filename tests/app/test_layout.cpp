// The window's layout: the resize rule, the speed list's width, the tab order.
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
class LayoutTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        start();
    }
    void resizeOuter(int width, int height) {
        const QSize frame = form->LayoutOuterSize() - form->size();
        form->resize(width - frame.width(), height - frame.height());
        QTest::qWait(10);
        ASSERT_EQ(form->LayoutOuterSize(), QSize(width, height));
    }
};

TEST_F(LayoutTest, ResizeFitsPanesAndButtonsToAnOuterSizeOf800By500) {
    resizeOuter(800, 500);
    EXPECT_EQ(form->WINTx->geometry(), QRect(3, 340, 785, 89));
    EXPECT_EQ(form->WINRx->geometry(), QRect(80, 8, 707, 325));
    EXPECT_EQ(form->BT_Save->pos(), QPoint(641, 309));
    EXPECT_EQ(form->BT_CLR_RX->pos(), QPoint(710, 309));
    EXPECT_EQ(form->L_TX->pos(), QPoint(8, 310));
    EXPECT_EQ(form->BT_CLR_TX->pos(), QPoint(719, 438));
    for (QWidget *w : std::initializer_list<QWidget *>{form->L_ATX, form->L_TX_MS, form->SelTxHEX,
                                                       form->BT_TX, form->Edit1})
        EXPECT_EQ(w->y(), 438) << w->objectName().toStdString();
    EXPECT_EQ(form->IN_TX_TM->y(), 440);
    // Untouched by the rule.
    EXPECT_EQ(form->SelCOM->geometry(), QRect(3, 12, 73, 21));
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(3, 70, 73, 33));
    EXPECT_EQ(form->BT_TX->x(), 264);

    resizeOuter(1200, 700); // and back again: the same positions
    resizeOuter(800, 500);
    EXPECT_EQ(form->WINRx->geometry(), QRect(80, 8, 707, 325));
}

// Whatever frame the desktop draws (none without a window manager, a thin one offscreen), the
// designed client area gives the designed layout: the count clear of "TxData ::" and the bottom
// row at the window's foot.
TEST_F(LayoutTest, TheDesignedClientAreaGivesTheDesignedLayoutUnderAnyFrame) {
    form->resize(749, 421);
    QTest::qWait(10);
    EXPECT_EQ(form->L_TX->y(), 264);
    EXPECT_GT(form->L_TX->y(), form->RxByteCnt->geometry().bottom());
    EXPECT_EQ(form->BT_CLR_TX->y(), 392);
    EXPECT_EQ(form->BT_CLR_TX->geometry().bottom(), 419); // the design's one spare row below
    EXPECT_EQ(form->WINTx->geometry().bottom(), 382);
    EXPECT_LT(form->WINTx->geometry().bottom(), form->BT_TX->y());
}

// The count overlaps the pane's frame by a column: a stream's counts, drawn now at once and now
// deferred, must repaint the count alone, never the pane over it.
TEST_F(LayoutTest, AStreamOfCountsRepaintsTheCountButNotThePaneItOverlaps) {
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } pane, count;
    QTest::qWait(300);
    form->WINRx->installEventFilter(&pane);
    form->RxByteCnt->installEventFilter(&count);
    for (int i = 0; i < 20; ++i) {
        receive("$GPRMC,090507.00,A\r\n");
        QTest::qWait(40);
    }
    QTest::qWait(300);
    EXPECT_EQ(form->RxByteCnt->text(), QString::number(20 * 20));
    EXPECT_GT(count.paints, 1);
    EXPECT_EQ(pane.paints, 0);
}

TEST_F(LayoutTest, TheSpeedListWidensWhileInUse) {
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->SelCOM->setFocus();
    QTest::keyClick(form->SelCOM, Qt::Key_Tab);
    ASSERT_TRUE(form->SelBPS->hasFocus());
    EXPECT_EQ(form->SelBPS->width(), 200);
    QTest::keyClick(form->SelBPS, Qt::Key_Tab); // left without opening: stays wide
    EXPECT_EQ(form->SelBPS->width(), 200);

    form->SelBPS->showPopup();
    EXPECT_EQ(form->SelBPS->width(), 200);
    form->SelBPS->hidePopup();
    EXPECT_EQ(form->SelBPS->width(), 73);
    form->SelBPS->hidePopup(); // not open: no close-up
    EXPECT_EQ(form->SelBPS->width(), 73);
}

TEST_F(LayoutTest, TabOrderFollowsTheDesign) {
    const std::vector<QWidget *> order = {
        form->BitBtn1,   form->WINRx,    form->WINTx,       form->SelCOM,     form->SelBPS,
        form->SelClock,  form->SelRxHEX, form->SelAutoSave, form->SelHEX2ASC, form->BT_Save,
        form->BT_CLR_RX, form->IN_TX_TM, form->SelTxHEX,    form->BT_TX,      form->Edit1,
        form->BT_CLR_TX, form->CheckBox1};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        while (next->focusProxy() || next->parentWidget() != form.get())
            next = next->nextInFocusChain(); // scroll bars and viewports of the panes
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
    EXPECT_TRUE(form->BitBtn2->isHidden());
    EXPECT_TRUE(form->BitBtn3->isHidden());
    EXPECT_EQ(form->WINRx->accessibleName(), "Received data");
}

} // namespace
