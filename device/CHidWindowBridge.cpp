#include "CHidWindowBridge.h"

#include "CMessageEvent.h"

#include <QObject>

CHidWindowBridge::CHidWindowBridge(QObject* target) : m_target(std::make_unique<Target>()) {
    m_target->object = target;
    m_window.size = sizeof(HidWindow);
    m_window.post = &CHidWindowBridge::Post;
    m_window.context = m_target.get();
    if (target != nullptr) {
        // Runs in the target's destructor, on its thread: from then on the
        // callback sees no target. A post already holding the mutex finishes
        // first, and the dying object discards that event.
        Target* state = m_target.get();
        m_destroyed = QObject::connect(
            target, &QObject::destroyed, target,
            [state]() {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->object = nullptr;
            },
            Qt::DirectConnection);
    }
}

CHidWindowBridge::~CHidWindowBridge() {
    Detach();
}

void CHidWindowBridge::Detach() {
    QObject::disconnect(m_destroyed);
    std::lock_guard<std::mutex> lock(m_target->mutex);
    m_target->object = nullptr;
}

void CHidWindowBridge::Post(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* state = static_cast<Target*>(context);
    if (state == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->object != nullptr) {
        gm::PostMessage(state->object, message, wParam, lParam);
    }
}
