// The file tests' fixture: a private folder, and files read and written byte for byte.
#pragma once

#include "core/exception.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

inline std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const fs::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The message of what the call throws, or "" when it throws nothing.
inline std::string failureOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.what();
    }
    return {};
}

class TextFileTest : public testing::Test {
protected:
    TempDir dir;
    [[nodiscard]] std::string at(const std::string &name) const {
        return (dir.path() / name).string();
    }
};
