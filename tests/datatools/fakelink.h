// A transmit link that records what the windows send, with the port's answers set by the test.
#pragma once

#include "app/kit/txlink.h"

#include <string>
#include <vector>

struct FakeLink {
    std::vector<std::string> sent;
    bool open = true;
    std::size_t roomLeft = 1 << 20;

    [[nodiscard]] TxLink link() {
        return {[this](std::string_view bytes) {
                    if (!open || bytes.size() > roomLeft)
                        return false;
                    sent.emplace_back(bytes);
                    return true;
                },
                [this] { return open; }, [this] { return open ? roomLeft : 0; },
                [] { return std::uint64_t{0}; }, [] { return std::uint32_t{115200}; }};
    }
};
