// The entry of every widget test program: one offscreen application whose home folder and
// settings live in a folder of this process only.
#include "app/kit/notices.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A notice the previous test posted would hold back the same notice of this one as a repeat.
class FreshNotices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { Notices::hub().clear(); }
};
} // namespace

int main(int argc, char **argv) {
    // Test discovery runs the program without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    // Nothing may reach the user's own settings or files, whatever reads them.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       home.path() + QStringLiteral("/settings"));
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshNotices);
    return RUN_ALL_TESTS();
}
