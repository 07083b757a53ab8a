#pragma once
// Where the mouse's input reports are read from: the open hidraw device on a
// real system, a scripted queue in tests.
#include <cstddef>
#include <cstdint>

class IReportSource {
public:
    virtual ~IReportSource() = default;
    // Reads one input report into data. Returns its length, 0 when none came
    // within timeoutMs, or a negative value when the device is gone.
    virtual int Read(uint8_t* data, size_t size, int timeoutMs) = 0;
};
