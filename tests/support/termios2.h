// What glibc's termios cannot say: the line's speed whatever it is, and its mark or space parity.
#pragma once

struct LineWord {
    unsigned speed = 0;       // bits per second, also for a speed set through BOTHER
    bool markOrSpace = false; // CMSPAR: the parity bit is fixed, PARODD says which
};

// Of the terminal behind fd; throws when it has none.
[[nodiscard]] LineWord ReadLineWord(int fd);
