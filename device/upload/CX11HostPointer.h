#pragma once
// Pointer settings on an X11 desktop: every pointer handled by the libinput
// X driver gets the flat acceleration profile (acceleration off) and the
// pointer speed mapped onto libinput's -1..1 range, through XInput2 device
// properties. Without an X display (or without libinput pointers) nothing
// changes and the calls report false.
#include "IHostPointer.h"

class CX11HostPointer : public IHostPointer {
public:
    bool SetAccelerationOff() override;
    bool SetPointerSpeed(int speed) override;

    // libinput's accel speed for a pointer speed 1..20 (values outside are
    // taken as the nearest end): 1 -> -1, 20 -> 1, linear in between.
    static float LibinputSpeed(int speed);
};
