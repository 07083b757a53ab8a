#pragma once
// A HID link and a host pointer that accept everything and do nothing, so a
// benchmark measures the upload itself.
#include "IHidLink.h"
#include "IHostPointer.h"

class CNullHostLink : public IHidLink, public IHostPointer {
public:
    int SetFeature(const CommandReport&) override { return 1; }
    int WriteUSB(const DataReport& report) override { return static_cast<int>(report.size()); }
    bool SetAccelerationOff() override { return true; }
    bool SetPointerSpeed(int) override { return true; }
};
