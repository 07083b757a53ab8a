#pragma once
// Sends commands and 128-byte payloads over the HID link with the fixed
// pauses the mouse needs between data reports.
#include "IHidLink.h"
#include "ISleeper.h"

class CCommandSender {
public:
    static constexpr int DATA_REPORT_PAUSE_MS = 10;

    CCommandSender(IHidLink& link, ISleeper& sleeper);

    // One 8-byte feature report. Returns the library's result.
    int SendCommand(const CommandReport& command);
    // The payload as two 64-byte output reports (bytes 0..63, then 64..127),
    // each copied into a zeroed buffer and followed by a 10 ms pause. Both
    // are always sent, even when a half is all zero. Returns the result of
    // the last WriteUSB.
    int SendPayload(const Payload128& payload);
    // A pause between commands, as the upload order asks for.
    void Pause(int milliseconds);

private:
    IHidLink& m_link;
    ISleeper& m_sleeper;
};
