// Converting between Qt's text and the bytes of the user's locale encoding.
#include "app/kit/localetext.h"
#include "app/kit/localetext_platform.h"

#include <QList>

#include <algorithm>

// Converts both ways between Qt's UTF-16 and the locale's bytes: encoding passes the whole text on
// as code points, decoding walks the bytes one character at a time. Both use by default the
// encoding kept here, so a later change of locale goes unseen.
const PaneEncoding &localeEncoding() {
    static const PaneEncoding encoding = readLocaleEncoding();
    return encoding;
}

std::string toLocaleBytes(QStringView text, const PaneEncoding &encoding) {
    // toUcs4 already turns a lone surrogate into a replacement character.
    const QList<uint> codes = text.toUcs4();
    return encoding.encode(std::u32string(reinterpret_cast<const char32_t *>(codes.data()),
                                          static_cast<std::size_t>(codes.size())));
}

QString fromLocaleBytes(std::string_view bytes, const PaneEncoding &encoding) {
    // Pure ASCII is the same in UTF-8 and Latin-1, so it skips the walk; another encoding may read
    // these bytes differently.
    if (encoding.isUtf8() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t pos = 0; pos < bytes.size();) {
        const PaneChar c = encoding.at(bytes, pos);
        appendCharacter(text, c.code == kNotAChar ? char32_t(QChar::ReplacementCharacter) : c.code);
        pos += c.size;
    }
    return text;
}

// U+1F600 goes in as the two units D83D DE00, U+00E9 as one.
void appendCharacter(QString &out, char32_t code) {
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(static_cast<char16_t>(code));
    }
}
