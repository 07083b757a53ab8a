#pragma once
// A clock that only moves when the code under test pauses: every pause is
// recorded and advances the time by its length, so report timestamps show
// the fixed pauses exactly and tests never wait.
#include "ISleeper.h"

#include <cstdint>
#include <vector>

class CFakeClock : public ISleeper {
public:
    void SleepMs(int milliseconds) override {
        pauses.push_back(milliseconds);
        nowMs += milliseconds;
    }

    int64_t nowMs = 0;
    std::vector<int> pauses;
};
