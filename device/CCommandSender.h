#pragma once
// Sends commands and 128-byte payloads over the HID link with the fixed
// pauses the mouse needs between data reports.
//
// Pauses are measured from the end of the report before them: each pause
// ends at an absolute time on the sleeper's monotonic clock, and a pause that
// directly follows another starts where that one was due to end, so a late
// wake-up lengthens one gap by its lateness but never the gaps after it, and
// no gap is ever shorter than asked.
#include "IHidLink.h"
#include "ISleeper.h"

#include <chrono>

class CCommandSender {
public:
    static constexpr int DATA_REPORT_PAUSE_MS = 10;

    CCommandSender(IHidLink& link, ISleeper& sleeper);

    // One 8-byte feature report. Returns the library's result.
    int SendCommand(const CommandReport& command);
    // The payload as two 64-byte output reports (bytes 0..63, then 64..127),
    // each copied into a zeroed buffer and followed by a 10 ms pause. Both
    // are always sent, even when a half is all zero. Returns the number of
    // bytes of the second report when both reports were taken, else 0: a
    // payload is delivered only whole.
    int SendPayload(const Payload128& payload);
    // A pause between commands, as the upload order asks for.
    void Pause(int milliseconds);

private:
    // Notes the end of a report: the next pause starts here.
    void ReportDone();

    IHidLink& m_link;
    ISleeper& m_sleeper;
    // Where the next pause starts: the end of the last report or of the
    // last pause, whichever came later.
    std::chrono::nanoseconds m_mark{0};
};
