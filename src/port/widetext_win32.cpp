// Text between the program's 8-bit strings and the wide strings that Win32 takes.
#include "port/widetext_win32.h"

#include <climits>

// Each conversion calls Win32 twice: without a buffer for the length needed, then to fill a string
// of that size. Empty text returns early because the API rejects a zero length.
std::wstring WideText(std::string_view text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string NarrowText(std::wstring_view text, UINT codePage) {
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    // A failed conversion reports length 0 and so ends as an empty string. No terminating zero is
    // counted, since size was given explicitly.
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}
