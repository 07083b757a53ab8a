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
