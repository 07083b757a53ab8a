#pragma once
// The 4-byte button-map entry of one button, from its device function code
// and the fields the adjustments read. Pure functions, checked at compile
// time below.
#include "UploadTables.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ButtonMap {

using Entry = std::array<uint8_t, 4>;

inline constexpr int kFunctionKey = 5;
inline constexpr int kFunctionUserMacro = 16;
inline constexpr int kFunctionLaunch = 17;
// Byte 0 of an entry that plays a macro block.
inline constexpr uint8_t kMacroEntry = 9;

// The function table's entry, 00 00 00 00 for a code not in it.
constexpr Entry BaseEntry(int function) {
    const int row = UploadTables::FindFunction(function);
    return row < 0 ? Entry{} : UploadTables::kFunctionTable[static_cast<size_t>(row)].entry;
}

// Play-mode code of a user macro: 0, 0, 1, 2 for modes 0..3; any other mode
// counts as 0.
constexpr uint8_t ModeCode(int mode) {
    return mode == 2 ? 1 : mode == 3 ? 2 : 0;
}

// Repeat count in the entry: the low byte of the count for modes 1..3, else 1.
constexpr uint8_t EntryCount(int mode, int count) {
    return mode >= 1 && mode <= 3 ? static_cast<uint8_t>(count & 0xFF) : 1;
}

constexpr bool PlaysMacroBlock(const Entry& entry) {
    return entry[0] == kMacroEntry;
}

// The entry of a button at `position` (0..8) whose macro block, if it plays
// one, is macro slot `macroSlotWire` on the wire.
constexpr Entry MakeEntry(int function, int id, int mode, int count, int position,
                          int macroSlotWire) {
    Entry e = BaseEntry(function);
    if (function == kFunctionKey) {
        e[1] = 0;
        e[2] = static_cast<uint8_t>(id & 0xFF);
    } else if (function == kFunctionUserMacro) {
        e[1] = ModeCode(mode);
        e[3] = EntryCount(mode, count);
    } else if (function == kFunctionLaunch) {
        e[3] = static_cast<uint8_t>(position + 1);
    }
    if (PlaysMacroBlock(e)) {
        e[2] = static_cast<uint8_t>(macroSlotWire);
    }
    return e;
}

static_assert(MakeEntry(54, 0, 0, 0, 0, 7) == Entry{0x09, 0x00, 0x07, 0x04});
static_assert(MakeEntry(16, 3, 2, 5, 0, 9) == Entry{0x09, 0x01, 0x09, 0x05});
static_assert(MakeEntry(16, 3, 1, 5, 0, 9) == Entry{0x09, 0x00, 0x09, 0x05});
static_assert(MakeEntry(16, 3, 7, 5, 0, 9) == Entry{0x09, 0x00, 0x09, 0x01});
static_assert(MakeEntry(5, 0x104, 0, 0, 0, 1) == Entry{0x00, 0x00, 0x04, 0x00});
static_assert(MakeEntry(17, 0, 0, 0, 4, 1) == Entry{0x06, 0x00, 0x0A, 0x05});
static_assert(MakeEntry(99, 0, 0, 0, 0, 1) == Entry{});

} // namespace ButtonMap
