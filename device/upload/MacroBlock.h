#pragma once
// The 128-byte macro block a button plays: a built-in key sequence, or a user
// macro converted from its stored event words. Pure functions, checked at
// compile time below.
//
// Block layout: byte 0 = 0, byte 1 = repeat count, then events of 2 or 4
// bytes, the rest zero.
//   short event: ((pause / 10) & 0x7F) | 0x01 (press) or | 0x81 (release),
//                device code
//   long event (pause above 1270 ms): 0x01 or 0x81, device code, pause / 50,
//                0x02
// The pause of an event is the one that follows it.
#include "IHidLink.h"
#include "MacroWord.h"
#include "UploadTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace MacroBlock {

inline constexpr int kHeaderBytes = 2;
inline constexpr uint32_t kShortPauseMaxMs = 1270;
// Reading stops once this many events have been written and counted.
inline constexpr int kCountLimit = 50;
inline constexpr uint8_t kPressFlag = 0x01;
inline constexpr uint8_t kReleaseFlag = 0x81;

// The block of a built-in sequence code; all zero for any other code (the
// codes whose entry asks for a block but have no sequence included).
constexpr Payload128 Builtin(int function) {
    Payload128 b{};
    const int row = UploadTables::FindSequence(function);
    if (row >= 0) {
        const auto& s = UploadTables::kBuiltinSequences[static_cast<size_t>(row)];
        std::copy(s.bytes.begin(), s.bytes.begin() + s.length, b.begin());
    }
    return b;
}

struct Conversion {
    Payload128 block{};
    // Events written and counted (the final pending event is not counted).
    int counted = 0;
    // Words of a type without an encoding (above 4), skipped.
    int skipped = 0;
    // The block was full and events were left out.
    bool cut = false;
    // A pause longer than the long form holds (255 x 50 ms) was shortened.
    bool pauseClamped = false;
};

// Converts a user macro. `translate` maps a virtual-key code to its device
// code (0 for an unknown key). Key events (types 1, 2) are translated; button
// events (types 3, 4) carry button-state flags, not keys, and are written with
// device code 0. Pauses add up until the next key event writes the pending
// one. Events never overrun the block: when the next whole event does not
// fit, writing stops there.
template <typename Translate>
constexpr Conversion FromUserMacro(std::span<const uint32_t> words, int mode, int count,
                                   Translate translate) {
    Conversion out;
    Payload128& b = out.block;
    b[0] = 0;
    b[1] = mode == 1 ? static_cast<uint8_t>(count & 0xFF) : 1;
    size_t at = kHeaderBytes;

    bool pending = false;
    uint8_t pendingFlag = 0;
    uint8_t pendingCode = 0;
    uint64_t pauseSum = 0;

    auto put = [&](std::initializer_list<uint8_t> bytes) {
        if (at + bytes.size() > b.size()) {
            out.cut = true;
            return false;
        }
        for (uint8_t v : bytes) {
            b[at++] = v;
        }
        return true;
    };
    auto writePending = [&](uint64_t pause) {
        if (pause <= kShortPauseMaxMs) {
            const auto tenths = static_cast<uint8_t>((pause / 10) & 0x7F);
            return put({static_cast<uint8_t>(tenths | pendingFlag), pendingCode});
        }
        uint64_t fifties = pause / 50;
        if (fifties > 0xFF) {
            fifties = 0xFF;
            out.pauseClamped = true;
        }
        return put({pendingFlag, pendingCode, static_cast<uint8_t>(fifties), 0x02});
    };

    for (uint32_t word : words) {
        const int type = MacroWord::Type(word);
        if (type == static_cast<int>(MacroEventType::Delay)) {
            pauseSum += MacroWord::DelayMs(word);
            continue;
        }
        if (type > static_cast<int>(MacroEventType::ButtonUp)) {
            ++out.skipped;
            continue;
        }
        if (pending) {
            if (!writePending(pauseSum)) {
                return out;
            }
            ++out.counted;
            pauseSum = 0;
        }
        const bool isKey = type == static_cast<int>(MacroEventType::KeyDown) ||
                           type == static_cast<int>(MacroEventType::KeyUp);
        const bool isPress = type == static_cast<int>(MacroEventType::KeyDown) ||
                             type == static_cast<int>(MacroEventType::ButtonDown);
        pending = true;
        pendingFlag = isPress ? kPressFlag : kReleaseFlag;
        pendingCode = isKey ? static_cast<uint8_t>(translate(MacroWord::Code(word))) : 0;
        if (out.counted > kCountLimit) {
            break;
        }
    }
    if (pending) {
        put({pendingFlag, pendingCode});
    }
    return out;
}

namespace detail {
constexpr int NoLayout(int vk) {
    return vk == 0x41 ? 0x04 : vk == 0xA2 ? 0xE0 : 0;
}
constexpr bool Starts(const Payload128& b, std::initializer_list<uint8_t> head) {
    size_t i = 0;
    for (uint8_t v : head) {
        if (b[i++] != v) {
            return false;
        }
    }
    for (; i < b.size(); ++i) {
        if (b[i] != 0) {
            return false;
        }
    }
    return true;
}
inline constexpr uint32_t kThreeEvents[] = {MacroWord::MakeEvent(MacroEventType::KeyDown, 0x41, 0),
                                            MacroWord::MakeDelay(30),
                                            MacroWord::MakeEvent(MacroEventType::KeyUp, 0x41, 1)};
inline constexpr uint32_t kLongPause[] = {MacroWord::MakeEvent(MacroEventType::KeyDown, 0x41, 0),
                                          MacroWord::MakeDelay(2000),
                                          MacroWord::MakeEvent(MacroEventType::KeyUp, 0x41, 1)};
} // namespace detail

static_assert(detail::Starts(Builtin(54),
                             {0x00, 0x01, 0x01, 0xE0, 0x01, 0x06, 0x81, 0x06, 0x81, 0xE0}));
static_assert(detail::Starts(Builtin(57), {}));
static_assert(detail::Starts(FromUserMacro(detail::kThreeEvents, 0, 0, detail::NoLayout).block,
                             {0x00, 0x01, 0x03, 0x04, 0x81, 0x04}));
static_assert(detail::Starts(FromUserMacro(detail::kLongPause, 1, 7, detail::NoLayout).block,
                             {0x00, 0x07, 0x01, 0x04, 0x28, 0x02, 0x81, 0x04}));

} // namespace MacroBlock
