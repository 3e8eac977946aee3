// Received chunks on their way from the reader to the receiving thread, in read order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class RxQueue {
public:
    using Chunk = std::vector<std::uint8_t>;

    explicit RxQueue(std::size_t limit) : m_limit(limit) {}

    struct Pushed {
        // The receiver must be told that chunks wait: only on the step from "nothing
        // announced" to "announced", so a flood raises one notice, not thousands.
        bool notify;
        bool full; // the undelivered bytes reached the limit: waitForRoom before reading on
    };
    // Reader side.
    [[nodiscard]] Pushed push(Chunk chunk);
    // Reader side: blocks while the undelivered bytes are at the limit; false once stopped.
    [[nodiscard]] bool waitForRoom();

    void stop();  // wakes waitForRoom for good
    void reset(); // a new open: the reader may wait again; waiting chunks stay

    void setLimit(std::size_t bytes);

    // Receiver side: the oldest waiting chunk, or false when none waits. Taking the last one
    // keeps the notice armed until a call finds the queue empty, so a chunk pushed meanwhile
    // is either taken by the running drain or announced anew. Chunks move over in batches,
    // one lock per batch rather than per chunk; nested calls share the batch, so order holds.
    [[nodiscard]] bool pop(Chunk &chunk);

    // After a drain was cut short (a throwing handler): true when chunks still wait and a
    // fresh notice is needed, because nobody may drain again otherwise.
    [[nodiscard]] bool rearm();

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::deque<Chunk> m_chunks;
    std::size_t m_bytes = 0; // undelivered, the receiver's batch included
    // The receiver's side, touched by its thread only.
    std::deque<Chunk> m_batch;
    std::size_t m_delivered = 0; // bytes of the batch already delivered, not yet counted off
    std::size_t m_limit;
    bool m_announced = false;
    bool m_stopped = false;
};
