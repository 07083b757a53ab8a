#pragma once
// Xlib's default error handler ends the process; a device or window that
// refuses a request (or vanishes meanwhile) must only cost that one request.
// The trap swaps in a handler that counts errors for as long as it lives and
// puts the previous one back when it ends. Used on the GUI thread only.
#include <X11/Xlib.h>

class CXErrorTrap {
public:
    CXErrorTrap() : m_previous(XSetErrorHandler(&CXErrorTrap::Count)) { s_errors = 0; }
    ~CXErrorTrap() { XSetErrorHandler(m_previous); }
    CXErrorTrap(const CXErrorTrap&) = delete;
    CXErrorTrap& operator=(const CXErrorTrap&) = delete;
    static int Errors() { return s_errors; }

private:
    static int Count(Display*, XErrorEvent*) {
        ++s_errors;
        return 0;
    }
    static inline int s_errors = 0;
    int (*m_previous)(Display*, XErrorEvent*);
};
