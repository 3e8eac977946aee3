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
