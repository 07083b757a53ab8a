#pragma once
// A focus watcher the test drives: Focus() reports a program as the real
// watchers do when the active window changes.
#include "IFocusWatcher.h"

class CFakeFocusWatcher : public IFocusWatcher {
public:
    bool Start(FocusFn onFocus) override {
        m_onFocus = std::move(onFocus);
        return available && starts;
    }
    bool Available() const override { return available; }
    QString Reason() const override { return QStringLiteral("a test desktop"); }

    void Focus(const QString& executable, const QString& windowClass = {}, qint64 pid = 0) {
        if (m_onFocus) {
            m_onFocus(ProgramIdentity{executable, windowClass, pid});
        }
    }

    bool available = true;
    bool starts = true; // false: a desktop that could be watched, but not now

private:
    FocusFn m_onFocus;
};
