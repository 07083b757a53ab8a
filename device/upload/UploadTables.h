#pragma once
// Fixed tables of the configuration upload: where each of the nine buttons
// sits in the button map, the base button-map entry of every device function
// code, the built-in key sequences of the shortcut functions, and the DPI
// code of every DPI setting value. Checked at compile time below, also
// against the function codes the button pages store (FunctionCodes.h, the one
// list of kinds, items and codes on the program's side).
#include "FunctionCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace UploadTables {

// Button position (key-id order 0..8) -> slot of the 16-slot button map.
// Slots 7..13 are never used.
inline constexpr std::array<int, 9> kButtonSlots{0, 1, 2, 5, 6, 15, 14, 4, 3};

struct FunctionEntry {
    uint8_t code;
    std::array<uint8_t, 4> entry;
};

// Device function code -> base button-map entry. A code not listed here maps
// to 00 00 00 00.
inline constexpr std::array<FunctionEntry, 75> kFunctionTable{{
    {1, {0x01, 0x00, 0xF0, 0x00}},   {2, {0x01, 0x00, 0xF1, 0x00}},
    {3, {0x01, 0x00, 0xF2, 0x00}},   {4, {0x0A, 0xF0, 0x32, 0x02}},
    {5, {0x00, 0x00, 0x00, 0x00}},   {6, {0x00, 0x00, 0x00, 0x00}},
    {7, {0x01, 0x00, 0xF4, 0x00}},   {8, {0x01, 0x00, 0xF3, 0x00}},
    {9, {0x04, 0x00, 0x01, 0x00}},   {10, {0x04, 0x00, 0x02, 0x00}},
    {11, {0x04, 0x00, 0x04, 0x00}},  {12, {0x04, 0x00, 0x03, 0x00}},
    {13, {0x07, 0x00, 0x03, 0x00}},  {14, {0x07, 0x00, 0x01, 0x00}},
    {15, {0x07, 0x00, 0x02, 0x00}},  {16, {0x09, 0x00, 0x00, 0x00}},
    {17, {0x06, 0x00, 0x0A, 0x00}},  {18, {0x08, 0x00, 0x03, 0x00}},
    {19, {0x08, 0x00, 0x01, 0x00}},  {20, {0x08, 0x00, 0x02, 0x00}},
    {21, {0x0A, 0xF0, 0x10, 0x00}},  {22, {0x0A, 0x01, 0x00, 0x00}},
    {23, {0x00, 0x08, 0x00, 0x00}},  {24, {0x06, 0x00, 0xA0, 0x00}},
    {25, {0x03, 0x00, 0x83, 0x01}},  {26, {0x03, 0x00, 0xB6, 0x00}},
    {27, {0x03, 0x00, 0xB5, 0x00}},  {28, {0x03, 0x00, 0xCD, 0x00}},
    {29, {0x03, 0x00, 0xB7, 0x00}},  {30, {0x03, 0x00, 0xE2, 0x00}},
    {31, {0x03, 0x00, 0xE9, 0x00}},  {32, {0x03, 0x00, 0xEA, 0x00}},
    {33, {0x03, 0x00, 0x92, 0x01}},  {34, {0x03, 0x00, 0x8A, 0x01}},
    {35, {0x03, 0x00, 0x2A, 0x02}},  {36, {0x03, 0x00, 0x25, 0x02}},
    {37, {0x03, 0x00, 0x24, 0x02}},  {38, {0x03, 0x00, 0x26, 0x02}},
    {39, {0x03, 0x00, 0x94, 0x01}},  {40, {0x03, 0x00, 0x27, 0x02}},
    {41, {0x03, 0x00, 0x23, 0x02}},  {42, {0x03, 0x00, 0x21, 0x02}},
    {48, {0x09, 0x00, 0x00, 0x04}},  {49, {0x09, 0x00, 0x00, 0x04}},
    {50, {0x09, 0x00, 0x00, 0x04}},  {51, {0x09, 0x00, 0x00, 0x04}},
    {52, {0x03, 0x00, 0x94, 0x01}},  {53, {0x09, 0x00, 0x00, 0x04}},
    {54, {0x09, 0x00, 0x00, 0x04}},  {55, {0x09, 0x00, 0x00, 0x04}},
    {56, {0x09, 0x00, 0x00, 0x04}},  {57, {0x09, 0x00, 0x00, 0x04}},
    {58, {0x09, 0x00, 0x00, 0x04}},  {59, {0x09, 0x00, 0x00, 0x04}},
    {60, {0x09, 0x00, 0x00, 0x04}},  {61, {0x09, 0x00, 0x00, 0x04}},
    {62, {0x09, 0x00, 0x00, 0x04}},  {63, {0x09, 0x00, 0x00, 0x04}},
    {69, {0x09, 0x00, 0x00, 0x06}},  {70, {0x09, 0x00, 0x00, 0x04}},
    {71, {0x09, 0x00, 0x00, 0x06}},  {72, {0x09, 0x00, 0x00, 0x04}},
    {80, {0x0A, 0xF0, 0x32, 0x03}},  {81, {0x05, 0x00, 0x01, 0x00}},
    {82, {0x05, 0x00, 0x02, 0x00}},  {83, {0x05, 0x00, 0x03, 0x00}},
    {85, {0x09, 0x00, 0x00, 0x04}},  {112, {0x09, 0x00, 0x00, 0x04}},
    {113, {0x09, 0x00, 0x00, 0x04}}, {115, {0x09, 0x00, 0x00, 0x04}},
    {116, {0x09, 0x00, 0x00, 0x04}}, {119, {0x00, 0x08, 0x00, 0x00}},
    {120, {0x09, 0x00, 0x00, 0x04}}, {124, {0x09, 0x00, 0x00, 0x04}},
    {125, {0x09, 0x00, 0x00, 0x04}},
}};

