#pragma once
// The host's pointer settings that an upload applies: acceleration off and
// the pointer speed of the profile. The program uses the desktop's own
// settings; tests record the calls.
class IHostPointer {
public:
    virtual ~IHostPointer() = default;
    // Switches pointer acceleration off. Returns whether the host took it.
    virtual bool SetAccelerationOff() = 0;
    // Sets the pointer speed, 1 (slowest) to 20 (fastest). Returns whether
    // the host took it.
    virtual bool SetPointerSpeed(int speed) = 0;
};
