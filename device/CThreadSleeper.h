#pragma once
// The real pause between reports: blocks the calling thread.
#include "ISleeper.h"

class CThreadSleeper : public ISleeper {
public:
    void SleepMs(int milliseconds) override;
};
