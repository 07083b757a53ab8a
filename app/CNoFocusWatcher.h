#pragma once
// A desktop whose focused window the program cannot learn (Wayland without
// KWin, or no display at all): nothing is reported, and the programs dialog
// says that automatic switching is not available.
#include "IFocusWatcher.h"

class CNoFocusWatcher : public IFocusWatcher {
public:
    explicit CNoFocusWatcher(QString reason) : m_reason(std::move(reason)) {}

    bool Start(FocusFn) override { return false; }
    bool Available() const override { return false; }
    QString Reason() const override { return m_reason; }

private:
    QString m_reason;
};
