// The fonts of the windows' design, with the stand-ins used where they are not installed.
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

QFont DesignFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont PaneFont() {
    QFont font;
    font.setFamilies({QString::fromUtf8("\u5B8B\u4F53"), QStringLiteral("SimSun"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(14);
    return font;
}
