/*
 * Finds the mouse's hidraw node by hidapi enumeration, opens it directly, and moves 8-byte feature
 * reports, 64-byte output reports and input reports over that one descriptor. Each outgoing report
 * is copied behind a zero byte, which is report number 0. m_fd is guarded by m_mutex: sends hold
 * the lock across the system call, but Read copies the descriptor and waits without it, so the
 * owner must stop the reader before Close.
 */
#include "CHidrawDevice.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
constexpr unsigned short VENDOR_USAGE_PAGE = 0xFF00;
}

CHidrawDevice::~CHidrawDevice() {
    Close();
}

bool CHidrawDevice::Open(int vendorId, int productId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0) {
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
        // The first node with a path is kept as a fallback; a node with usage page 0xFF00 or above
        // replaces it and ends the search.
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
    m_fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    return m_fd >= 0;
}

void CHidrawDevice::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

bool CHidrawDevice::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

int CHidrawDevice::SendFeature(const uint8_t* data) {
    std::array<unsigned char, 9> buffer{};
    std::memcpy(buffer.data() + 1, data, 8);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0) {
        return 0;
    }
    int result = -1;
    do {
        // The ioctl returns the number of bytes sent, so any positive count becomes 1; a call
        // interrupted by a signal is repeated.
        result = ioctl(m_fd, HIDIOCSFEATURE(buffer.size()), buffer.data());
    } while (result < 0 && errno == EINTR);
    return result > 0 ? 1 : 0;
}

int CHidrawDevice::WriteOutput(const uint8_t* data) {
    std::array<unsigned char, 65> buffer{};
    std::memcpy(buffer.data() + 1, data, 64);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0) {
        return 0;
    }
    ssize_t written = -1;
    do {
        // All 65 bytes are written, report number included; any positive count returns 64.
        written = write(m_fd, buffer.data(), buffer.size());
    } while (written < 0 && errno == EINTR);
    return written > 0 ? 64 : 0;
}

int CHidrawDevice::Read(uint8_t* data, size_t size, int wakeFd) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_fd;
    }
    if (fd < 0) {
        return -1;
    }
    // The descriptor stays open while this waits: the transport stops the
    // reader before it closes the device.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        // Without a wake descriptor only the device is polled, and fds[1].revents keeps the 0 from
        // its initializer.
        const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return -1;
        }
        break;
    }
    if ((fds[1].revents & POLLIN) != 0) {
        return 0;
    }
    // Hang-up or error with no data means the node is gone; if POLLIN is still set, the read below
    // takes the data first.
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) {
        return -1;
    }
    const ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) {
        // An interrupted read returns 0, which the report reader treats like a wake-up and reads
        // again.
        return 0;
    }
    return n < 0 ? -1 : static_cast<int>(n);
}
