// The file tests' fixture: a private folder, and files read and written byte for byte.
#pragma once

#include "core/exception.h"
#include "sys/textfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// Where a write can fail, with the text each of the three writes gives there.
struct WriteFailure {
    const char *what;
    std::string path;
    std::string capture; // WriteCaptureFile
    std::string log;     // CreateEmptyLog
    std::string flush;   // FlushAutoSaveLog
};

inline void expectFailureTexts(const std::vector<WriteFailure> &cases) {
    for (const WriteFailure &c : cases) {
        // Flushed first: the other two create the missing file.
        EXPECT_EQ(failureOf([&] { FlushAutoSaveLog(c.path, std::nullopt, "text"); }), c.flush)
            << c.what;
        EXPECT_EQ(failureOf([&] { WriteCaptureFile(c.path, "text"); }), c.capture) << c.what;
        EXPECT_EQ(failureOf([&] { static_cast<void>(CreateEmptyLog(c.path)); }), c.log) << c.what;
    }
}

class TextFileTest : public testing::Test {
protected:
    TempDir dir;
    [[nodiscard]] std::string at(const std::string &name) const {
        return (dir.path() / name).string();
    }
};