// A built-in key sequence: the first bytes of its macro block (the rest is
// zero). Ten bytes for a two-key chord, fourteen for a three-key chord.
struct BuiltinSequence {
    uint8_t code;
    uint8_t length;
    std::array<uint8_t, 14> bytes;
};

inline constexpr std::array<BuiltinSequence, 22> kBuiltinSequences{{
    {54, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x06, 0x81, 0x06, 0x81, 0xE0}},  // Ctrl+C
    {53, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x1B, 0x81, 0x1B, 0x81, 0xE0}},  // Ctrl+X
    {59, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x11, 0x81, 0x11, 0x81, 0xE0}},  // Ctrl+N
    {61, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x12, 0x81, 0x12, 0x81, 0xE0}},  // Ctrl+O
    {55, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x19, 0x81, 0x19, 0x81, 0xE0}},  // Ctrl+V
    {62, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x13, 0x81, 0x13, 0x81, 0xE0}},  // Ctrl+P
    {63, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x1C, 0x81, 0x1C, 0x81, 0xE0}},  // Ctrl+Y
    {60, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x16, 0x81, 0x16, 0x81, 0xE0}},  // Ctrl+S
    {56, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x1D, 0x81, 0x1D, 0x81, 0xE0}},  // Ctrl+Z
    {49, 10, {0x00, 0x01, 0x01, 0xE2, 0x01, 0x3D, 0x81, 0x3D, 0x81, 0xE2}},  // Alt+F4
    {116, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x09, 0x81, 0x09, 0x81, 0xE0}}, // Ctrl+F
    {70, 10, {0x00, 0x01, 0x01, 0xE0, 0x01, 0x08, 0x81, 0x08, 0x81, 0xE0}},  // Ctrl+E
    {51, 10, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x07, 0x81, 0x07, 0x81, 0xE3}},  // Win+D
    {50, 10, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x15, 0x81, 0x15, 0x81, 0xE3}},  // Win+R
    {48, 10, {0x00, 0x01, 0x01, 0xE2, 0x01, 0x2B, 0x81, 0x2B, 0x81, 0xE2}},  // Alt+Tab
    {125, 10, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x2B, 0x81, 0x2B, 0x81, 0xE3}}, // Win+Tab
    {85, 10, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x0F, 0x81, 0x0F, 0x81, 0xE3}},  // Win+L
    {124, 10, {0x00, 0x01, 0x01, 0xE3, 0x01, 0x18, 0x81, 0x18, 0x81, 0xE3}}, // Win+U
    {115,
     14,
     {0x00, 0x01, 0x01, 0xE0, 0x01, 0xE1, 0x01, 0x29, 0x81, 0x29, 0x81, 0xE1, 0x81,
      0xE0}}, // Ctrl+Shift+Esc
    {69,
     14,
     {0x00, 0x01, 0x01, 0xE0, 0x01, 0xE1, 0x01, 0x16, 0x81, 0x16, 0x81, 0xE1, 0x81,
      0xE0}}, // Ctrl+Shift+S
    {71,
     14,
     {0x00, 0x01, 0x01, 0xE2, 0x01, 0x2C, 0x01, 0x1B, 0x81, 0x1B, 0x81, 0x2C, 0x81,
      0xE2}}, // Alt+Space+X
    {72,
     14,
     {0x00, 0x01, 0x01, 0xE2, 0x01, 0x2C, 0x01, 0x11, 0x81, 0x11, 0x81, 0x2C, 0x81,
      0xE2}}, // Alt+Space+N
}};

// Codes whose entry asks for a macro block but that have no sequence: their
// block is sent all zero.
inline constexpr std::array<uint8_t, 5> kEmptySequenceCodes{57, 58, 112, 113, 120};

// DPI code of the DPI setting values 2..50 (index v - 2).
inline constexpr std::array<uint8_t, 49> kDpiCodes{
    4,  6,  8,  11, 13, 15, 18, 20, 22,  25,  27,  29,  32,  34,  36, 39, 41,
    43, 46, 48, 50, 52, 55, 57, 59, 62,  64,  66,  69,  71,  73,  76, 78, 80,
    83, 85, 87, 90, 92, 94, 97, 99, 101, 104, 106, 108, 111, 113, 115};

