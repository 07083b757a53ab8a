// Test helper: opens one small window per class named on the command line
// and acts as the smallest window manager the focus tests need: it says it
// supports _NET_ACTIVE_WINDOW, and when a client asks for a window to be
// activated (xdotool windowactivate sends the EWMH client message to the
// root) it gives that window the input focus and names it in the root's
// _NET_ACTIVE_WINDOW. Windows carry WM_CLASS (instance = class in lower
// case), WM_NAME (the class), _NET_WM_PID and WM_CLIENT_MACHINE.
//
// Prints "<class> <window id>" for each window, then "ready", and runs
// until it is ended. Usage: focus_windows CLASS...
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: focus_windows CLASS...\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "focus_windows: no X display\n");
        return 1;
    }
    // A window that closed meanwhile only costs that request.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&active), 1);
    // Clients ask the window manager through the root window.
    XSelectInput(display, root, SubstructureNotifyMask);

    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const long pid = static_cast<long>(getpid());
    for (int i = 1; i < argc; ++i) {
        std::string cls = argv[i];
        std::string instance = cls;
        for (char& c : instance) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const Window w = XCreateSimpleWindow(display, root, 20 + 40 * i, 20 + 40 * i, 160, 100, 1,
                                             BlackPixel(display, 0), WhitePixel(display, 0));
        XClassHint hint;
        hint.res_name = instance.data();
        hint.res_class = cls.data();
        XSetClassHint(display, w, &hint);
        XStoreName(display, w, cls.c_str());
        XTextProperty machine;
        char* hostPtr = host;
        if (XStringListToTextProperty(&hostPtr, 1, &machine) != 0) {
            XSetWMClientMachine(display, w, &machine);
            XFree(machine.value);
        }
        XChangeProperty(display, w, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XMapWindow(display, w);
        std::printf("%s 0x%lx\n", cls.c_str(), w);
    }
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == active) {
            const Window w = event.xclient.window;
            XRaiseWindow(display, w);
            XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
            XChangeProperty(display, root, active, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&w), 1);
            XFlush(display);
        }
    }
}
