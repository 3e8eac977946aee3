// The locale's encoding on POSIX systems, from the C library's locale of the environment.
#include "localetext_platform.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

#include <string_view>

PaneEncoding readLocaleEncoding() {
    // Qt switches the process's own character type to UTF-8 at start-up, so the user's choice is
    // read from the environment afresh. The C locale and multi-byte encodings other than UTF-8
    // are taken as UTF-8, as Qt takes them.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!user)
        return PaneEncoding::utf8();
    const std::string_view codeset = nl_langinfo_l(CODESET, user);
    const locale_t previous = uselocale(user);
    PaneEncoding encoding = PaneEncoding::utf8();
    if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968" && MB_CUR_MAX == 1) {
        std::array<char32_t, 256> codes{};
        for (std::size_t byte = 0; byte < codes.size(); ++byte) {
            const char in = static_cast<char>(byte);
            wchar_t out = 0;
            std::mbstate_t state{};
            const std::size_t taken = std::mbrtowc(&out, &in, 1, &state);
            codes[byte] = taken <= 1 ? static_cast<char32_t>(out) : kNotAChar;
        }
        encoding = PaneEncoding::singleByte(codes);
    }
    uselocale(previous);
    freelocale(user);
    return encoding;
}
