#include "CX11FocusWatcher.h"

#include "CProcessExecutable.h"
#include "Logging.h"

#include <QSocketNotifier>
#include <QSysInfo>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Includes Xlib too: after every Qt header (X11 defines Status, Bool).
#include "CXErrorTrap.h"

namespace {

// One 32-bit item of a window property (CARDINAL or WINDOW); nullopt when the
// property is missing or of another kind.
bool ReadLong(Display* display, Window window, Atom property, Atom type, unsigned long* value) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType,
                                          &actualFormat, &count, &after, &data);
    bool ok = false;
    if (status == Success && data != nullptr && actualType == type && actualFormat == 32 &&
        count == 1) {
        *value = *reinterpret_cast<const unsigned long*>(data);
        ok = true;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return ok;
}

QString ReadText(Display* display, Window window, Atom property) {
    XTextProperty text{};
    QString out;
    if (XGetTextProperty(display, window, &text, property) != 0 && text.value != nullptr) {
        out = QString::fromLocal8Bit(reinterpret_cast<const char*>(text.value),
                                     static_cast<qsizetype>(text.nitems));
        XFree(text.value);
    }
    return out;
}

} // namespace

CX11FocusWatcher::CX11FocusWatcher(QByteArray displayName)
    : m_displayName(std::move(displayName)), m_hostName(QSysInfo::machineHostName()) {}

CX11FocusWatcher::~CX11FocusWatcher() {
    m_notifier.reset();
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

bool CX11FocusWatcher::Start(FocusFn onFocus) {
    m_onFocus = std::move(onFocus);
    if (m_display == nullptr) {
        m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    }
    if (m_display == nullptr) {
        m_reason = QStringLiteral("the X display cannot be reached");
        return false;
    }
    m_activeAtom = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    m_machineAtom = XInternAtom(m_display, "WM_CLIENT_MACHINE", False);
    XSelectInput(m_display, DefaultRootWindow(m_display), PropertyChangeMask);
    XFlush(m_display);
    // The server's messages wake the loop through the connection's socket.
    m_notifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { ReadEvents(); });
    qCInfo(lcFollow) << "watching the active window of the X display";
    // The program focused now counts as the first change.
    CheckActiveWindow();
    return true;
}

void CX11FocusWatcher::ReadEvents() {
    bool activeChanged = false;
    // Xlib may have read events into its queue already: take them all.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == m_activeAtom) {
            activeChanged = true;
        }
    }
    if (activeChanged) {
        CheckActiveWindow();
    }
}

unsigned long CX11FocusWatcher::ActiveWindow() {
    unsigned long window = None;
    if (!ReadLong(m_display, DefaultRootWindow(m_display), m_activeAtom, XA_WINDOW, &window)) {
        window = None;
    }
    return window;
}

void CX11FocusWatcher::CheckActiveWindow() {
    const unsigned long window = ActiveWindow();
    if (window == m_lastWindow) {
        return;
    }
    m_lastWindow = window;
    const ProgramIdentity program = window == None ? ProgramIdentity{} : Identify(window);
    qCDebug(lcFollow) << "active window" << Qt::hex << window << Qt::dec << program.executable
                      << program.windowClass << program.pid;
    if (m_onFocus) {
        m_onFocus(program);
    }
    // Requests made while identifying may have read events into Xlib's queue.
    if (XPending(m_display) > 0) {
        ReadEvents();
    }
}

ProgramIdentity CX11FocusWatcher::Identify(unsigned long window) {
    ProgramIdentity program;
    if (m_display == nullptr || window == None) {
        return program;
    }
    // A window that closes while it is read only leaves its fields empty.
    const CXErrorTrap trap;
    XClassHint hint{};
    if (XGetClassHint(m_display, window, &hint) != 0) {
        const QString name = QString::fromLocal8Bit(hint.res_name);
        const QString cls = QString::fromLocal8Bit(hint.res_class);
        program.windowClass = name + QLatin1Char('\n') + cls;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    unsigned long pid = 0;
    if (ReadLong(m_display, window, m_pidAtom, XA_CARDINAL, &pid) && pid > 0) {
        // A process id means something only on the machine the window runs on.
        const QString machine = ReadText(m_display, window, m_machineAtom);
        if (machine.isEmpty() || machine == m_hostName) {
            program.pid = static_cast<qint64>(pid);
            program.executable = CProcessExecutable::Name(program.pid);
        }
    }
    XSync(m_display, False); // errors of the requests above arrive while the trap is set
    return program;
}
