/*
 * Maps Qt key events to virtual-key codes. FromEvent takes the Qt key, the keypad modifier and the
 * native key symbol. FromKey tries keypad keys first, then digits and letters, function keys, the
 * Windows keys and the general table. Sided is a separate step the caller applies to turn a Shift,
 * Ctrl or Alt code into its left or right form by the native key symbol.
 */
#include "CQtVirtualKey.h"

#include <QKeyEvent>

#include <utility>

namespace {
// X11 keysyms of the right-hand modifier keys, compared with the event's native key value.
constexpr quint32 kXkSuperR = 0xffec;
constexpr quint32 kXkMetaR = 0xffe8;
constexpr quint32 kXkShiftR = 0xffe2;
constexpr quint32 kXkControlR = 0xffe4;
constexpr quint32 kXkAltR = 0xffea;
constexpr quint32 kXkAltGr = 0xfe03; // ISO_Level3_Shift

// The first match wins, and several Qt keys share one code; for example, Tab and Backtab both give
// 9.
constexpr std::pair<int, int> kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44},
    {Qt::Key_SysReq, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Menu, 93},
    {Qt::Key_Sleep, 95},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Back, 166},
    {Qt::Key_Forward, 167},
    {Qt::Key_Refresh, 168},
    {Qt::Key_Stop, 169},
    {Qt::Key_Search, 170},
    {Qt::Key_Favorites, 171},
    {Qt::Key_HomePage, 172},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_LaunchMail, 180},
    {Qt::Key_LaunchMedia, 181},
    {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183},
    // Punctuation, unshifted and shifted, as on a US keyboard.
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Consulted only for keypad events. Comma and period both give 110.
constexpr std::pair<int, int> kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},    {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111},   {Qt::Key_Enter, 13},  {Qt::Key_Return, 13},
    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},   {Qt::Key_Home, 36},   {Qt::Key_End, 35},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34}, {Qt::Key_Left, 37},   {Qt::Key_Right, 39},
    {Qt::Key_Up, 38},        {Qt::Key_Down, 40},     {Qt::Key_Clear, 12},
};
} // namespace

int CQtVirtualKey::FromEvent(const QKeyEvent& event) {
    return FromKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                   event.nativeVirtualKey());
}

int CQtVirtualKey::Sided(int vk, quint32 keySym) {
    switch (vk) {
    case 16:
        // Only the right-shift keysym gives 161; any other value, including 0, gives the left code
        // 160.
        return keySym == kXkShiftR ? 161 : 160;
    case 17:
        return keySym == kXkControlR ? 163 : 162;
    case 18:
        // AltGr counts as the right Alt.
        return keySym == kXkAltR || keySym == kXkAltGr ? 165 : 164;
    default:
        return vk;
    }
}

int CQtVirtualKey::FromKey(int key, bool keypad, quint32 keySym) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            // For example, keypad 7 gives 96 + 7 = 103.
            return 96 + (key - Qt::Key_0);
        }
        for (const auto& [qt, vk] : kKeypad) {
            // A keypad key found in neither list falls through to the ordinary mapping below.
            if (qt == key) {
                return vk;
            }
        }
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        // Qt's codes for 0–9 and A–Z equal their ASCII values.
        return key; // the same codes as the characters
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // F1 gives 112, F12 gives 123 and F24 gives 135.
        return 112 + (key - Qt::Key_F1);
    }
    if (key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R) {
        // The right code 92 comes from Super_R or from a right super or meta keysym; anything else
        // is the left key, 91.
        return key == Qt::Key_Super_R || keySym == kXkSuperR || keySym == kXkMetaR ? 92 : 91;
    }
    for (const auto& [qt, vk] : kKeys) {
        if (qt == key) {
            return vk;
        }
    }
    // The key dialog captures nothing for -1.
    return -1;
}
