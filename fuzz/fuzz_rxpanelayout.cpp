// RxPaneLayout over any bytes, in UTF-8 or a double-byte code page: rows start at caret stops,
// stepping right and left meets the same stops, a hit lands on a stop, and appending in two pieces
// or a byte at a time gives the rows of one.
#include "check.h"
#include "core/rxpanelayout.h"

#include <algorithm>
#include <vector>

namespace {

// A Shift_JIS-like code page whose second bytes include the ASCII range, as the real ones do.
PaneEncoding doubleByte() {
    std::array<char32_t, 256> singles{};
    std::vector<char32_t> pairs(256 * 256, kNotAChar);
    for (std::size_t b = 0; b < 256; ++b) {
        singles[b] = b < 0x80 ? static_cast<char32_t>(b) : kNotAChar;
        if (b >= 0x81 && b <= 0x9F) {
            singles[b] = kLeadByte;
            for (std::size_t trail = 0x40; trail < 0xFD; ++trail)
                pairs[b * 256 + trail] = static_cast<char32_t>(0x4E00 + b * 256 + trail);
        }
    }
    return PaneEncoding::doubleByte(singles, pairs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    if (size < 2)
        return 0;
    const int columns = 1 + data[0] % 16;
    static const PaneEncoding kUtf8 = PaneEncoding::utf8();
    static const PaneEncoding kDoubleByte = doubleByte();
    const PaneEncoding &encoding = data[0] & 0x80 ? kDoubleByte : kUtf8;
    const std::size_t split = data[1] % (size - 1);
    const std::string_view text = AsText(data + 2, size - 2);

    const auto layout = [&] {
        RxPaneLayout l;
        l.setEncoding(encoding);
        l.setColumns(columns);
        return l;
    };
    const auto requireFreshRows = [&](const RxPaneLayout &built) {
        RxPaneLayout fresh = layout();
        fresh.assign(built.text());
        for (std::size_t row = 0; row < fresh.rowCount(); ++row)
            Require(row < built.rowCount() && built.rowStart(row) == fresh.rowStart(row),
                    "appends give the rows of a fresh wrap");
        Require(built.rowCount() == fresh.rowCount(), "appends give as many rows as a fresh wrap");
    };
    RxPaneLayout whole = layout();
    whole.assign(text);
    RxPaneLayout pieces = layout();
    pieces.append(text.substr(0, split));
    pieces.append(text.substr(split));
    requireFreshRows(pieces);
    // Chunks of one byte come at low speeds, and cut a character more than once.
    RxPaneLayout bytes = layout();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes.append(text.substr(i, 1));
    requireFreshRows(bytes);

    const std::size_t length = whole.text().size();
    std::vector<std::size_t> stops{0};
    while (stops.back() < length) {
        const std::size_t next = whole.nextStop(stops.back());
        Require(next > stops.back(), "stepping right moves");
        stops.push_back(next);
    }
    for (std::size_t i = stops.size() - 1; i > 0; --i)
        Require(whole.previousStop(stops[i]) == stops[i - 1], "stepping left meets the same stops");
    for (std::size_t pos = 0; pos <= length; ++pos)
        Require(whole.stopAtOrBefore(pos) <= pos, "a snap never moves right");
    for (std::size_t row = 0; row < whole.rowCount(); ++row) {
        // One space may hang over the edge, and a character wider than a row has one of its own.
        const std::size_t start = whole.rowStart(row);
        const std::size_t first = std::min(whole.nextStop(start), whole.rowEnd(row));
        Require(whole.columnOf(row, whole.rowEnd(row)) <= columns + 1 ||
                    whole.columnOf(row, first) > columns,
                "a row fits its columns");
        const std::size_t hit = whole.positionAtColumn(row, data[0] / 8.0);
        Require(whole.stopAtOrBefore(hit) == hit, "a hit lands on a stop");
    }
    return 0;
}
