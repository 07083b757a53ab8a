/*
 * Turns the two posted device messages into one 32-bit value and routes it by its high half to a
 * single handler call. Connection messages are mapped into the same value space under high half
 * 0x7F00, so DispatchValue serves both. The boolean result tells the caller whether a handler ran;
 * values that match no branch are logged at debug level and return false.
 */
#include "CNotificationDispatcher.h"

#include "Logging.h"
#include "Messages.h"

namespace {
constexpr uint16_t H_LAUNCH = 0x000A;
constexpr uint16_t H_DPI_FIRST = 0x0701;
constexpr uint16_t H_DPI_LAST = 0x0703;
constexpr uint16_t H_PROFILE_NEXT = 0x0801;
constexpr uint16_t H_PROFILE_PREVIOUS = 0x0802;
constexpr uint16_t H_PROFILE_CYCLE = 0x0803;
constexpr uint16_t H_WHEEL = 0x1000;
constexpr uint16_t H_STATUS = 0xF000;
constexpr uint16_t H_CONNECTION = 0x7F00;

constexpr uint16_t LO_WHEEL_RIGHT = 0x0001;
constexpr uint16_t LO_WHEEL_LEFT = 0x00FF;
constexpr uint16_t LO_CONNECTED = 0x0001;
constexpr uint16_t LO_REMOVED = 0x0002;
constexpr int LAUNCH_KEY_MAX = 16;
constexpr int DPI_LEVELS = 5;
} // namespace

CNotificationDispatcher::CNotificationDispatcher(INotificationHandler& handler)
    : m_handler(handler) {}

uint32_t CNotificationDispatcher::CombineNotification(quintptr wParam, qintptr lParam) {
    // Only the low 16 bits of wParam survive the shift. lParam is masked, so a negative lParam
    // such as -1 gives low half 0xFFFF without touching the high half. Example: wParam 0x0701,
    // lParam 3 gives 0x07010003, which reaches OnDpiLevel(2).
    return (static_cast<uint32_t>(wParam) << 16) | (static_cast<uint32_t>(lParam) & 0xFFFFu);
}

uint32_t CNotificationDispatcher::ConnectionValue(quintptr wParam) {
    const uint32_t high = uint32_t{H_CONNECTION} << 16;
    if (wParam == 1) {
        return high | LO_CONNECTED;
    }
    if (wParam == 0) {
        return high | LO_REMOVED;
    }
    // Any wParam other than 0 or 1 gives low half 0. That matches neither connection code, so it
    // ends in the debug log.
    return high;
}

bool CNotificationDispatcher::Dispatch(quint32 message, quintptr wParam, qintptr lParam) {
    if (message == gm::MSG_DEVICE_NOTIFY) {
        return DispatchValue(CombineNotification(wParam, lParam));
    }
    if (message == gm::MSG_DEVICE_CONNECTION) {
        return DispatchValue(ConnectionValue(wParam));
    }
    return false;
}

bool CNotificationDispatcher::DispatchValue(uint32_t value) {
    const auto high = static_cast<uint16_t>(value >> 16);
    const auto low = static_cast<uint16_t>(value & 0xFFFF);

    if (high == H_LAUNCH) {
        // Only the low byte counts, so low 0x0105 gives key 5. Key 0 or anything above 16 falls
        // through to the log and returns false.
        const int key = low & 0xFF;
        if (key >= 1 && key <= LAUNCH_KEY_MAX) {
            m_handler.OnLaunchKey(key);
            return true;
        }
    } else if (high >= H_DPI_FIRST && high <= H_DPI_LAST) {
        // The value is widened to int before subtracting, so low 0 gives -1 and not a wrapped
        // 65535. Low 3 gives index 2, while low 0 or 9 gives index 0. This branch always returns
        // true.
        const int index = int{low} - 1;
        m_handler.OnDpiLevel(index >= 0 && index < DPI_LEVELS ? index : 0);
        return true;
    } else if (high == H_PROFILE_NEXT) {
        m_handler.OnProfileSwitch(ProfileSwitchNext);
        return true;
    } else if (high == H_PROFILE_PREVIOUS) {
        m_handler.OnProfileSwitch(ProfileSwitchPrevious);
        return true;
    } else if (high == H_PROFILE_CYCLE) {
        m_handler.OnProfileSwitch(ProfileSwitchCycle);
        return true;
    } else if (high == H_WHEEL) {
        // Any other low value in this group falls through to the log.
        if (low == LO_WHEEL_RIGHT) {
            m_handler.OnHorizontalWheel(+1);
            return true;
        }
        if (low == LO_WHEEL_LEFT) {
            m_handler.OnHorizontalWheel(-1);
            return true;
        }
    } else if (high == H_STATUS) {
        // Status reports of the mouse itself: accepted, nothing to do.
        return false;
    } else if (high == H_CONNECTION) {
        if (low == LO_CONNECTED) {
            m_handler.OnConnected();
            return true;
        }
        if (low == LO_REMOVED) {
            m_handler.OnRemoved();
            return true;
        }
    }
    // Reached by every branch that did not return, including unknown high halves.
    qCDebug(lcDevice, "notification 0x%08x ignored", value);
    return false;
}
