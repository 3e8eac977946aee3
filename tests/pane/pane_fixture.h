// A shown pane of a known size and font, for the widget tests.
#pragma once

#include "app/pane/rxpane.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class PaneTest : public testing::Test {
protected:
    void SetUp() override {
        pane = std::make_unique<RxPane>();
        pane->setEncoding(PaneEncoding::utf8()); // whatever the machine's locale
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(14);
        pane->setFont(font);
        pane->resize(665, 273);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->activateWindow();
        pane->setFocus();
    }

    void type(const char *keys) { QTest::keyClicks(pane.get(), QString::fromUtf8(keys)); }
    // Text that arrives as one key press, as a keyboard layout or a compose key gives it.
    void typeAtOnce(const char *utf8) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(pane.get(), &typed);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(pane.get(), key, mods);
    }

    std::unique_ptr<RxPane> pane;
};
