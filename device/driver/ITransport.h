#pragma once
// One way of reaching the mouse: hidraw (CHidrawTransport) or the virtual
// mouse's socket (CSimTransport). The entry points of the library forward
// to the transport chosen for the selected ids.
#include <cstdint>

class ITransport {
public:
    virtual ~ITransport() = default;

    // Starts watching arrival and removal; posts the connection message
    // through the sink, also for a mouse already present. A second call
    // while watching posts nothing.
    virtual void StartMonitor() = 0;
    virtual void StopMonitor() = 0;

    // The channels: each returns 1 when the mouse could be reached, else 0.
    // A channel stays marked open until closed, so its transfers work again
    // once the mouse is back.
    virtual int OpenFeature() = 0;
    virtual void CloseFeature() = 0;
    virtual int OpenReport() = 0;
    virtual void CloseReport() = 0;

    // 1 when the 8-byte feature report was delivered, else 0.
    virtual int SendFeature(const uint8_t* data) = 0;
    // 64 when the 64-byte output report was delivered, else 0.
    virtual int WriteOutput(const uint8_t* data) = 0;
};
