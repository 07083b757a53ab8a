// Wheel steps through XTest on a private Xvfb: a plain X window of the test
// records the button events it gets; the root window and a desktop-type
// window must get none.
#include "CX11ScrollInjector.h"
#include "CXvfbServer.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

// Xlib defines None and Bool as macros: after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <vector>

namespace {

struct ButtonEvent {
    Window window;
    int type;
    unsigned int button;
    int x;
    int y;
    bool operator==(const ButtonEvent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ButtonEvent& e) {
    return os << (e.type == ButtonPress ? "press " : "release ") << e.button << " on " << e.window
              << " at " << e.x << "," << e.y;
}

class X11ScrollInjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << qPrintable(server.ErrorString());
        display = XOpenDisplay(server.Display().toLocal8Bit().constData());
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        XSelectInput(display, root, ButtonPressMask | ButtonReleaseMask);
    }
    void TearDown() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Window MapWindow(int x, int y, int width, int height, bool desktopType = false) {
        const Window w = XCreateSimpleWindow(display, root, x, y, width, height, 0, 0, 0xFFFFFF);
        if (desktopType) {
            const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
            const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
            XChangeProperty(display, w, type, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&desktop), 1);
        }
        XSelectInput(display, w, ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        XMapWindow(display, w);
        XEvent ev;
        XWindowEvent(display, w, StructureNotifyMask, &ev); // waits for MapNotify
        while (ev.type != MapNotify) {
            XWindowEvent(display, w, StructureNotifyMask, &ev);
        }
        return w;
    }

    void PointerTo(int x, int y) {
        XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
        XSync(display, False);
    }

    // The button events that reach this client until the server has
    // handled everything sent so far, waiting up to a deadline for the
    // first one when one is expected.
    std::vector<ButtonEvent> Collect(size_t expected) {
        std::vector<ButtonEvent> out;
        QDeadlineTimer deadline(5000);
        while (out.size() < expected && !deadline.hasExpired()) {
            if (XPending(display) == 0) {
                pollfd p{ConnectionNumber(display), POLLIN, 0};
                poll(&p, 1, static_cast<int>(deadline.remainingTime()));
            }
            Drain(out);
        }
        XSync(display, False); // a further event already sent is in now
        Drain(out);
        return out;
    }
    void Drain(std::vector<ButtonEvent>& out) {
        while (XPending(display) > 0) {
            XEvent ev;
            XNextEvent(display, &ev);
            if (ev.type == ButtonPress || ev.type == ButtonRelease) {
                out.push_back(ButtonEvent{ev.xbutton.window, ev.type, ev.xbutton.button,
                                          ev.xbutton.x, ev.xbutton.y});
            }
        }
    }

    CXvfbServer server;
    Display* display = nullptr;
    Window root = None;
};

TEST_F(X11ScrollInjectorTest, OneStepReachesTheWindowUnderThePointer) {
    const Window w = MapWindow(100, 100, 200, 150);
    PointerTo(150, 160);
    CX11ScrollInjector injector(server.Display().toLocal8Bit());
    const struct {
        int direction;
        unsigned int button;
    } cases[] = {{+1, 7}, {-1, 6}};
    for (const auto& c : cases) {
        ASSERT_EQ(injector.Step(c.direction), IScrollInjector::Result::Delivered)
            << injector.Reason();
        const std::vector<ButtonEvent> expected{{w, ButtonPress, c.button, 50, 60},
                                                {w, ButtonRelease, c.button, 50, 60}};
        EXPECT_EQ(Collect(2), expected) << "direction " << c.direction;
    }
}

TEST_F(X11ScrollInjectorTest, NothingIsSentOverTheDesktop) {
    const Window desktop = MapWindow(0, 0, 640, 480, true);
    const Window w = MapWindow(100, 100, 200, 150);
    CX11ScrollInjector injector(server.Display().toLocal8Bit());
    PointerTo(20, 20); // the desktop-type window
    EXPECT_EQ(injector.Step(+1), IScrollInjector::Result::OverDesktop);
    EXPECT_TRUE(Collect(0).empty());
    XUnmapWindow(display, desktop);
    PointerTo(21, 21); // now the root window
    EXPECT_EQ(injector.Step(-1), IScrollInjector::Result::OverDesktop);
    EXPECT_TRUE(Collect(0).empty());
    // The same injector still delivers over an ordinary window.
    PointerTo(110, 110);
    EXPECT_EQ(injector.Step(+1), IScrollInjector::Result::Delivered);
    const std::vector<ButtonEvent> expected{{w, ButtonPress, 7, 10, 10},
                                            {w, ButtonRelease, 7, 10, 10}};
    EXPECT_EQ(Collect(2), expected);
}

TEST(X11ScrollInjectorNoServerTest, AnUnreachableDisplayIsAFailure) {
    CX11ScrollInjector injector(QByteArrayLiteral(":65000"));
    EXPECT_EQ(injector.Step(+1), IScrollInjector::Result::Failed);
    EXPECT_STREQ(injector.Reason(), "the X display cannot be reached");
}

} // namespace
