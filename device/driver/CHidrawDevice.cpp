#include "CHidrawDevice.h"

#include <array>
#include <chrono>
#include <cstring>
#include <hidapi/hidapi.h>
#include <string>
#include <thread>

namespace {
constexpr unsigned short VENDOR_USAGE_PAGE = 0xFF00;
}

CHidrawDevice::~CHidrawDevice() {
    Close();
}

bool CHidrawDevice::Open(int vendorId, int productId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_device != nullptr) {
        return true;
    }
    if (hid_init() != 0) {
        return false;
    }
    hid_device_info* list = hid_enumerate(static_cast<unsigned short>(vendorId),
                                          static_cast<unsigned short>(productId));
    std::string path;
    for (hid_device_info* info = list; info != nullptr; info = info->next) {
        if (info->path == nullptr) {
            continue;
        }
        if (path.empty() || info->usage_page >= VENDOR_USAGE_PAGE) {
            path = info->path;
            if (info->usage_page >= VENDOR_USAGE_PAGE) {
                break;
            }
        }
    }
    hid_free_enumeration(list);
    if (path.empty()) {
        return false;
    }
    m_device = hid_open_path(path.c_str());
    return m_device != nullptr;
}

void CHidrawDevice::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_device != nullptr) {
        hid_close(m_device);
        m_device = nullptr;
    }
}

bool CHidrawDevice::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_device != nullptr;
}

int CHidrawDevice::SendFeature(const uint8_t* data) {
    std::array<unsigned char, 9> buffer{};
    std::memcpy(buffer.data() + 1, data, 8);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_device == nullptr) {
        return 0;
    }
    return hid_send_feature_report(m_device, buffer.data(), buffer.size()) > 0 ? 1 : 0;
}

int CHidrawDevice::WriteOutput(const uint8_t* data) {
    std::array<unsigned char, 65> buffer{};
    std::memcpy(buffer.data() + 1, data, 64);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_device == nullptr) {
        return 0;
    }
    return hid_write(m_device, buffer.data(), buffer.size()) > 0 ? 64 : 0;
}

int CHidrawDevice::Read(uint8_t* data, size_t size, int timeoutMs) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_device != nullptr) {
            return hid_read_timeout(m_device, data, size, timeoutMs);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return -1;
}
