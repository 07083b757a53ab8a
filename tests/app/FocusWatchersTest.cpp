// Which focus watcher each kind of session gets.
#include "CFocusWatchers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case sets DISPLAY and WAYLAND_DISPLAY only when non-empty, so a missing variable is tested
// rather than an empty one, while XDG_CURRENT_DESKTOP is always set. The expectations show that a
// Wayland socket decides over DISPLAY, so ":1" with "wayland-0" under KDE picks KWin. They also
// show that KDE given as a later colon-separated entry, as in "plasma:kde", still counts.
TEST(FocusWatchersTest, PickedByTheSession) {
    struct Case {
        const char* what;
        QString display;
        QString wayland;
        QString desktop;
        CFocusWatchers::Kind kind;
    } cases[] = {
        {"X11", u":0"_s, {}, u"XFCE"_s, CFocusWatchers::Kind::X11},
        {"Plasma on X11", u":0"_s, {}, u"KDE"_s, CFocusWatchers::Kind::X11},
        {"Plasma Wayland (XWayland too)", u":1"_s, u"wayland-0"_s, u"KDE"_s,
         CFocusWatchers::Kind::KWin},
        {"Plasma named second", {}, u"wayland-0"_s, u"plasma:kde"_s, CFocusWatchers::Kind::KWin},
        {"GNOME Wayland", u":1"_s, u"wayland-0"_s, u"GNOME"_s, CFocusWatchers::Kind::None},
        {"no display", {}, {}, {}, CFocusWatchers::Kind::None},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        if (!c.display.isEmpty()) {
            env.insert(u"DISPLAY"_s, c.display);
        }
        if (!c.wayland.isEmpty()) {
            env.insert(u"WAYLAND_DISPLAY"_s, c.wayland);
        }
        env.insert(u"XDG_CURRENT_DESKTOP"_s, c.desktop);
        // All cases run in one test, so each failure is labelled with its case name.
        EXPECT_EQ(CFocusWatchers::ForEnvironment(env), c.kind) << c.what;
    }
}

// Even on an unsupported desktop, Create returns a watcher object. That watcher reports itself
// unavailable, refuses to start, and gives a non-empty reason.
TEST(FocusWatchersTest, ElsewhereTheWatcherSaysItIsNotAvailable) {
    QProcessEnvironment env;
    env.insert(u"WAYLAND_DISPLAY"_s, u"wayland-0"_s);
    env.insert(u"XDG_CURRENT_DESKTOP"_s, u"sway"_s);
    const auto watcher = CFocusWatchers::Create(env, QString());
    EXPECT_FALSE(watcher->Available());
    EXPECT_FALSE(watcher->Start([](const ProgramIdentity&) {}));
    EXPECT_FALSE(watcher->Reason().isEmpty());
}

} // namespace
