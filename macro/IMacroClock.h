#pragma once
// The clock the recorder measures delays with: monotonic nanoseconds. The
// program passes CSteadyMacroClock; tests and benchmarks pass a clock they
// move themselves.
#include <QtGlobal>

class IMacroClock {
public:
    virtual ~IMacroClock() = default;
    virtual qint64 NowNs() const = 0;
};
