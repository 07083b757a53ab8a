#pragma once
// Where the mouse's input reports are read from: the open hidraw device on a
// real system, a scripted queue in tests.
#include <cstddef>
#include <cstdint>

class IReportSource {
public:
    virtual ~IReportSource() = default;
    // Blocks until one input report arrives and reads it into data, or until
    // `wakeFd` becomes readable. Returns the report's length, 0 when woken,
    // or a negative value when the device is gone.
    virtual int Read(uint8_t* data, size_t size, int wakeFd) = 0;
};
