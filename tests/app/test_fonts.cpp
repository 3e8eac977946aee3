// The application font's fallback: a family that is not drawn as named gives way to an
// installed sans-serif one.
#include "app/kit/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(FontsTest, AFamilyNotDrawnAsNamedGivesWayToAnInstalledSansFamily) {
    // As under Wine: a family that is not installed drawn in a serif stand-in.
    QFont missing(QStringLiteral("Kestrum No Such Family"));
    missing.setStyleHint(QFont::Serif);
    missing.setPixelSize(13);
    ASSERT_EQ(QFontInfo(missing).family(), QStringLiteral("DejaVu Serif"));
    const QFont replaced = WithInstalledSansFamily(missing);
    EXPECT_TRUE(QFontDatabase::families().contains(replaced.family()))
        << replaced.family().toStdString();
    EXPECT_EQ(QFontInfo(replaced).family(), replaced.family());
    EXPECT_EQ(replaced.pixelSize(), 13);

    // Drawn as named (the desktop's own font, a serif face the user set): it stays.
    for (const QFont &kept : {QApplication::font(), QFont(QStringLiteral("DejaVu Serif"))})
        EXPECT_EQ(WithInstalledSansFamily(kept), kept) << kept.family().toStdString();
}
