// F3 and the position view beside the main window, fed by the same received bytes.
#include "app/mainwindow/tcombobox.h"
#include "app/pane/rxpane.h"
#include "app/position/positionview.h"
#include "fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Checks that F3 opens a position window showing what the port has delivered so far, even while
// that window was closed. Bytes go in through a pseudo-terminal, and the test waits until the
// receive pane holds them before it presses the key. pressF3() sends the key to a chosen control,
// and shownView() looks for the result among the application's top-level windows.
const std::string kReport =
    "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B\r\n"
    "$GPRMC,092725.00,A,4717.11399,N,00833.91590,E,0.004,77.52,091202,,,A*54\r\n";

// Hidden views are skipped, so nullptr means that none is visible, not that none exists.
PositionView *shownView() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *view = qobject_cast<PositionView *>(w); view && view->isVisible())
            return view;
    return nullptr;
}

void pressF3(QWidget *focused) {
    focused->activateWindow();
    // Focus takes effect only in an active window. A failed assertion here leaves just this
    // helper, and the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(focused->window()));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_F3);
}

TEST_F(MainWindowTest, F3OpensThePositionViewOnWhatArrivedWhileItWasClosed) {
    start();
    PseudoTerminal pty;
    openOn(pty);
    pty.send(kReport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text().size() >= kReport.size(); }));
    ASSERT_EQ(shownView(), nullptr);

    pressF3(form->WINTx);
    PositionView *view = shownView();
    ASSERT_NE(view, nullptr);
    // Degrees and minutes become decimal degrees: 4717.11399 is 47 + 17.11399 / 60 = 47.285233.
    EXPECT_EQ(view->LatitudeValue->text(), QStringLiteral("47.285233° N"));
    EXPECT_EQ(view->LongitudeValue->text(), QStringLiteral("8.565265° E"));
    // The date comes from the RMC sentence alone: 091202 is day, month, year.
    EXPECT_EQ(view->UtcValue->text(), QStringLiteral("2002-12-09 09:27:25.00 UTC"));
    EXPECT_TRUE(
        view->StatusLine->text().startsWith(QStringLiteral("3D fix, 8 of 0 satellites used")))
        << view->StatusLine->text().toStdString();
    // The receive pane shows the same bytes as ever.
    EXPECT_EQ(form->WINRx->text(), kReport);

    // Closed and opened again by F3: the same window, brought up to date.
    view->close();
    pty.send("$GPGGA,092726.00,4717.11399,S,00833.91590,W,1,08,1.01,499.6,M,48.0,M,,*57\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WINRx->text().size() > kReport.size(); }));
    pressF3(form->BT_TX);
    // The pointer from before the close is used again, so closing must hide the view and not
    // delete it.
    EXPECT_EQ(shownView(), view);
    EXPECT_EQ(view->LatitudeValue->text(), QStringLiteral("47.285233° S"));
}

TEST_F(MainWindowTest, F3WorksFromEveryKindOfControl) {
    start();
    const std::vector<QWidget *> controls = {form->WINRx,  form->WINTx,    form->IN_TX_TM,
                                             form->SelCOM, form->SelRxHEX, form->BT_TX};
    for (QWidget *control : controls) {
        // A view left open by the previous control would satisfy the check without the key
        // working.
        if (PositionView *open = shownView())
            open->close();
        pressF3(control);
        EXPECT_NE(shownView(), nullptr) << control->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, F3DoesNothingWhileAModalBoxIsUp) {
    start();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestrum"), QStringLiteral("Boom"),
                    QMessageBox::Ok, form.get());
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Sent directly, because pressF3() would first wait for the main window to become active,
    // which the modal box prevents.
    QTest::keyClick(form->WINTx, Qt::Key_F3);
    EXPECT_EQ(shownView(), nullptr);
    box.close();
    pressF3(form->WINTx);
    EXPECT_NE(shownView(), nullptr);
}

} // namespace
