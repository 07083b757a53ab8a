/*
 * Recognises program-message events and hands them to the target's OnMessage, storing its return
 * value in the event for SendMessage.
 */
#include "CMessageTarget.h"

#include "CMessageEvent.h"
#include "Logging.h"

#include <exception>

bool CMessageTarget::DispatchEvent(QEvent* event) {
    if (event->type() != CMessageEvent::EventType()) {
        return false;
    }
    auto* msg = static_cast<CMessageEvent*>(event);
    try {
        msg->result = OnMessage(msg->message, msg->wParam, msg->lParam);
    } catch (const std::exception& e) {
        qCCritical(lcApp, "message 0x%x failed: %s", msg->message, e.what());
    } catch (...) {
        qCCritical(lcApp, "message 0x%x failed with an unknown exception", msg->message);
    }
    // Claimed even when the handler threw; the result then stays 0.
    return true;
}
