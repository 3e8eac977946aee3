// The locale's encoding on POSIX systems, from the C library's locale of the environment.
#include "app/kit/localetext_platform.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace {

constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

// The character of bytes as the current thread's locale reads them: its code, kLeadByte when
// they are only the start of one, kNotAChar when they are none.
char32_t decoded(const char *bytes, std::size_t size) {
    wchar_t out = 0;
    std::mbstate_t state{};
    const std::size_t taken = std::mbrtowc(&out, bytes, size, &state);
    if (taken == kIncomplete)
        return kLeadByte;
    return taken <= size ? static_cast<char32_t>(out) : kNotAChar;
}

// Under the current thread's locale, whose characters take one byte or two.
PaneEncoding tableEncoding(bool pairs) {
    std::array<char32_t, 256> singles{};
    std::vector<char32_t> paired;
    for (std::size_t byte = 0; byte < singles.size(); ++byte) {
        const char single = static_cast<char>(byte);
        singles[byte] = decoded(&single, 1);
        if (singles[byte] != kLeadByte)
            continue;
        if (!pairs) {
            singles[byte] = kNotAChar;
            continue;
        }
        paired.resize(256 * 256, kNotAChar);
        for (std::size_t trail = 0; trail < 256; ++trail) {
            const char pair[2] = {single, static_cast<char>(trail)};
            const char32_t code = decoded(pair, 2);
            paired[byte * 256 + trail] = code == kLeadByte ? kNotAChar : code;
        }
    }
    return pairs ? PaneEncoding::doubleByte(singles, std::move(paired))
                 : PaneEncoding::singleByte(singles);
}

} // namespace

PaneEncoding readLocaleEncoding() {
    // Qt switches the process's own character type to UTF-8 at start-up, so the user's choice is
    // read from the environment afresh. The C locale, and encodings whose characters take more
    // than two bytes (EUC-JP, GB18030), are taken as UTF-8, as Qt takes them.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!user)
        return PaneEncoding::utf8();
    const std::string_view codeset = nl_langinfo_l(CODESET, user);
    const locale_t previous = uselocale(user);
    PaneEncoding encoding = PaneEncoding::utf8();
    if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968" && MB_CUR_MAX <= 2)
        encoding = tableEncoding(MB_CUR_MAX == 2);
    uselocale(previous);
    freelocale(user);
    return encoding;
}
