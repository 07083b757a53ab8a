#pragma once
// Records every report handed to the HID entry points, with the fake clock's
// time at which it was sent.
#include "CFakeClock.h"
#include "IHidLink.h"

#include <cstdint>
#include <vector>

struct RecordedReport {
    enum class Kind { Feature, Output };
    Kind kind;
    std::vector<uint8_t> bytes;
    int64_t atMs;
};

class CHidRecorder : public IHidLink {
public:
    explicit CHidRecorder(const CFakeClock& clock) : m_clock(clock) {}

    int SetFeature(const CommandReport& report) override {
        reports.push_back(
            {RecordedReport::Kind::Feature, {report.begin(), report.end()}, m_clock.nowMs});
        return accept ? 1 : 0;
    }
    int WriteUSB(const DataReport& report) override {
        reports.push_back(
            {RecordedReport::Kind::Output, {report.begin(), report.end()}, m_clock.nowMs});
        return accept ? static_cast<int>(report.size()) : 0;
    }

    std::vector<RecordedReport> reports;
    // False: the library reports every transfer as failed (no mouse).
    bool accept = true;

private:
    const CFakeClock& m_clock;
};
