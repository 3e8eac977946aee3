// A shown pane of a known size and font, for the widget tests.
#pragma once

#include "rxpane.h"

#include <QFontDatabase>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class PaneTest : public testing::Test {
protected:
    void SetUp() override {
        pane = std::make_unique<RxPane>();
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(14);
        pane->setFont(font);
        pane->resize(665, 273);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->activateWindow();
        pane->setFocus();
    }

    void type(const char *keys) { QTest::keyClicks(pane.get(), QString::fromLatin1(keys)); }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(pane.get(), key, mods);
    }

    std::unique_ptr<RxPane> pane;
};
