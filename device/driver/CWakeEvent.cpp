/*
 * Wraps a non-blocking eventfd: Signal adds 1 to its counter, which makes it readable, and Clear
 * reads it back to zero, returning at once when nothing was signalled.
 */
#include "CWakeEvent.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

CWakeEvent::CWakeEvent() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CWakeEvent::~CWakeEvent() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void CWakeEvent::Signal() {
    const uint64_t one = 1;
    if (m_fd >= 0) {
        [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof(one));
    }
}

void CWakeEvent::Clear() {
    uint64_t value = 0;
    if (m_fd >= 0) {
        [[maybe_unused]] const ssize_t n = read(m_fd, &value, sizeof(value));
    }
}
