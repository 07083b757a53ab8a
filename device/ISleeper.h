#pragma once
// The clock the fixed pauses between reports are measured on. A pause ends at
// an absolute time on a monotonic clock, so late wake-ups never add up over
// the pauses of an upload. The program uses the system's monotonic clock and
// blocks the calling thread; tests use a clock that only moves when paused.
#include <chrono>

class ISleeper {
public:
    virtual ~ISleeper() = default;
    // The current time on the monotonic clock.
    virtual std::chrono::nanoseconds Now() = 0;
    // Blocks until the clock reads `deadline`; returns at once for a time
    // already past.
    virtual void SleepUntil(std::chrono::nanoseconds deadline) = 0;
};
