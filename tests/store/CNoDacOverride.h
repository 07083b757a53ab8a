#pragma once
// While it lives, the calling thread checks file permissions as an ordinary
// user would, also when the tests run as root: the capabilities that let root
// write read-only files are taken out of the thread's effective set and put
// back afterwards. Threads started meanwhile inherit the reduced set.
// Without those capabilities (an ordinary user) it does nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class CNoDacOverride {
public:
    CNoDacOverride() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~CNoDacOverride() {
        if (m_active) {
            syscall(SYS_capset, &m_header, m_saved);
        }
    }
    CNoDacOverride(const CNoDacOverride&) = delete;
    CNoDacOverride& operator=(const CNoDacOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
