// The locale's encoding on Windows: the ANSI code page.
#include "localetext_platform.h"

#include <windows.h>

PaneEncoding readLocaleEncoding() {
    // The double-byte code pages of East Asia are taken as UTF-8 for now: their lead bytes are
    // not modelled yet.
    const UINT page = GetACP();
    CPINFO info{};
    if (page == CP_UTF8 || !GetCPInfo(page, &info) || info.MaxCharSize != 1)
        return PaneEncoding::utf8();
    std::array<char32_t, 256> codes{};
    for (std::size_t byte = 0; byte < codes.size(); ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out = 0;
        const int made = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &in, 1, &out, 1);
        codes[byte] = made == 1 ? static_cast<char32_t>(out) : kNotAChar;
    }
    return PaneEncoding::singleByte(codes);
}
