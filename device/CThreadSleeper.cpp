/*
 * Reads and sleeps on CLOCK_MONOTONIC, with times held as nanoseconds, so a value from Now plus an
 * offset can be handed straight to SleepUntil.
 */
#include "CThreadSleeper.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

std::chrono::nanoseconds CThreadSleeper::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void CThreadSleeper::SleepUntil(std::chrono::nanoseconds deadline) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline);
    timespec until{};
    until.tv_sec = static_cast<time_t>(seconds.count());
    // Example: a deadline of 5,250,000,000 ns gives tv_sec 5 and tv_nsec 250,000,000.
    until.tv_nsec = static_cast<long>((deadline - seconds).count());
    // With an absolute end an interrupted sleep simply sleeps again until it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void CThreadSleeper::MinimiseTimerSlack() {
    // Affects only the calling thread.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
