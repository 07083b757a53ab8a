#pragma once
// The focused program on an X11 desktop. The window manager names the active
// window in the root window's _NET_ACTIVE_WINDOW property; the watcher asks
// for the root's property changes and reads, whenever that property changes
// to another window, the window's WM_CLASS and _NET_WM_PID (the executable
// from /proc/PID/exe; not for a window of another machine).
//
// It has an X connection of its own, whose socket wakes the event loop only
// when the server sends something: no timer, no polling, nothing while the
// root's properties stay as they are.
#include "IFocusWatcher.h"

#include <QByteArray>

#include <memory>

struct _XDisplay;
class QSocketNotifier;

class CX11FocusWatcher : public IFocusWatcher {
public:
    // displayName: the X display to use; empty means $DISPLAY.
    explicit CX11FocusWatcher(QByteArray displayName = {});
    ~CX11FocusWatcher() override;
    CX11FocusWatcher(const CX11FocusWatcher&) = delete;
    CX11FocusWatcher& operator=(const CX11FocusWatcher&) = delete;

    bool Start(FocusFn onFocus) override;
    bool Available() const override { return true; }
    QString Reason() const override { return m_reason; }

    // The program of a window (tests and the first report).
    ProgramIdentity Identify(unsigned long window);

private:
    void ReadEvents();
    // Reports the active window when it changed since the last report.
    void CheckActiveWindow();
    unsigned long ActiveWindow();

    QByteArray m_displayName;
    _XDisplay* m_display = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    FocusFn m_onFocus;
    unsigned long m_activeAtom = 0;
    unsigned long m_pidAtom = 0;
    unsigned long m_machineAtom = 0;
    unsigned long m_lastWindow = ~0UL;
    QString m_hostName;
    QString m_reason;
};
