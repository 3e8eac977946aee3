// The received count: its caption is current at once, its drawing follows soon after.
#include "app/mainwindow/countlabel.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(CountLabelTest, CaptionIsCurrentAtOnceAndTheLabelIsDrawnAgainSoonAfter) {
    CountLabel label;
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    for (int n = 1; n <= 50; ++n)
        label.setCount(QString::number(n));
    EXPECT_EQ(label.text(), "50");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label.updatesEnabled(); }, 2000))
        << "a deferred drawing never came";
}

// Counts coming at the drawing's own pace: after a drawing by its timer, the next count is drawn
// at once rather than by a timer again, just before the next count.
TEST(CountLabelTest, AfterADrawingByItsTimerTheNextCaptionIsDrawnAtOnce) {
    CountLabel label;
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    label.setCount("1");
    label.setCount("2");
    ASSERT_FALSE(label.updatesEnabled()) << "drawn at once, not left to its timer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.updatesEnabled(); }, 2000));
    label.setCount("3");
    EXPECT_TRUE(label.updatesEnabled()) << "left to a timer again";
    EXPECT_EQ(label.text(), "3");
}
