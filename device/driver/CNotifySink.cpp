/*
 * Holds the program's post callback and message numbers. Every post and every change runs under
 * m_mutex, so a post never sees a half-updated sink.
 */
#include "CNotifySink.h"

void CNotifySink::Set(const HidWindow* window, uint32_t dataMessage, uint32_t connMessage) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the fields present in the caller's struct are read.
    const bool usable = window != nullptr && window->size >= sizeof(HidWindow);
    m_post = usable ? window->post : nullptr;
    m_context = usable ? window->context : nullptr;
    m_dataMessage = dataMessage;
    m_connMessage = connMessage;
}

void CNotifySink::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_post = nullptr;
    m_context = nullptr;
}

bool CNotifySink::IsSet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_post != nullptr;
}

void CNotifySink::PostConnection(bool connected) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_post != nullptr) {
        m_post(m_context, m_connMessage, connected ? 1u : 0u, 0);
    }
}

void CNotifySink::PostNotification(uint32_t value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_post != nullptr) {
        // For example, 0x00120034 posts wParam 0x12 and lParam 0x34.
        m_post(m_context, m_dataMessage, static_cast<uintptr_t>(value >> 16),
               static_cast<intptr_t>(value & 0xFFFFu));
    }
}
