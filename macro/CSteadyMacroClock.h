#pragma once
// The monotonic high-resolution clock (QElapsedTimer) the recorder reads at
// the moment each input event is examined.
#include "IMacroClock.h"

#include <QElapsedTimer>

class CSteadyMacroClock : public IMacroClock {
public:
    CSteadyMacroClock() { m_timer.start(); }
    qint64 NowNs() const override { return m_timer.nsecsElapsed(); }

private:
    QElapsedTimer m_timer;
};
