#pragma once
// The mouse's hidraw node through hidapi. The mouse uses unnumbered reports,
// so hidapi gets a leading report number 0 in front of every report sent.
// All calls are serialised; reads use short timeouts so a send never waits
// long behind the reader.
#include "IReportSource.h"

#include <mutex>

struct hid_device_;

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
    void Close();
    bool IsOpen() const;

    // One 8-byte feature report; 1 on success, else 0.
    int SendFeature(const uint8_t* data);
    // One 64-byte output report; 64 on success, else 0.
    int WriteOutput(const uint8_t* data);
    int Read(uint8_t* data, size_t size, int timeoutMs) override;

private:
    mutable std::mutex m_mutex;
    hid_device_* m_device = nullptr;
};
