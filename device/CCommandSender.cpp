/*
 * Sends reports over the link and times pauses from m_mark, which each report resets to the
 * sleeper's current time.
 */
#include "CCommandSender.h"

#include <algorithm>

CCommandSender::CCommandSender(IHidLink& link, ISleeper& sleeper)
    : m_link(link), m_sleeper(sleeper), m_mark(sleeper.Now()) {}

void CCommandSender::ReportDone() {
    m_mark = m_sleeper.Now();
}

int CCommandSender::SendCommand(const CommandReport& command) {
    const int result = m_link.SetFeature(command);
    ReportDone();
    return result;
}

int CCommandSender::SendPayload(const Payload128& payload) {
    static_assert(sizeof(Payload128) == 2 * sizeof(DataReport), "a payload is two data reports");
    bool whole = true;
    int result = 0;
    for (size_t half = 0; half < 2; ++half) {
        DataReport report{};
        // Half 0 copies bytes 0..63, half 1 bytes 64..127.
        const auto first = payload.begin() + static_cast<std::ptrdiff_t>(half * report.size());
        std::copy(first, first + static_cast<std::ptrdiff_t>(report.size()), report.begin());
        // A failed first half does not stop the second: the mouse expects
        // two reports after the command either way.
        result = m_link.WriteUSB(report);
        whole = whole && result != 0;
        ReportDone();
        Pause(DATA_REPORT_PAUSE_MS);
    }
    // If the first write returns 0 and the second 64, whole is false and 0 is returned.
    return whole ? result : 0;
}

void CCommandSender::Pause(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // After a report at time t, Pause(10) then Pause(5) sleep until t+10 and t+15.
    m_mark += std::chrono::milliseconds(milliseconds);
    m_sleeper.SleepUntil(m_mark);
}
