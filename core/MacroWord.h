#pragma once
// One macro event packed into a 32-bit word (the macroinfo column):
//   bits 0-7   type (MacroEventType)
//   bits 8-31  delay in milliseconds, for Delay
//   bits 8-15  event code, for the four press/release types
//   bits 16-31 pair tag: a release carries its press's tag plus one
#include <cstdint>

enum class MacroEventType : int {
    Delay = 0,
    KeyDown = 1,
    KeyUp = 2,
    ButtonDown = 3,
    ButtonUp = 4,
};

namespace MacroWord {

constexpr uint32_t kMaxDelayMs = 0xFFFFFF;

constexpr int Type(uint32_t word) {
    return static_cast<int>(word & 0xFF);
}
constexpr int Code(uint32_t word) {
    return static_cast<int>((word >> 8) & 0xFF);
}
constexpr uint32_t DelayMs(uint32_t word) {
    return word >> 8;
}
constexpr int Tag(uint32_t word) {
    return static_cast<int>(word >> 16);
}

// A delay longer than the 24-bit field is capped at its maximum, not wrapped.
constexpr uint32_t MakeDelay(uint64_t ms) {
    return static_cast<uint32_t>((ms > kMaxDelayMs ? kMaxDelayMs : ms) << 8);
}
constexpr uint32_t MakeEvent(MacroEventType type, int code, int tag) {
    return (static_cast<uint32_t>(tag) << 16) | ((static_cast<uint32_t>(code) & 0xFF) << 8) |
           (static_cast<uint32_t>(type) & 0xFF);
}

static_assert(MakeEvent(MacroEventType::KeyDown, 0x41, 0) == 16641);
static_assert(MakeEvent(MacroEventType::KeyUp, 0x41, 1) == 82178);
static_assert(MakeDelay(50) == 12800);

} // namespace MacroWord
