#pragma once
// The two transfers the program makes to the mouse. The real implementation
// forwards to the bound HID library (CHidLibrary); tests pass a recorder.
#include <array>
#include <cstdint>

using CommandReport = std::array<uint8_t, 8>;
using DataReport = std::array<uint8_t, 64>;
using Payload128 = std::array<uint8_t, 128>;

class IHidLink {
public:
    virtual ~IHidLink() = default;
    // One 8-byte feature report. Returns the library's result (nonzero = sent).
    virtual int SetFeature(const CommandReport& report) = 0;
    // One 64-byte output report. Returns the library's result.
    virtual int WriteUSB(const DataReport& report) = 0;
};