// Index of the function-table row for a code, or -1.
constexpr int FindFunction(int code) {
    for (int i = 0; i < static_cast<int>(kFunctionTable.size()); ++i) {
        if (kFunctionTable[i].code == code) {
            return i;
        }
    }
    return -1;
}

// Index of the built-in sequence for a code, or -1.
constexpr int FindSequence(int code) {
    for (int i = 0; i < static_cast<int>(kBuiltinSequences.size()); ++i) {
        if (kBuiltinSequences[i].code == code) {
            return i;
        }
    }
    return -1;
}

constexpr bool IsEmptySequenceCode(int code) {
    for (uint8_t c : kEmptySequenceCodes) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

namespace detail {

constexpr bool FunctionCodesUnique() {
    for (size_t i = 0; i < kFunctionTable.size(); ++i) {
        for (size_t j = i + 1; j < kFunctionTable.size(); ++j) {
            if (kFunctionTable[i].code == kFunctionTable[j].code) {
                return false;
            }
        }
    }
    return true;
}

// Every sequence and every empty-sequence code must belong to a function
// whose entry asks for a macro block (byte 0 = 9), and no code may be both.
constexpr bool SequencesBelongToMacroEntries() {
    for (const BuiltinSequence& s : kBuiltinSequences) {
        const int row = FindFunction(s.code);
        if (row < 0 || kFunctionTable[row].entry[0] != 9 || IsEmptySequenceCode(s.code)) {
            return false;
        }
        if (s.length != 10 && s.length != 14) {
            return false;
        }
        for (size_t i = s.length; i < s.bytes.size(); ++i) {
            if (s.bytes[i] != 0) {
                return false;
            }
        }
    }
    for (uint8_t c : kEmptySequenceCodes) {
        const int row = FindFunction(c);
        if (row < 0 || kFunctionTable[row].entry[0] != 9) {
            return false;
        }
    }
    return true;
}

// Every function whose entry asks for a macro block, other than the user
// macro (16), has a sequence or is an empty-sequence code.
constexpr bool MacroEntriesHaveSequences() {
    for (const FunctionEntry& f : kFunctionTable) {
        if (f.entry[0] == 9 && f.code != 16 && FindSequence(f.code) < 0 &&
            !IsEmptySequenceCode(f.code)) {
            return false;
        }
    }
    return true;
}

// Every code a button page can store has its button-map entry; a list kind's
// items map to entries of their own sort (mouse buttons 01, wheel 04, turbo
// 0A, DPI 07, profile 08, media keys 03, shortcuts 09 with a key sequence).
constexpr bool StoredCodesHaveEntries() {
    for (int code : {FunctionCodes::kKey, FunctionCodes::kDisabled, FunctionCodes::kMacro,
                     FunctionCodes::kLaunch}) {
        if (FindFunction(code) < 0) {
            return false;
        }
    }
    const auto allOf = [](FunctionKind kind, std::initializer_list<uint8_t> firstBytes,
                          bool sequence) {
        for (int code : FunctionCodes::ItemCodes(kind)) {
            const int row = FindFunction(code);
            if (row < 0) {
                return false;
            }
            bool known = false;
            for (uint8_t b : firstBytes) {
                known = known || kFunctionTable[static_cast<size_t>(row)].entry[0] == b;
            }
            if (!known || (sequence && FindSequence(code) < 0)) {
                return false;
            }
        }
        return true;
    };
    return allOf(FunctionKind::Mouse, {0x01, 0x04, 0x0A}, false) &&
           allOf(FunctionKind::Dpi, {0x07}, false) && allOf(FunctionKind::Profile, {0x08}, false) &&
           allOf(FunctionKind::Media, {0x03}, false) && allOf(FunctionKind::Shortcut, {0x09}, true);
}

constexpr bool SlotsDistinct() {
    for (size_t i = 0; i < kButtonSlots.size(); ++i) {
        if (kButtonSlots[i] < 0 || kButtonSlots[i] > 15 ||
            (kButtonSlots[i] >= 7 && kButtonSlots[i] <= 13)) {
            return false;
        }
        for (size_t j = i + 1; j < kButtonSlots.size(); ++j) {
            if (kButtonSlots[i] == kButtonSlots[j]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace detail

static_assert(detail::FunctionCodesUnique());
static_assert(detail::SequencesBelongToMacroEntries());
static_assert(detail::MacroEntriesHaveSequences());
static_assert(detail::SlotsDistinct());
static_assert(detail::StoredCodesHaveEntries());
static_assert(kDpiCodes.front() == 4 && kDpiCodes[20 - 2] == 46 && kDpiCodes.back() == 115);

} // namespace UploadTables
