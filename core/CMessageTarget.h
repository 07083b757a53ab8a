#pragma once
// Mixin for objects that receive program messages (see CMessageEvent).
//
//   bool event(QEvent* e) override {
//       return CMessageTarget::DispatchEvent(e) || QWidget::event(e);
//   }
#include <QtGlobal>

class QEvent;

class CMessageTarget {
public:
    virtual ~CMessageTarget() = default;

    // Handles one message; the return value is SendMessage's result.
    virtual qintptr OnMessage(quint32 message, quintptr wParam, qintptr lParam) = 0;

    // Returns true when the event was a program message (and was handled).
    // Exceptions never leave a handler: they are logged and swallowed, so
    // none crosses the event loop.
    bool DispatchEvent(QEvent* event);
};
