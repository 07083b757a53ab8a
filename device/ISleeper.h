#pragma once
// Blocks the calling thread for the fixed pauses between reports. The program
// uses a real sleep; tests record the pauses instead of waiting.
class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void SleepMs(int milliseconds) = 0;
};
