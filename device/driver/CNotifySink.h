#pragma once
// The window the library posts to: a copy of the HidWindow's callback and
// context plus the two message numbers. Posts may come from any of the
// library's threads; Clear() returns only when no post is in progress, so
// the program may free its window right after Close_DevMonitor.
#include "hiddriver.h"

#include <cstdint>
#include <mutex>

class CNotifySink {
public:
    void Set(const HidWindow* window, uint32_t dataMessage, uint32_t connMessage);
    void Clear();
    bool IsSet() const;

    // connMessage with wParam 1 (connected) or 0 (removed).
    void PostConnection(bool connected);
    // dataMessage with wParam = value >> 16, lParam = value & 0xFFFF.
    void PostNotification(uint32_t value);

private:
    mutable std::mutex m_mutex;
    HidPostFn m_post = nullptr;
    void* m_context = nullptr;
    uint32_t m_dataMessage = 0;
    uint32_t m_connMessage = 0;
};
