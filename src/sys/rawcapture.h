// A raw capture: every received byte as it came into one file, and a timing line per chunk
// into the file beside it, buffered so that a flood costs a few large writes.
#pragma once

#include "sys/textfile_platform.h"

#include <cstdint>
#include <string>
#include <string_view>

class RawCapture {
public:
    // What is buffered is written once it passes this, or at flush.
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

    RawCapture() = default;
    ~RawCapture(); // what is buffered is written and both files closed

    // Creates or empties the capture and its timing file (TimingPathFor); throws the capture
    // files' "Cannot create file" error, with nothing left recording.
    void start(const std::string &path);
    // Takes the chunk while recording; after a failed write it takes nothing more.
    void record(std::string_view chunk, std::int64_t utcMs);
    void flush();
    // Writes what is buffered and closes both files.
    void stop();

    [[nodiscard]] bool recording() const { return m_data.isOpen(); }
    [[nodiscard]] const std::string &path() const { return m_path; }
    [[nodiscard]] std::uint64_t bytes() const { return m_bytes; }   // taken so far
    [[nodiscard]] std::uint64_t chunks() const { return m_chunks; } // taken so far
    // Why the recording stopped by itself; empty while it runs or after stop. Cleared by start.
    [[nodiscard]] const std::string &failure() const { return m_failure; }

private:
    void fail(const std::string &file, const FileError &error);

    RecordFile m_data;
    RecordFile m_timing;
    std::string m_path;
    std::string m_dataBuffer;
    std::string m_timingBuffer;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_chunks = 0;
    std::uint64_t m_written = 0; // bytes of whole chunks in both files
    std::string m_failure;
};
