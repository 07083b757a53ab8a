#pragma once
// The real pause between reports: CLOCK_MONOTONIC and an absolute
// clock_nanosleep, which neither drifts nor loses time when a signal
// interrupts it.
#include "ISleeper.h"

class CThreadSleeper : public ISleeper {
public:
    std::chrono::nanoseconds Now() override;
    void SleepUntil(std::chrono::nanoseconds deadline) override;

    // Asks the kernel to wake the calling thread as close to its deadlines as
    // it can (timer slack of 1 ns instead of the default 50 us). For the
    // thread that sends uploads.
    static void MinimiseTimerSlack();
};
