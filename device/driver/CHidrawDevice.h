#pragma once
// The mouse's hidraw node. hidapi finds the node (enumeration with usage
// pages); the node itself is opened and used directly, so the reader can
// block in poll() on it next to a wake-up descriptor. The mouse uses
// unnumbered reports, so every report sent gets a leading report number 0.
// Sends are serialised; a read never holds the lock while it waits.
#include "IReportSource.h"

#include <mutex>

class CHidrawDevice : public IReportSource {
public:
    CHidrawDevice() = default;
    ~CHidrawDevice() override;
    CHidrawDevice(const CHidrawDevice&) = delete;
    CHidrawDevice& operator=(const CHidrawDevice&) = delete;

    // Opens the node of the given ids, preferring the interface with a
    // vendor-defined usage page (0xFF00 and above), where the mouse takes
    // its commands. False when no such device is present.
    bool Open(int vendorId, int productId);
    // Stop the reader before closing: its descriptor goes away here.
    void Close();
    bool IsOpen() const;

    // One 8-byte feature report; 1 on success, else 0.
    int SendFeature(const uint8_t* data);
    // One 64-byte output report; 64 on success, else 0.
    int WriteOutput(const uint8_t* data);
    int Read(uint8_t* data, size_t size, int wakeFd) override;

private:
    mutable std::mutex m_mutex;
    int m_fd = -1;
};
