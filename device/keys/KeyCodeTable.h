#pragma once
// The fixed translation from host virtual-key codes to the USB HID keyboard
// usages the mouse replays, with the PC set-1 make code of each key for the
// layout correction (0 where a row takes no part in it). The table is searched
// in row order, so where a virtual key or scan code occurs twice the earlier
// row wins. Codes 0xF0..0xF4, 0xF7 and 0xF8 are the program's own codes (mouse
// buttons and the like); they are not keyboard keys and pass through.
#include <array>
#include <cstddef>
#include <cstdint>

struct KeyCodeRow {
    uint8_t virtualKey;
    uint8_t deviceCode;
    uint8_t scanCode;
};

namespace KeyCodeTable {

inline constexpr std::array<KeyCodeRow, 111> kRows{{
    {0x41, 0x04, 0x1E}, // A
    {0x42, 0x05, 0x30}, // B
    {0x43, 0x06, 0x2E}, // C
    {0x44, 0x07, 0x20}, // D
    {0x45, 0x08, 0x12}, // E
    {0x46, 0x09, 0x21}, // F
    {0x47, 0x0A, 0x22}, // G
    {0x48, 0x0B, 0x23}, // H
    {0x49, 0x0C, 0x17}, // I
    {0x4A, 0x0D, 0x24}, // J
    {0x4B, 0x0E, 0x25}, // K
    {0x4C, 0x0F, 0x26}, // L
    {0x4D, 0x10, 0x32}, // M
    {0x4E, 0x11, 0x31}, // N
    {0x4F, 0x12, 0x18}, // O
    {0x50, 0x13, 0x19}, // P
    {0x51, 0x14, 0x10}, // Q
    {0x52, 0x15, 0x13}, // R
    {0x53, 0x16, 0x1F}, // S
    {0x54, 0x17, 0x14}, // T
    {0x55, 0x18, 0x16}, // U
    {0x56, 0x19, 0x2F}, // V
    {0x57, 0x1A, 0x11}, // W
    {0x58, 0x1B, 0x2D}, // X
    {0x59, 0x1C, 0x15}, // Y
    {0x5A, 0x1D, 0x2C}, // Z
    {0x31, 0x1E, 0x02}, // 1
    {0x32, 0x1F, 0x03}, // 2
    {0x33, 0x20, 0x04}, // 3
    {0x34, 0x21, 0x05}, // 4
    {0x35, 0x22, 0x06}, // 5
    {0x36, 0x23, 0x07}, // 6
    {0x37, 0x24, 0x08}, // 7
    {0x38, 0x25, 0x09}, // 8
    {0x39, 0x26, 0x0A}, // 9
    {0x30, 0x27, 0x0B}, // 0
    {0x0D, 0x28, 0x1C}, // Enter
    {0x1B, 0x29, 0x01}, // Esc
    {0x08, 0x2A, 0x0E}, // Backspace
    {0x09, 0x2B, 0x0F}, // Tab
    {0x20, 0x2C, 0x39}, // Space
    {0xBD, 0x2D, 0x0C}, // OEM -
    {0xBB, 0x2E, 0x0D}, // OEM =
    {0xDB, 0x2F, 0x1A}, // OEM [
    {0xDD, 0x30, 0x1B}, // OEM ]
    {0xDC, 0x31, 0x2B}, // OEM backslash
    {0xBA, 0x33, 0x27}, // OEM ;
    {0xDE, 0x34, 0x28}, // OEM '
    {0xC0, 0x35, 0x29}, // OEM `
    {0xBC, 0x36, 0x33}, // OEM ,
    {0xBE, 0x37, 0x34}, // OEM .
    {0xBF, 0x38, 0x35}, // OEM /
    {0x14, 0x39, 0x3A}, // Caps Lock
    {0x70, 0x3A, 0x3B}, // F1
    {0x71, 0x3B, 0x3C}, // F2
    {0x72, 0x3C, 0x3D}, // F3
    {0x73, 0x3D, 0x3E}, // F4
    {0x74, 0x3E, 0x3F}, // F5
    {0x75, 0x3F, 0x40}, // F6
    {0x76, 0x40, 0x41}, // F7
    {0x77, 0x41, 0x42}, // F8
    {0x78, 0x42, 0x43}, // F9
    {0x79, 0x43, 0x44}, // F10
    {0x7A, 0x44, 0x57}, // F11
    {0x7B, 0x45, 0x58}, // F12
    {0x2C, 0x46, 0},    // Print Screen
    {0x91, 0x47, 0},    // Scroll Lock
    {0x13, 0x48, 0},    // Pause
    {0x2D, 0x49, 0},    // Insert
    {0x24, 0x4A, 0},    // Home
    {0x21, 0x4B, 0},    // Page Up
    {0x2E, 0x4C, 0},    // Delete
    {0x23, 0x4D, 0},    // End
    {0x22, 0x4E, 0},    // Page Down
    {0x27, 0x4F, 0},    // Right
    {0x25, 0x50, 0},    // Left
    {0x28, 0x51, 0},    // Down
    {0x26, 0x52, 0},    // Up
    {0x90, 0x53, 0},    // Num Lock
    {0x6F, 0x54, 0},    // Numpad /
    {0x6A, 0x55, 0},    // Numpad *
    {0x6D, 0x56, 0},    // Numpad -
    {0x6B, 0x57, 0},    // Numpad +
    {0x6C, 0x58, 0},    // Numpad separator
    {0x61, 0x59, 0},    // Numpad 1
    {0x62, 0x5A, 0},    // Numpad 2
    {0x63, 0x5B, 0},    // Numpad 3
    {0x64, 0x5C, 0},    // Numpad 4
    {0x65, 0x5D, 0},    // Numpad 5
    {0x67, 0x5F, 0},    // Numpad 7 (listed before Numpad 6)
    {0x66, 0x5E, 0},    // Numpad 6
    {0x68, 0x60, 0},    // Numpad 8
    {0x69, 0x61, 0},    // Numpad 9
    {0x60, 0x62, 0},    // Numpad 0
    {0x6E, 0x63, 0},    // Numpad .
    {0x5D, 0x65, 0},    // Application
    {0xA2, 0xE0, 0},    // Left Ctrl
    {0xA0, 0xE1, 0},    // Left Shift
    {0xA4, 0xE2, 0},    // Left Alt
    {0x5B, 0xE3, 0},    // Left Windows
    {0xA3, 0xE4, 0},    // Right Ctrl
    {0xA1, 0xE5, 0},    // Right Shift
    {0xA5, 0xE6, 0},    // Right Alt
    {0x5C, 0xE7, 0},    // Right Windows
    {0xF0, 0xF0, 0},    // program code
    {0xF1, 0xF1, 0},    // program code
    {0xF2, 0xF2, 0},    // program code
    {0xF3, 0xF3, 0},    // program code
    {0xF4, 0xF4, 0},    // program code
    {0xF7, 0xF7, 0},    // program code
    {0xF8, 0xF8, 0},    // program code
}};

// Device codes in this range (letters, digits, Enter, Esc, Backspace, Tab,
// Space, punctuation, Caps Lock, F1-F12) are corrected for the keyboard
// layout; every other key is sent as the table gives it.
inline constexpr int kLayoutFirst = 4;
inline constexpr int kLayoutLast = 69;

namespace detail {

// For every byte value, the index of the first row whose column (chosen by
// `column`) holds it, or -1: the row-order search done once, at compile time.
template <typename Column> constexpr std::array<int16_t, 256> FirstRowBy(Column column) {
    std::array<int16_t, 256> index{};
    index.fill(-1);
    for (int i = static_cast<int>(kRows.size()) - 1; i >= 0; --i) {
        index[column(kRows[static_cast<size_t>(i)])] = static_cast<int16_t>(i);
    }
    return index;
}

inline constexpr std::array<int16_t, 256> kRowByVirtualKey =
    FirstRowBy([](const KeyCodeRow& r) { return r.virtualKey; });
inline constexpr std::array<int16_t, 256> kRowByScanCode =
    FirstRowBy([](const KeyCodeRow& r) { return r.scanCode; });

} // namespace detail

// Index of the first row whose virtual key equals vk, or -1.
constexpr int FindVirtualKey(int vk) {
    return vk >= 0 && vk <= 0xFF ? detail::kRowByVirtualKey[static_cast<size_t>(vk)] : -1;
}

// Index of the first row whose scan code equals scan, or -1.
constexpr int FindScanCode(int scan) {
    return scan >= 0 && scan <= 0xFF ? detail::kRowByScanCode[static_cast<size_t>(scan)] : -1;
}

namespace detail {
// The indexes agree with a plain search in row order for every byte value.
constexpr bool IndexesMatchRowOrderSearch() {
    for (int v = 0; v < 256; ++v) {
        int byVk = -1;
        int byScan = -1;
        for (int i = static_cast<int>(kRows.size()) - 1; i >= 0; --i) {
            byVk = kRows[static_cast<size_t>(i)].virtualKey == v ? i : byVk;
            byScan = kRows[static_cast<size_t>(i)].scanCode == v ? i : byScan;
        }
        if (byVk != FindVirtualKey(v) || byScan != FindScanCode(v)) {
            return false;
        }
    }
    return true;
}
} // namespace detail

static_assert(detail::IndexesMatchRowOrderSearch());
static_assert(kRows[89].virtualKey == 0x67 && kRows[90].virtualKey == 0x66);
static_assert(kRows[FindVirtualKey(0x67)].deviceCode == 0x5F);
static_assert(kRows[FindVirtualKey(0x66)].deviceCode == 0x5E);
static_assert(kRows[FindScanCode(0x10)].deviceCode == 0x14);
static_assert(FindVirtualKey(0x07) == -1);
static_assert(kRows[FindScanCode(0)].virtualKey == 0x2C);

} // namespace KeyCodeTable
