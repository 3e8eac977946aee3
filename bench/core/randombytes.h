// The input the core benchmarks share: 1 MiB of random bytes, the same on every run.
#pragma once

#include <cstddef>
#include <random>
#include <string>

inline constexpr std::size_t kBufferBytes = 1 << 20;

inline const std::string &randomBytes() {
    static const std::string bytes = [] {
        std::mt19937 rng(20240501);
        std::uniform_int_distribution<int> byte(0, 255);
        std::string b(kBufferBytes, '\0');
        for (char &c : b)
            c = static_cast<char>(byte(rng));
        return b;
    }();
    return bytes;
}
