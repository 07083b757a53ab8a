#pragma once
// Tells which program owns the focused window, each time that changes. The
// real watchers follow the desktop (X11 root window, KWin); tests pass a
// fake. Reports arrive on the thread that started the watcher, through its
// event loop; a watcher never polls.
#include "CProgramPatterns.h"

#include <QString>

#include <functional>

class IFocusWatcher {
public:
    using FocusFn = std::function<void(const ProgramIdentity& program)>;

    virtual ~IFocusWatcher() = default;
    // Starts watching: the program focused now and every later change go to
    // onFocus (an empty identity: no window has the focus). False when this
    // desktop cannot be watched (Reason() says why).
    virtual bool Start(FocusFn onFocus) = 0;
    // Whether this desktop lets the program follow the focus at all.
    virtual bool Available() const = 0;
    // Why watching is not possible, for the log.
    virtual QString Reason() const = 0;
};
