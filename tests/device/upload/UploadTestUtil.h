#pragma once
// Helpers for writing expected payloads as pieces at their offsets.
#include "ButtonAssignment.h"
#include "IHidLink.h"
#include "MacroWord.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace UploadTestUtil {

using Piece = std::pair<size_t, std::vector<uint8_t>>;

// A zeroed 128-byte block with the given bytes at their offsets.
inline Payload128 Block(std::initializer_list<Piece> pieces) {
    Payload128 b{};
    for (const auto& [at, bytes] : pieces) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            b.at(at + i) = bytes[i];
        }
    }
    return b;
}

// The configuration block of the sample performance row both suites use:
// levels {8, 16, 24, 32, 100} with four in use, rate 0, lighting 0x00020001
// and colours {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x808080, 0x123456}.
inline Payload128 SampleConfigBlock() {
    return Block({
        {0, {0xFF, 0xFF}},
        {48, {0x35, 0xD4, 0x0B, 0x04}},
        {60, {0x04, 0x80, 0x03, 0x00, 0x0F, 0x04, 0x0A, 0x0A, 0x19, 0x19}},
        {70, {0x04, 0x02, 0x1B, 0x00, 0x64, 0x64}},
        {76, {0x01, 0xC0, 0xF0, 0x03, 0x01, 0x01, 0x64, 0x00}},
        {84, {0x12, 0x24, 0x37, 0x49, 0xF3, 0x07, 0x07, 0x07}},
        {92, {0x12, 0x24, 0x37, 0x49, 0xF3, 0x07, 0x07, 0x07}},
        {100, {0x0F, 0xFF, 0xFF, 0xFF}},
        {104, {0x33, 0x00, 0x00, 0x00, 0x33, 0x00, 0x00, 0x00, 0x33, 0x33, 0x33,
               0x33, 0x00, 0x00, 0x00, 0x19, 0x19, 0x19, 0x03, 0x0A, 0x11}},
        {125, {0xFF, 0xFF, 0xFF}},
    });
}

inline std::vector<uint8_t> Vec(const Payload128& p) {
    return {p.begin(), p.end()};
}

inline std::vector<uint8_t> Half(const Payload128& p, int half) {
    return {p.begin() + 64 * half, p.begin() + 64 * (half + 1)};
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            s += ' ';
        }
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 0xF];
    }
    return s;
}

inline ButtonAssignment Button(int keyId, int function, int id = 0, int mode = 0, int count = 0) {
    ButtonAssignment b;
    b.keyID = keyId;
    b.byFun = function;
    b.byID = id;
    b.iMode = mode;
    b.iCount = count;
    b.keyName = QStringLiteral("key %1").arg(keyId);
    return b;
}

inline uint32_t Down(int vk) {
    return MacroWord::MakeEvent(MacroEventType::KeyDown, vk, 0);
}
inline uint32_t Up(int vk) {
    return MacroWord::MakeEvent(MacroEventType::KeyUp, vk, 1);
}
inline uint32_t Pause(uint32_t ms) {
    return MacroWord::MakeDelay(ms);
}

} // namespace UploadTestUtil
