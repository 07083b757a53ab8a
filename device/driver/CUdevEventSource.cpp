/*
 * Uses libudev to report hidraw nodes. Enumerate lists the nodes present now as Add events, and
 * Wait blocks until the next add or remove from a netlink monitor, or until the wake descriptor
 * fires. The constructor builds the udev context and the monitor; if any step fails, m_monitor
 * stays null and Wait can only return false. Ids come from the HID_ID property of each node's
 * parent hid device.
 */
#include "CUdevEventSource.h"

#include <cstdio>
#include <cstring>
#include <libudev.h>
#include <poll.h>

CUdevEventSource::CUdevEventSource() : m_udev(udev_new()) {
    if (m_udev == nullptr) {
        return;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor == nullptr) {
        return;
    }
    // On a filter or enable failure the monitor is dropped, so IsMonitoring reports false.
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
}

CUdevEventSource::~CUdevEventSource() {
    if (m_monitor != nullptr) {
        udev_monitor_unref(m_monitor);
    }
    if (m_udev != nullptr) {
        udev_unref(m_udev);
    }
}

bool CUdevEventSource::ParseHidId(const char* hidId, int& vendorId, int& productId) {
    if (hidId == nullptr) {
        return false;
    }
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    // HID_ID holds three hex fields. For example, "0003:00001234:00005678" gives vendor 0x1234 and
    // product 0x5678. Fewer than three fields, or a vendor or product above 0xFFFF, fails.
    if (std::sscanf(hidId, "%x:%x:%x", &bus, &vendor, &product) != 3 || vendor > 0xFFFF ||
        product > 0xFFFF) {
        return false;
    }
    vendorId = static_cast<int>(vendor);
    productId = static_cast<int>(product);
    return true;
}

bool CUdevEventSource::ReadIds(udev_device* device, int& vendorId, int& productId) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
    if (hid == nullptr) {
        return false;
    }
    return ParseHidId(udev_device_get_property_value(hid, "HID_ID"), vendorId, productId);
}

std::vector<DeviceEvent> CUdevEventSource::Enumerate() {
    std::vector<DeviceEvent> events;
    if (m_udev == nullptr) {
        return events;
    }
    udev_enumerate* enumerate = udev_enumerate_new(m_udev);
    if (enumerate == nullptr) {
        return events;
    }
    udev_enumerate_add_match_subsystem(enumerate, "hidraw");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        const char* syspath = udev_list_entry_get_name(entry);
        udev_device* device = udev_device_new_from_syspath(m_udev, syspath);
        if (device == nullptr) {
            continue;
        }
        DeviceEvent event;
        // Nodes whose ids cannot be read are skipped; no filtering by id happens here.
        if (ReadIds(device, event.vendorId, event.productId)) {
            event.action = DeviceEvent::Action::Add;
            event.syspath = syspath;
            events.push_back(event);
        }
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    return events;
}

bool CUdevEventSource::Wait(DeviceEvent& event, int wakeFd) {
    // Without a monitor only the wake-up can end the wait.
    pollfd fds[2] = {{wakeFd, POLLIN, 0},
                     {m_monitor != nullptr ? udev_monitor_get_fd(m_monitor) : -1, POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    // A wake-up wins even when a udev event is ready at the same time; a poll error also returns
    // false.
    if (ready <= 0 || (fds[0].revents & POLLIN) != 0 || (fds[1].revents & POLLIN) == 0) {
        return false;
    }
    udev_device* device = udev_monitor_receive_device(m_monitor);
    if (device == nullptr) {
        return false;
    }
    bool got = false;
    const char* action = udev_device_get_action(device);
    const char* syspath = udev_device_get_syspath(device);
    if (action != nullptr && syspath != nullptr) {
        // The event is reset first, so a remove carries only its syspath and default ids.
        event = DeviceEvent{};
        event.syspath = syspath;
        if (std::strcmp(action, "add") == 0) {
            event.action = DeviceEvent::Action::Add;
            // An add whose ids cannot be read returns false, and so does any action other than add
            // and remove.
            got = ReadIds(device, event.vendorId, event.productId);
        } else if (std::strcmp(action, "remove") == 0) {
            event.action = DeviceEvent::Action::Remove;
            got = true;
        }
    }
    udev_device_unref(device);
    return got;
}
