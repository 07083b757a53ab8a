// Notifications: the input report decoder and the dispatcher of the two
// device messages, with a handler that checks every call's argument.
#include "CFuzzScratch.h"
#include "CNotificationDispatcher.h"
#include "FuzzEntries.h"
#include "INotificationHandler.h"
#include "Messages.h"
#include "NotificationReport.h"

#include <algorithm>
#include <cstring>

namespace {

class CheckingHandler : public INotificationHandler {
public:
    void OnConnected() override { ++calls; }
    void OnRemoved() override { ++calls; }
    void OnDpiLevel(int levelIndex) override {
        FUZZ_CHECK(levelIndex >= 0 && levelIndex <= 4);
        ++calls;
    }
    void OnProfileSwitch(ProfileSwitchKind kind) override {
        FUZZ_CHECK(kind == ProfileSwitchNext || kind == ProfileSwitchPrevious ||
                   kind == ProfileSwitchCycle);
        ++calls;
    }
    void OnLaunchKey(int keyId) override {
        FUZZ_CHECK(keyId >= 1 && keyId <= 16);
        ++calls;
    }
    void OnHorizontalWheel(int direction) override {
        FUZZ_CHECK(direction == 1 || direction == -1);
        ++calls;
    }
    int calls = 0;
};

template <typename T> T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(sizeof(T), size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

int FuzzEntries::Notification(const uint8_t* data, size_t size) {
    CheckingHandler handler;
    CNotificationDispatcher dispatcher(handler);

    // The input as a stream of input reports of 8 bytes (the last one may be
    // short), as the driver library reads them.
    for (size_t at = 0; at < size; at += NotificationReport::SIZE) {
        const size_t length = std::min(NotificationReport::SIZE, size - at);
        const std::optional<uint32_t> value = NotificationReport::Decode(data + at, length);
        if (!value) {
            continue;
        }
        // A report that decodes is exactly the one the encoder makes.
        const auto report = NotificationReport::Encode(*value);
        FUZZ_CHECK(length == NotificationReport::SIZE);
        FUZZ_CHECK(std::equal(report.begin(), report.end(), data + at));
        const int before = handler.calls;
        const bool handled = dispatcher.DispatchValue(*value);
        FUZZ_CHECK(handler.calls == before + (handled ? 1 : 0));
    }
    // Encoding any value gives a report that decodes to it.
    for (size_t at = 0; at + 4 <= size; at += 4) {
        uint32_t value = 0;
        std::memcpy(&value, data + at, 4);
        const auto report = NotificationReport::Encode(value);
        FUZZ_CHECK(NotificationReport::Decode(report.data(), report.size()) == value);
    }

    // The input as device messages: message number, wParam, lParam.
    const uint8_t* p = data;
    size_t left = size;
    while (left > 0) {
        const uint8_t kind = Take<uint8_t>(p, left);
        const quint32 message = (kind & 1) != 0   ? gm::MSG_DEVICE_NOTIFY
                                : (kind & 2) != 0 ? gm::MSG_DEVICE_CONNECTION
                                                  : Take<quint32>(p, left);
        const auto wParam = Take<quintptr>(p, left);
        const auto lParam = Take<qintptr>(p, left);
        const int before = handler.calls;
        const bool handled = dispatcher.Dispatch(message, wParam, lParam);
        FUZZ_CHECK(handler.calls == before + (handled ? 1 : 0));
        const uint32_t combined = CNotificationDispatcher::CombineNotification(wParam, lParam);
        FUZZ_CHECK((combined & 0xFFFF) == (static_cast<quint64>(lParam) & 0xFFFF));
        FUZZ_CHECK((combined >> 16) == (wParam & 0xFFFF));
    }
    return 0;
}
