// Received bytes on their way from the reader to the receiving thread: the chunk in the making,
// then whole chunks in read order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class RxQueue {
public:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        std::vector<std::uint8_t> bytes;
        // The end of its gap, or the read that filled it: when the chunk came, however late
        // the receiver takes it.
        Clock::time_point endedAt;
    };

    static constexpr std::size_t kChunkMax = 2048;
    // A chunk ends after *more than* 30 ms without a byte.
    static constexpr Clock::duration kGap =
        std::chrono::milliseconds(30) + std::chrono::nanoseconds(1);

    explicit RxQueue(std::size_t limit) : m_limit(limit) {}

    struct Pushed {
        // The receiver must be told that chunks wait: only on the step from "nothing
        // announced" to "announced", so a flood raises one notice, not thousands.
        bool notify;
        bool full; // the undelivered bytes reached the limit: waitForRoom before reading on
    };
    // Reader side: bytes read at `at`. The chunk in the making ends first when its gap passed
    // before them; a chunk ends at each 2048 bytes.
    [[nodiscard]] Pushed add(const std::uint8_t *data, std::size_t count, Clock::time_point at);
    // Reader side: ends the chunk in the making, whatever its gap (reception ends).
    [[nodiscard]] Pushed endChunk();
    // Reader side: ends the chunk in the making if its gap has passed by `now`.
    [[nodiscard]] Pushed endQuietChunk(Clock::time_point now);
    // Reader side: when the reader must wake to end the chunk in the making by its gap; none
    // while no chunk is in the making or while the receiver's gap alarm does it.
    [[nodiscard]] std::optional<Clock::time_point> gapToWakeFor();
    // Reader side: blocks while the undelivered bytes are at the limit; false once stopped.
    [[nodiscard]] bool waitForRoom();

    // An alarm the receiving thread watches: armed for a little after the gap of the chunk in
    // the making, so that the receiver, not the reader, wakes to end it. Runs under the
    // queue's lock, so arming calls never overtake each other. While chunks keep ending by
    // their gap, they are handed over at most once per `batch`: after a take that found such a
    // chunk, neither the alarm nor a notice calls the receiver for the next ones until `batch`
    // has passed. Chunks that end at 2048 bytes are announced as ever, and a take of those alone
    // holds nothing back. Set before the reader starts.
    void setGapAlarm(std::function<void(Clock::time_point)> arm, Clock::duration batch);

    void stop();  // wakes waitForRoom for good
    void reset(); // a new open: the reader may wait again; waiting chunks stay

    void setLimit(std::size_t bytes);

    // Receiver side: the oldest waiting chunk, or false when none waits. The chunk in the
    // making is ended here once its gap has passed. Taking the last one keeps the notice
    // armed until a call finds the queue empty, so a chunk pushed meanwhile is either taken by
    // the running drain or announced anew. Chunks move over in batches, one lock per batch
    // rather than per chunk; nested calls share the batch, so order holds. The bytes `chunk`
    // held before go back to the reader for a later chunk.
    [[nodiscard]] bool pop(Chunk &chunk);

    // After a drain was cut short (a throwing handler): true when chunks still wait and a
    // fresh notice is needed, because nobody may drain again otherwise.
    [[nodiscard]] bool rearm();

private:
    // Alarms come this much after the gap's end, so that the reads of one burst share one.
    static constexpr Clock::duration kAlarmSlack = std::chrono::milliseconds(2);
    // Chunks' buffers kept for reuse: about a flood's batch. The receiver handing back the
    // reader's buffers, rather than freeing them, keeps the two threads off one malloc arena's
    // lock, which stalled the reader hundreds of times a second.
    static constexpr std::size_t kSpareMax = 256;
    using Bytes = std::vector<std::uint8_t>;

    // Under the lock.
    void endOpenChunk(Clock::time_point endedAt, bool byGap);
    bool endQuietOpenChunk(Clock::time_point now); // true when its gap had passed by `now`
    [[nodiscard]] Pushed pushed();
    void armAlarm();

    std::mutex m_mutex;
    std::condition_variable m_room;
    Bytes m_open; // the chunk in the making
    Clock::time_point m_lastByte;
    std::vector<Chunk> m_chunks;
    std::vector<Bytes> m_spare; // the receiver's given back, for the reader's next chunks
    std::size_t m_bytes = 0;    // undelivered in whole chunks, the receiver's batch included
    std::function<void(Clock::time_point)> m_armAlarm;
    std::optional<Clock::time_point> m_alarmDue;
    Clock::duration m_batchInterval{};
    Clock::time_point m_holdUntil; // gap-ended chunks wait for this while a stream flows
    bool m_gapEndedTaken = false;  // among the chunks the next take finds
    // The receiver's side, touched by its thread only.
    std::vector<Chunk> m_taken;
    std::size_t m_next = 0;      // in m_taken
    std::vector<Bytes> m_used;   // delivered since the batch was taken
    std::size_t m_delivered = 0; // bytes of the batch already delivered, not yet counted off
    std::size_t m_limit;
    bool m_announced = false;
    bool m_ended = false; // a chunk ended since the last Pushed was made
    bool m_stopped = false;
};
