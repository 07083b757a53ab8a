/*
 * Chooses and builds a focus watcher from environment variables alone: ForEnvironment decides the
 * kind and Create maps it to a concrete watcher. When no watcher fits, Create returns one that
 * only carries a reason.
 */
#include "CFocusWatchers.h"

#include "CKWinFocusWatcher.h"
#include "CNoFocusWatcher.h"
#include "CX11FocusWatcher.h"

#include <QDBusConnection>

CFocusWatchers::Kind CFocusWatchers::ForEnvironment(const QProcessEnvironment& env) {
    // WAYLAND_DISPLAY is checked before DISPLAY because a Wayland session with XWayland may set
    // both; a value such as "foo:kde" still gives KWin, since entries are split on ':' and
    // compared ignoring case.
    if (!env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        // XWayland's _NET_ACTIVE_WINDOW sees only X clients: on Wayland only
        // the compositor knows, and only KWin tells.
        const QStringList desktops =
            env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
        return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive) ? Kind::KWin
                                                                             : Kind::None;
    }
    if (!env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        return Kind::X11;
    }
    return Kind::None;
}

std::unique_ptr<IFocusWatcher> CFocusWatchers::Create(const QProcessEnvironment& env,
                                                      const QString& scriptFolder) {
    switch (ForEnvironment(env)) {
    case Kind::X11:
        return std::make_unique<CX11FocusWatcher>();
    case Kind::KWin:
        return std::make_unique<CKWinFocusWatcher>(QDBusConnection::sessionBus(), scriptFolder);
    case Kind::None:
        break;
    }
    // Kind::None breaks out of the switch to reach this fallback.
    return std::make_unique<CNoFocusWatcher>(
        QStringLiteral("this desktop does not tell which window is active"));
}
