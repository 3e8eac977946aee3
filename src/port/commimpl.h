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
    std::uint32_t baud = 9600;
    bool open = false;

    // Open and close change these; the threads use them while the port is open.
    CommDevice device;
    std::atomic<bool> stopping{false};

    std::atomic<std::uint64_t> written{0}; // bytes the device took, over every open

    RxQueue rx{TComm::kReceiveQueueLimit};
    TxQueue tx{TComm::kWriteQueueLimit};
    std::thread reader;
    std::thread writer;
};

// The reader's life: chunks of 1 to 2048 bytes, each ended by the size or a gap of more than
// 30 ms; onWaiting runs on this thread when chunks start waiting. Returns when stopped or
// when the device is gone.
void ReadLoop(CommPort &port, const std::function<void()> &onWaiting);

// The writer's life: each queued block whole, in order; returns when stopped or after a
// failed write, which ends transmission until the next open.
void WriteLoop(CommPort &port);
