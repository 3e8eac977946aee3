// The error box's full stop and the guard around every handler.
#include "app/kit/errorbox.h"
#include "core/exception.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// Checks how failures become messages: WithFullStop() finishes the text, and Guarded() turns
// whatever a handler throws into one call of the presenter, which GuardTest replaces with a list.
// While a FailureCapture exists, the failure goes to it instead, to be thrown again by its owner.
TEST(ErrorBox, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    // The slash comes directly after the full stop in character order and gets one; '!', ')' and
    // the space come before it.
    const std::pair<QString, QString> cases[] = {
        {"File not found", "File not found."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(COM3)", "(COM3)"},
        {"File handle is not a comm handle ", "File handle is not a comm handle "},
        {"a/", "a/."},
        {"", ""}};
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(WithFullStop(message), shown) << message.toStdString();
}

class GuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorPresenter([this](const QString &m) { shown << m; });
    }
    // The presenter holds this fixture's pointer, so it must go first.
    void TearDown() override { SetErrorPresenter({}); }
    QStringList shown;
};

TEST_F(GuardTest, AFailureEndsTheHandlerAndIsShownOnce) {
    bool after = false;
    Guarded([&] {
        throw Exception("Error opening serial port");
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(shown, QStringList{"Error opening serial port."});
    // Not an Exception, yet still shown.
    Guarded([] { throw 42; });
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(GuardTest, ACaptureHandsTheFailureToTheCodeThatTriggeredTheHandler) {
    FailureCapture capture;
    Guarded([] { throw Exception("Failed to set data for 'Clock'"); });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_THROW(capture.rethrowIfFailed(), Exception);
}

} // namespace
