#pragma once
// hidraw arrival and removal from libudev: a monitor on the "hidraw"
// subsystem (events after udev's rules ran, so the node is usable) and an
// enumeration of the nodes present. A node's vendor and product ids come
// from the HID_ID property of its parent "hid" device.
#include "IDeviceEventSource.h"

struct udev;
struct udev_device;
struct udev_monitor;

class CUdevEventSource : public IDeviceEventSource {
public:
    CUdevEventSource();
    ~CUdevEventSource() override;
    CUdevEventSource(const CUdevEventSource&) = delete;
    CUdevEventSource& operator=(const CUdevEventSource&) = delete;

    // False when udev could not be reached; the source then reports nothing.
    bool IsMonitoring() const { return m_monitor != nullptr; }

    std::vector<DeviceEvent> Enumerate() override;
    bool Wait(DeviceEvent& event, int wakeFd) override;

    // Parses "bus:vendor:product" (hex) as found in HID_ID.
    static bool ParseHidId(const char* hidId, int& vendorId, int& productId);

private:
    static bool ReadIds(udev_device* device, int& vendorId, int& productId);

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};
