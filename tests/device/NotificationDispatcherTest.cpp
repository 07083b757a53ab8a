// Decoding of the mouse's notifications and connection messages.
#include "CNotificationDispatcher.h"
#include "Messages.h"

#include <gtest/gtest.h>
#include <string>

namespace {
// Writes each handler call as text, e.g. "dpi 2", "launch 5".
class RecordingHandler : public INotificationHandler {
public:
    // Each override appends a token ending in ';', so consecutive calls simply concatenate and an
    // empty string means no handler ran.
    void OnConnected() override { calls += "connected;"; }
    void OnRemoved() override { calls += "removed;"; }
    void OnDpiLevel(int levelIndex) override { calls += "dpi " + std::to_string(levelIndex) + ";"; }
    // The kind is written as its integer; the table expects 0, 1 and 2 for wParam low bytes 01, 02
    // and 03.
    void OnProfileSwitch(ProfileSwitchKind kind) override {
        calls += "profile " + std::to_string(static_cast<int>(kind)) + ";";
    }
    void OnLaunchKey(int keyId) override { calls += "launch " + std::to_string(keyId) + ";"; }
    void OnHorizontalWheel(int direction) override {
        calls += "wheel " + std::to_string(direction) + ";";
    }
    std::string calls;
};

// Short aliases keep the case table narrow.
constexpr quint32 NOTIFY = gm::MSG_DEVICE_NOTIFY;
constexpr quint32 CONNECTION = gm::MSG_DEVICE_CONNECTION;
} // namespace

// Each case gets a fresh handler and dispatcher, so calls never accumulate across cases. The
// expected string also decides the expected return: Dispatch must report handled exactly when a
// handler ran.
TEST(NotificationDispatcherTest, DispatchTable) {
    struct Case {
        quint32 message;
        quintptr wParam;
        qintptr lParam;
        const char* calls; // "" = ignored
    };
    // Worked values: DPI 0x0702 with lParam 3 gives 3-1=2, lParam 5 gives 4, and 6 or 9 fall back
    // to 0; wParam 0x0700 and 0x0704 are ignored. Launch uses only the low byte, so 0x0105 gives
    // 5. The wheel uses all 16 bits: 0x00FF is -1 but 0x01FF is ignored. 0xABCD0003 keeps 0x0003,
    // giving dpi 2.
    const Case cases[] = {
        // DPI level: Lo - 1 when 0..4, else 0.
        {NOTIFY, 0x0702, 9, "dpi 0;"},
        {NOTIFY, 0x0702, 3, "dpi 2;"},
        {NOTIFY, 0x0701, 1, "dpi 0;"},
        {NOTIFY, 0x0703, 5, "dpi 4;"},
        {NOTIFY, 0x0701, 6, "dpi 0;"},
        {NOTIFY, 0x0701, 0, "dpi 0;"},
        {NOTIFY, 0x0700, 3, ""},
        {NOTIFY, 0x0704, 3, ""},
        // Profile switches, any Lo.
        {NOTIFY, 0x0801, 0, "profile 0;"},
        {NOTIFY, 0x0802, 0x1234, "profile 1;"},
        {NOTIFY, 0x0803, 3, "profile 2;"},
        // Launch: low byte K in 1..16.
        {NOTIFY, 0x000A, 1, "launch 1;"},
        {NOTIFY, 0x000A, 16, "launch 16;"},
        {NOTIFY, 0x000A, 0x0105, "launch 5;"},
        {NOTIFY, 0x000A, 0, ""},
        {NOTIFY, 0x000A, 17, ""},
        // Horizontal wheel.
        {NOTIFY, 0x1000, 0x0001, "wheel 1;"},
        {NOTIFY, 0x1000, 0x00FF, "wheel -1;"},
        {NOTIFY, 0x1000, 0x0002, ""},
        {NOTIFY, 0x1000, 0x01FF, ""},
        // Status reports and unknown values.
        {NOTIFY, 0xF000, 0x0020, ""},
        {NOTIFY, 0xF000, 0x0027, ""},
        {NOTIFY, 0x0000, 0x0000, ""},
        {NOTIFY, 0x0901, 0x0001, ""},
        // lParam contributes only its low 16 bits.
        {NOTIFY, 0x0702, static_cast<qintptr>(0xABCD0003), "dpi 2;"},
        {NOTIFY, 0x1000, -1 & ~0xFF00, "wheel -1;"},
        // Connection message and its 0x7F00 form.
        {CONNECTION, 1, 0, "connected;"},
        {CONNECTION, 0, 0, "removed;"},
        {CONNECTION, 2, 0, ""},
        {CONNECTION, 0xFFFF, 0, ""},
        {NOTIFY, 0x7F00, 0x0001, "connected;"},
        {NOTIFY, 0x7F00, 0x0002, "removed;"},
        {NOTIFY, 0x7F00, 0x0000, ""},
        {NOTIFY, 0x7F00, 0x0003, ""},
        // Other messages are not the dispatcher's.
        {gm::MSG_TRAY_ICON, 0x0702, 3, ""},
    };
    // The failure message prints the case in hex so it can be matched against the table.
    for (const Case& c : cases) {
        RecordingHandler handler;
        CNotificationDispatcher dispatcher(handler);
        const bool handled = dispatcher.Dispatch(c.message, c.wParam, c.lParam);
        EXPECT_EQ(handler.calls, c.calls) << std::hex << "message 0x" << c.message << " wParam 0x"
                                          << c.wParam << " lParam 0x" << c.lParam;
        // The wParam is repeated here so a mismatch between handled and calls can be traced to its
        // case.
        EXPECT_EQ(handled, !std::string(c.calls).empty()) << std::hex << c.wParam;
    }
}

// ConnectionValue maps wParam 1 to 0x7F000001 and 0 to 0x7F000002, which is the same value the
// 0x7F00 notification produces. Any other wParam gives 0x7F000000, which the table above shows is
// ignored.
TEST(NotificationDispatcherTest, ConnectionMessageBecomesTheSameValueAsTheNotification) {
    struct Case {
        quintptr wParam;
        uint32_t value;
    };
    const Case cases[] = {{1, 0x7F000001u}, {0, 0x7F000002u}, {2, 0x7F000000u}, {99, 0x7F000000u}};
    for (const Case& c : cases) {
        EXPECT_EQ(CNotificationDispatcher::ConnectionValue(c.wParam), c.value) << c.wParam;
    }
    // CombineNotification puts wParam in the high 16 bits and keeps only the low 16 bits of
    // lParam: 0x0702 with 0x12340003 gives 0x07020003.
    EXPECT_EQ(CNotificationDispatcher::CombineNotification(0x0702, 0x12340003), 0x07020003u);
}
