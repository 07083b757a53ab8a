/*
 * Wraps a message in a Qt event and delivers it, either queued or synchronously; SendMessage reads
 * back the result the handler stored in the event.
 */
#include "CMessageEvent.h"

#include <QCoreApplication>
#include <QObject>

CMessageEvent::CMessageEvent(quint32 message_, quintptr wParam_, qintptr lParam_)
    : QEvent(EventType()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type CMessageEvent::EventType() {
    // Registered once, on first call; every message event shares this type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace gm {

void PostMessage(QObject* target, quint32 message, quintptr wParam, qintptr lParam) {
    if (target == nullptr) {
        return;
    }
    // postEvent is thread-safe and keeps the posting order per receiver.
    QCoreApplication::postEvent(target, new CMessageEvent(message, wParam, lParam));
}

qintptr SendMessage(QObject* target, quint32 message, quintptr wParam, qintptr lParam) {
    if (target == nullptr) {
        return 0;
    }
    // A stack event suffices because sendEvent returns only after the handler ran.
    CMessageEvent ev(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &ev);
    return ev.result;
}

} // namespace gm
