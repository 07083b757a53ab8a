#pragma once
// Decodes the two device messages and calls the matching handler.
//
// A data notification (0x52D) carries a 32-bit value V split over wParam
// (high half) and lParam (low half): V = (wParam << 16) | (lParam & 0xFFFF),
// H = V >> 16, Lo = V & 0xFFFF. A connection message (0x52E) is first turned
// into V = 0x7F00xxxx (wParam 1 -> 0x0001 connected, 0 -> 0x0002 removed,
// anything else -> 0x0000, ignored) and then takes the same path.
//
//   H               Lo                     handler
//   0x000A          low byte K, 1..16      OnLaunchKey(K)
//   0x0701..0x0703  level + 1              OnDpiLevel(Lo-1 if 0..4, else 0)
//   0x0801          any                    OnProfileSwitch(next)
//   0x0802          any                    OnProfileSwitch(previous)
//   0x0803          any                    OnProfileSwitch(cycle)
//   0x1000          0x0001 / 0x00FF        OnHorizontalWheel(+1 / -1)
//   0xF000          low byte 0x20..0x27    accepted, nothing to do
//   0x7F00          0x0001 / 0x0002        OnConnected / OnRemoved
//   anything else                          ignored
#include "INotificationHandler.h"

#include <QtGlobal>
#include <cstdint>

class CNotificationDispatcher {
public:
    explicit CNotificationDispatcher(INotificationHandler& handler);

    static uint32_t CombineNotification(quintptr wParam, qintptr lParam);
    static uint32_t ConnectionValue(quintptr wParam);

    // Handles 0x52D and 0x52E; returns false for any other message. For the
    // two device messages it returns whether a handler was called.
    bool Dispatch(quint32 message, quintptr wParam, qintptr lParam);
    // Dispatches one 32-bit value; returns whether a handler was called.
    bool DispatchValue(uint32_t value);

private:
    INotificationHandler& m_handler;
};
