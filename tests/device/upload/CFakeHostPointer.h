#pragma once
// Records the pointer settings an upload asks the host for.
#include "IHostPointer.h"

#include <string>
#include <vector>

class CFakeHostPointer : public IHostPointer {
public:
    bool SetAccelerationOff() override {
        calls.push_back("acceleration off");
        return accept;
    }
    bool SetPointerSpeed(int speed) override {
        calls.push_back("speed " + std::to_string(speed));
        return accept;
    }

    std::vector<std::string> calls;
    bool accept = true;
};
