#pragma once
// Picks the focus watcher for the desktop the program runs on: KWin's
// script under a Plasma Wayland session, the root window's
// _NET_ACTIVE_WINDOW under X11, and none elsewhere (another Wayland
// compositor, or no display).
#include "IFocusWatcher.h"

#include <QProcessEnvironment>

#include <memory>

class CFocusWatchers {
public:
    enum class Kind { X11, KWin, None };

    // Which watcher the session's environment calls for.
    static Kind ForEnvironment(const QProcessEnvironment& env);
    // That watcher, not started. scriptFolder: where KWin's script goes.
    static std::unique_ptr<IFocusWatcher> Create(const QProcessEnvironment& env,
                                                 const QString& scriptFolder);
};
