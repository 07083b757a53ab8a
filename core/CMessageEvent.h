#pragma once
// The program's window-message mechanism on top of Qt events.
//
// PostMessage queues (message, wParam, lParam) to a target object; it is
// delivered in posting order on the thread the target lives in, and may be
// called from any thread. SendMessage delivers at once on the calling thread
// and returns the handler's result. A target derives from CMessageTarget and
// forwards its event() to CMessageTarget::DispatchEvent.
#include <QEvent>
#include <QPointer>

class QObject;

class CMessageEvent : public QEvent {
public:
    CMessageEvent(quint32 message, quintptr wParam, qintptr lParam);

    static QEvent::Type EventType();

    quint32 message;
    quintptr wParam;
    qintptr lParam;
    qintptr result = 0;
};

namespace gm {
void PostMessage(QObject* target, quint32 message, quintptr wParam = 0, qintptr lParam = 0);
qintptr SendMessage(QObject* target, quint32 message, quintptr wParam = 0, qintptr lParam = 0);
} // namespace gm
