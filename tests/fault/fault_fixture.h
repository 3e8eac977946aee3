// The main window under faults: streams of known bytes, logs read block by block, memory figures.
#pragma once

#include "fixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deterministic bytes of every value; the writer and the checker each run their own copy,
// and however either splits its calls, both see the same stream.
class ByteStream {
public:
    explicit ByteStream(std::uint64_t seed) : m_state(seed) {}
    [[nodiscard]] std::string next(std::size_t count);

private:
    std::uint64_t m_state;
    std::uint64_t m_word = 0;
    int m_left = 0;
};

// What an auto-save log received since the last read, with the CR LF that closes every block
// taken off. Only for panes without line breaks of their own, where every CR LF ends a block.
class LogTail {
public:
    explicit LogTail(std::string path) : m_path(std::move(path)) {}
    [[nodiscard]] std::string readNew();
    [[nodiscard]] const std::vector<std::size_t> &blockSizes() const { return m_blocks; }

private:
    std::string m_path;
    std::uint64_t m_offset = 0;
    std::size_t m_current = 0; // characters of the block still open
    bool m_pendingCr = false;
    std::vector<std::size_t> m_blocks;
};

// Resident memory of this process, from /proc/self/statm.
[[nodiscard]] std::size_t residentBytes();

class FaultTest : public AutoSaveTest {
protected:
    // Puts any device path into the port list and selects it.
    void selectPort(const std::string &name);
    // The same, then presses Open, which must succeed.
    void openOnName(const std::string &name);
    // Runs the event loop until the pane holds text, or fails after timeoutMs.
    [[nodiscard]] bool waitForPane(const std::string &text, int timeoutMs = 10000);
    // Sets the log's path as the answer and checks AutoSave.
    void chooseLogAt(const std::string &path);
};
