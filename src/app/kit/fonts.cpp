// The fonts of the windows' design, with the stand-ins used where they are not installed.
#include "app/kit/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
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

namespace {
// The first installed fixed-width family; "@" names are the vertical faces of CJK fonts.
QString anyFixedPitchFamily() {
    for (const QString &family : QFontDatabase::families())
        if (!family.startsWith(u'@') && QFontDatabase::isFixedPitch(family))
            return family;
    return {};
}
} // namespace

namespace {
// The sans-serif families of the systems Kestrum runs on, the Windows ones first.
const QStringList &sansFamilies() {
    static const QStringList families = {
        QStringLiteral("Tahoma"),      QStringLiteral("Segoe UI"),
        QStringLiteral("Arial"),       QStringLiteral("MS Sans Serif"),
        QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Noto Sans")};
    return families;
}
} // namespace

QFont WithInstalledSansFamily(QFont font) {
    const QString drawn = QFontInfo(font).family();
    if (drawn.compare(font.family(), Qt::CaseInsensitive) == 0 ||
        sansFamilies().contains(drawn, Qt::CaseInsensitive))
        return font;
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : sansFamilies()) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamilies({family});
            return font;
        }
    }
    return font;
}

QFont PaneFont() {
    QFont font;
    const QStringList families = {QString::fromUtf8("\u5B8B\u4F53"), QStringLiteral("SimSun"),
                                  QFontDatabase::systemFont(QFontDatabase::FixedFont).family()};
    font.setFamilies(families);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(14);
    // Where none of them is installed (Wine has no Courier New, Qt's fixed-width font on
    // Windows) Qt takes a proportional face, and the hex columns would not line up.
    const QFontInfo chosen(font);
    if (!chosen.fixedPitch() && !families.contains(chosen.family(), Qt::CaseInsensitive)) {
        if (const QString fixed = anyFixedPitchFamily(); !fixed.isEmpty())
            font.setFamilies({fixed});
    }
    return font;
}
