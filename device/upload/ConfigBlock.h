#pragma once
// The 128-byte configuration block of one profile: a fixed template with the
// profile's DPI table, level count, lighting effect and colours filled in.
// Pure functions, evaluated at compile time in the checks below.
#include "IHidLink.h"
#include "PerformanceRow.h"
#include "UploadTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ConfigBlock {

// Byte offsets inside the block.
inline constexpr int kLevelCount = 70;
inline constexpr int kLightMode = 71;
inline constexpr int kLightTiming = 72;
inline constexpr int kLightDirection = 73;
inline constexpr int kDpiCodes = 84;
inline constexpr int kDpiCodesAgain = 92;
inline constexpr int kLevelMask = 100;
inline constexpr int kColours = 104;

// DPI code of a stored DPI setting value: from the table for 2..50, the code
// of half the value (rounded up) with bit 7 set for 51..100, 46 otherwise.
constexpr uint8_t DpiCode(int value) {
    if (value >= 2 && value <= 50) {
        return UploadTables::kDpiCodes[static_cast<size_t>(value - 2)];
    }
    if (value >= 51 && value <= 100) {
        return static_cast<uint8_t>(
            0x80 | UploadTables::kDpiCodes[static_cast<size_t>((value + 1) / 2 - 2)]);
    }
    return 46;
}

// One bit per DPI level in use; 0 for a count outside 1..5.
constexpr uint8_t LevelMask(int count) {
    return count >= 1 && count <= 5 ? static_cast<uint8_t>((1 << count) - 1) : 0;
}

struct Lighting {
    uint8_t mode;
    uint8_t timing;
    uint8_t direction;
    int colourDivisor;
};

constexpr int Effect(int packed) {
    return (packed >> 16) & 0xFF;
}
constexpr int OptionA(int packed) {
    return (packed >> 8) & 0xFF;
}
constexpr int OptionB(int packed) {
    return packed & 0xFF;
}

// Effects 1..4 define option B only as 0..2.
constexpr bool OptionBDefined(int packed) {
    const int effect = Effect(packed);
    return effect < 1 || effect > 4 || OptionB(packed) <= 2;
}

// Bytes 71..73 and the colour divisor for the packed lighting value
// (effect << 16 | option A << 8 | option B). An option B above 2, which has
// no timing code of its own, is sent as 2, the setting whose colour divisor
// (1) the effect already uses for larger values. Effect 4 is sent as mode 5.
// Effects above 4 keep the template's bytes.
constexpr Lighting LightingFor(int packed) {
    const int b = std::min(OptionB(packed), 2);
    const auto a = static_cast<uint8_t>(OptionA(packed));
    switch (Effect(packed)) {
    case 0:
        return {0x00, 0x00, 0x00, 1};
    case 1: {
        constexpr uint8_t timing[3] = {0x31, 0x19, 0x05};
        constexpr int divisor[3] = {8, 2, 1};
        return {0x01, timing[b], 0x00, divisor[b]};
    }
    case 2: {
        constexpr uint8_t timing[3] = {0x32, 0x1B, 0x0F};
        return {0x02, timing[b], 0x00, 1};
    }
    case 3: {
        constexpr uint8_t timing[3] = {0x14, 0x0C, 0x05};
        return {0x03, timing[b], a, 1};
    }
    case 4: {
        constexpr uint8_t timing[3] = {0x50, 0x41, 0x2D};
        return {0x05, timing[b], a, 1};
    }
    default:
        return {0x02, 0x01, 0x02, 1};
    }
}

// The template: everything but the level count, lighting bytes, DPI codes,
// level mask and colours, which Build fills in.
constexpr Payload128 Template() {
    Payload128 b{};
    b[0] = 0xFF;
    b[1] = 0xFF;
    const uint8_t at48[] = {0x35, 0xD4, 0x0B, 0x04};
    const uint8_t at60[] = {0x04, 0x80, 0x03, 0x00, 0x0F, 0x04, 0x0A, 0x0A, 0x19, 0x19};
    const uint8_t at71[] = {0x02, 0x01, 0x02, 0x64, 0x64, 0x01, 0xC0,
                            0xF0, 0x03, 0x01, 0x01, 0x64, 0x00};
    std::copy(std::begin(at48), std::end(at48), b.begin() + 48);
    std::copy(std::begin(at60), std::end(at60), b.begin() + 60);
    std::copy(std::begin(at71), std::end(at71), b.begin() + 71);
    for (int i : {89, 90, 91, 97, 98, 99}) {
        b[static_cast<size_t>(i)] = 0x07;
    }
    for (int i : {101, 102, 103, 125, 126, 127}) {
        b[static_cast<size_t>(i)] = 0xFF;
    }
    return b;
}

// The configuration block of a profile's performance row.
constexpr Payload128 Build(const PerformanceRow& row) {
    Payload128 b = Template();
    const int count = row.i5Cnt & 0xFF;
    b[kLevelCount] = static_cast<uint8_t>(count);
    const Lighting light = LightingFor(row.iBrDrSp);
    b[kLightMode] = light.mode;
    b[kLightTiming] = light.timing;
    b[kLightDirection] = light.direction;
    for (size_t i = 0; i < row.iDPIx.size(); ++i) {
        b[kDpiCodes + i] = DpiCode(row.iDPIx[i]);
        b[kDpiCodesAgain + i] = DpiCode(row.iDPIx[i]);
    }
    b[kLevelMask] = LevelMask(count);
    for (size_t i = 0; i < row.iCr.size(); ++i) {
        const auto colour = static_cast<uint32_t>(row.iCr[i]);
        for (size_t ch = 0; ch < 3; ++ch) {
            const uint32_t channel = (colour >> (16 - 8 * ch)) & 0xFF;
            b[kColours + 3 * i + ch] =
                static_cast<uint8_t>(channel / 5 / static_cast<uint32_t>(light.colourDivisor));
        }
    }
    return b;
}

static_assert(DpiCode(20) == 46 && DpiCode(0) == 46 && DpiCode(101) == 46);
static_assert(DpiCode(51) == 0xBB && DpiCode(52) == 0xBB && DpiCode(100) == 0xF3);
static_assert(DpiCode(2) == 4 && DpiCode(1) == 46 && DpiCode(-5) == 46);
static_assert(LevelMask(3) == 0x07 && LevelMask(0) == 0 && LevelMask(5) == 0x1F &&
              LevelMask(6) == 0);
static_assert(LightingFor(0x00010001).timing == 0x19 && LightingFor(0x00010001).colourDivisor == 2);
static_assert(LightingFor(0x00040102).mode == 0x05 && LightingFor(0x00040102).direction == 0x01);
static_assert(Build(PerformanceRow{}).size() == 128 && Template()[71] == 0x02 &&
              Template()[83] == 0x00);

} // namespace ConfigBlock
