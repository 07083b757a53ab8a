#pragma once
// A clock that only moves when the code under test pauses: every pause is
// recorded and advances the time to its end, so report timestamps show the
// fixed pauses exactly and tests never wait.
#include "ISleeper.h"

#include <chrono>
#include <cstdint>
#include <vector>

class CFakeClock : public ISleeper {
public:
    std::chrono::nanoseconds Now() override { return std::chrono::milliseconds(nowMs); }
    void SleepUntil(std::chrono::nanoseconds deadline) override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline).count();
        if (ms > nowMs) {
            pauses.push_back(static_cast<int>(ms - nowMs));
            nowMs = ms;
        }
    }

    int64_t nowMs = 0;
    std::vector<int> pauses;
};
