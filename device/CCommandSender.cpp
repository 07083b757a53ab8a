#include "CCommandSender.h"

#include <algorithm>

CCommandSender::CCommandSender(IHidLink& link, ISleeper& sleeper)
    : m_link(link), m_sleeper(sleeper) {}

int CCommandSender::SendCommand(const CommandReport& command) {
    return m_link.SetFeature(command);
}

int CCommandSender::SendPayload(const Payload128& payload) {
    static_assert(sizeof(Payload128) == 2 * sizeof(DataReport), "a payload is two data reports");
    int result = 0;
    for (size_t half = 0; half < 2; ++half) {
        DataReport report{};
        const auto first = payload.begin() + static_cast<std::ptrdiff_t>(half * report.size());
        std::copy(first, first + static_cast<std::ptrdiff_t>(report.size()), report.begin());
        result = m_link.WriteUSB(report);
        m_sleeper.SleepMs(DATA_REPORT_PAUSE_MS);
    }
    return result;
}

void CCommandSender::Pause(int milliseconds) {
    m_sleeper.SleepMs(milliseconds);
}
