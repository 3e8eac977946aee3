// The open port's private state, shared by the port object and its reader and writer.
#pragma once

#include "port/comm.h"
#include "port/commdevice.h"
#include "port/rxqueue.h"
#include "port/txqueue.h"

#include <atomic>
#include <thread>

struct CommPort {
    std::string name = "COM2";
    LineSettings line;
    bool dtr = true;
    bool rts = true;
    bool inBreak = false; // cleared before the device is released
    bool open = false;

    // Open and close change these; the threads use them while the port is open.
    CommDevice device;
    std::atomic<bool> stopping{false};

    std::atomic<std::uint64_t> written{0};  // bytes the device took, over every open
    std::atomic<std::uint64_t> received{0}; // bytes taken from the device, over every open

    RxQueue rx{TComm::kReceiveQueueLimit};
    RxQueue::Clock::time_point chunkEndedAt; // of the chunk being delivered
    TxQueue tx{TComm::kWriteQueueLimit};
    std::thread reader;
    std::thread writer;
};

// The reader's life: the driver's bytes into the queue, which ends each chunk at 2048 bytes or
// a gap of more than 30 ms; onWaiting runs on this thread when chunks start waiting. Returns when
// stopped or when the device is gone, and then runs onGone after the last chunk's notice.
void ReadLoop(CommPort &port, const std::function<void()> &onWaiting,
              const std::function<void()> &onGone);

// The writer's life: each queued block whole, in order; returns when stopped or after a
// failed write, which ends transmission until the next open.
void WriteLoop(CommPort &port);
