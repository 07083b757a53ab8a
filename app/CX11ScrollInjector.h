#pragma once
// Horizontal wheel steps on an X11 desktop through the XTest extension:
// buttons 6 (left) and 7 (right), pressed and released at the pointer, so
// the window under it gets the step as from a real wheel. Over the desktop
// (the root window, or a window of type _NET_WM_WINDOW_TYPE_DESKTOP) nothing
// is sent.
#include "IScrollInjector.h"

#include <QByteArray>

struct _XDisplay;

class CX11ScrollInjector : public IScrollInjector {
public:
    // displayName: the X display to use; empty means $DISPLAY. The
    // connection is opened at the first step and kept.
    explicit CX11ScrollInjector(QByteArray displayName = {});
    ~CX11ScrollInjector() override;
    CX11ScrollInjector(const CX11ScrollInjector&) = delete;
    CX11ScrollInjector& operator=(const CX11ScrollInjector&) = delete;

    Result Step(int direction) override;
    const char* Reason() const override { return m_reason; }

private:
    bool Connect();
    bool OverDesktop();

    QByteArray m_displayName;
    _XDisplay* m_display = nullptr;
    const char* m_reason = "";
};
