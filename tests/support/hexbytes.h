// Test helper: byte strings written as spaced hex pairs, and back, for readable tables.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

// "40 40 00 08" -> the four bytes.
inline std::string hexBytes(std::string_view spaced) {
    std::istringstream in{std::string(spaced)};
    std::string bytes;
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// The four bytes -> "40 40 00 08", so a failing comparison shows readable bytes.
inline std::string spacedHex(std::string_view bytes) {
    std::string out;
    char cell[4];
    for (char c : bytes) {
        std::snprintf(cell, sizeof cell, "%02X", static_cast<unsigned char>(c));
        if (!out.empty())
            out += ' ';
        out += cell;
    }
    return out;
}
