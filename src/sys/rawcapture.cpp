// Raw capture: the buffers, their writes in pairs, and what a failure leaves behind.
#include "sys/rawcapture.h"

#include "core/exception.h"
#include "core/rawtiming.h"

RawCapture::~RawCapture() {
    stop();
}

void RawCapture::start(const std::string &path) {
    stop();
    m_failure.clear();
    m_bytes = m_chunks = m_written = 0;
    const std::string timingPath = TimingPathFor(path);
    std::string failedPath = path;
    FileResult failed = m_data.open(path);
    if (!failed) {
        failedPath = timingPath;
        failed = m_timing.open(timingPath);
        if (!failed)
            failed = m_timing.write(kTimingHeader);
    }
    if (failed) {
        static_cast<void>(m_data.close());
        static_cast<void>(m_timing.close());
        throw Exception("Cannot create file \"" + failedPath + "\". " + failed->reason);
    }
    m_path = path;
}

void RawCapture::record(std::string_view chunk, std::int64_t utcMs) {
    if (!recording() || chunk.empty())
        return;
    m_timingBuffer += TimingLine({utcMs, m_bytes, chunk.size()});
    m_dataBuffer += chunk;
    m_bytes += chunk.size();
    ++m_chunks;
    if (m_dataBuffer.size() >= kBufferBytes)
        flush();
}

void RawCapture::flush() {
    if (!recording() || m_dataBuffer.empty())
        return;
    // The bytes first: a timing line never points past what the capture holds.
    if (const FileResult failed = m_data.write(m_dataBuffer)) {
        fail(m_path, *failed);
        return;
    }
    if (const FileResult failed = m_timing.write(m_timingBuffer)) {
        static_cast<void>(m_data.cutTo(m_written)); // the timing's error is the one to report
        fail(TimingPathFor(m_path), *failed);
        return;
    }
    m_written = m_bytes;
    m_dataBuffer.clear();
    m_timingBuffer.clear();
}

void RawCapture::stop() {
    flush();
    if (!recording())
        return;
    const FileResult data = m_data.close();
    const FileResult timing = m_timing.close();
    if (data || timing)
        fail(data ? m_path : TimingPathFor(m_path), data ? *data : *timing);
}

void RawCapture::fail(const std::string &file, const FileError &error) {
    // Both files keep the chunks written whole before: what was recorded stays replayable.
    static_cast<void>(m_data.close());
    static_cast<void>(m_timing.close());
    m_dataBuffer.clear();
    m_timingBuffer.clear();
    m_failure = "Recording stopped: writing \"" + file + "\" failed: " + error.reason + ". " +
                std::to_string(m_written) + " bytes were kept in \"" + m_path + "\".";
}
