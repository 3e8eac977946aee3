// The locale's encoding on Windows: the ANSI code page, single-byte or double-byte.
#include "app/kit/localetext_platform.h"

#include <windows.h>

namespace {

// The flag makes an invalid sequence fail rather than yield a substitute. With room for a single
// unit, a character that needs a surrogate pair fails too and counts as none.
char32_t decoded(UINT page, const char *bytes, int size) {
    wchar_t out = 0;
    const int made = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes, size, &out, 1);
    return made == 1 ? static_cast<char32_t>(out) : kNotAChar;
}

} // namespace

PaneEncoding readLocaleEncoding() {
    const UINT page = GetACP();
    CPINFO info{};
    if (page == CP_UTF8 || !GetCPInfo(page, &info) || info.MaxCharSize > 2)
        return PaneEncoding::utf8();
    std::array<char32_t, 256> singles{};
    std::vector<char32_t> pairs;
    for (std::size_t byte = 0; byte < singles.size(); ++byte) {
        const char single = static_cast<char>(byte);
        if (!IsDBCSLeadByteEx(page, static_cast<BYTE>(byte))) {
            singles[byte] = decoded(page, &single, 1);
            continue;
        }
        singles[byte] = kLeadByte;
        // Allocates at the first lead byte; later calls find the size right and keep the rows
        // already filled. The pair 0x81 0x40 lands at 129 * 256 + 64 = 33088.
        pairs.resize(256 * 256, kNotAChar);
        for (std::size_t trail = 0; trail < 256; ++trail) {
            const char pair[2] = {single, static_cast<char>(trail)};
            pairs[byte * 256 + trail] = decoded(page, pair, 2);
        }
    }
    // A page of single bytes leaves the pair table empty, so it is not passed on.
    return info.MaxCharSize == 2 ? PaneEncoding::doubleByte(singles, std::move(pairs))
                                 : PaneEncoding::singleByte(singles);
}
