// A private temporary directory per test, removed with everything in it.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

class TempDir {
public:
    TempDir() {
        namespace fs = std::filesystem;
        std::random_device random;
        // create_directory is false for a name that exists, so the folder is ours alone.
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("kestrum-test-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                fs::permissions(candidate, fs::perms::owner_all);
                m_path = candidate;
            }
        }
        if (m_path.empty())
            throw std::runtime_error("no private temporary folder");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    [[nodiscard]] const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
