#include "CX11ScrollInjector.h"

#include "Logging.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Includes Xlib too: after every Qt header (X11 defines Status, Bool).
#include "CXErrorTrap.h"

namespace {
constexpr unsigned int kButtonLeft = 6;
constexpr unsigned int kButtonRight = 7;
// Deepest window chain followed below the root (guards against loops).
constexpr int kMaxDepth = 32;

bool IsDesktopWindow(Display* display, Window window, Atom typeAtom, Atom desktopAtom) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, typeAtom, 0, 32, False, XA_ATOM,
                                          &actualType, &actualFormat, &count, &after, &data);
    bool desktop = false;
    if (status == Success && data != nullptr && actualFormat == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            desktop = desktop || atoms[i] == desktopAtom;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return desktop;
}
} // namespace

CX11ScrollInjector::CX11ScrollInjector(QByteArray displayName)
    : m_displayName(std::move(displayName)) {}

CX11ScrollInjector::~CX11ScrollInjector() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

bool CX11ScrollInjector::Connect() {
    if (m_display != nullptr) {
        return true;
    }
    m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    if (m_display == nullptr) {
        m_reason = "the X display cannot be reached";
        return false;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
        m_reason = "the X server has no XTest extension";
        return false;
    }
    return true;
}

bool CX11ScrollInjector::OverDesktop() {
    const Atom typeAtom = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktopAtom = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    // A window that vanishes while it is inspected only ends the inspection.
    const CXErrorTrap trap;
    // Follow the windows under the pointer from the root down: a window
    // manager's frame holds the client window, which carries the type.
    Window window = DefaultRootWindow(m_display);
    Window child = None;
    bool desktop = true; // the root itself is the desktop
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Window root = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        child = None;
        if (!XQueryPointer(m_display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
            child == None) {
            break;
        }
        if (IsDesktopWindow(m_display, child, typeAtom, desktopAtom)) {
            desktop = true;
            break;
        }
        desktop = false;
        window = child;
    }
    XSync(m_display, False); // errors of the requests above arrive while the trap is set
    return desktop;
}

IScrollInjector::Result CX11ScrollInjector::Step(int direction) {
    if (!Connect()) {
        return Result::Failed;
    }
    if (OverDesktop()) {
        return Result::OverDesktop;
    }
    const unsigned int button = direction > 0 ? kButtonRight : kButtonLeft;
    const bool sent = XTestFakeButtonEvent(m_display, button, True, CurrentTime) != 0 &&
                      XTestFakeButtonEvent(m_display, button, False, CurrentTime) != 0;
    XFlush(m_display);
    if (!sent) {
        m_reason = "the X server refused the wheel event";
        return Result::Failed;
    }
    qCDebug(lcApp) << "horizontal wheel step sent as X button" << button;
    return Result::Delivered;
}
