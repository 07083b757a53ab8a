#pragma once
// The device function codes (byFun) of a button assignment: the fixed code of
// each kind without items, and for each kind with a list the code of every
// item (iClick) in list order. The button pages derive byFun from these
// tables, and whatever checks a stored or imported record compares against
// them, so both always agree.
#include "ButtonAssignment.h"

#include <array>
#include <optional>
#include <span>

namespace FunctionCodes {

// Kinds without items.
inline constexpr int kKey = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kMacro = 16;
inline constexpr int kLaunch = 17;

// Item codes, in item order.
inline constexpr std::array kMouse{1, 2, 3, 8, 7, 4, 9, 10, 11, 12, 21};
inline constexpr std::array kDpi{13, 14, 15};
inline constexpr std::array kProfile{18, 19, 20};
inline constexpr std::array kMedia{31, 32, 30, 29, 28, 26, 27};
inline constexpr std::array kShortcut{115, 124, 51, 125, 48, 49, 53, 54, 55};

// The Launch kind has two items without a list of codes: 0 a program, 1 a web
// address; both use kLaunch.
inline constexpr int kLaunchItems = 2;

// Item codes of a list kind (Mouse, Dpi, Profile, Media, Shortcut); empty for
// every other kind.
constexpr std::span<const int> ItemCodes(FunctionKind kind) {
    switch (kind) {
    case FunctionKind::Mouse:
        return kMouse;
    case FunctionKind::Dpi:
        return kDpi;
    case FunctionKind::Profile:
        return kProfile;
    case FunctionKind::Media:
        return kMedia;
    case FunctionKind::Shortcut:
        return kShortcut;
    default:
        return {};
    }
}

// The code a window stores for item iClick of kind; nothing for Default, for
// an unknown kind and for an item the kind does not have.
constexpr std::optional<int> CodeOf(FunctionKind kind, int iClick) {
    switch (kind) {
    case FunctionKind::Key:
        return iClick == 0 ? std::optional<int>(kKey) : std::nullopt;
    case FunctionKind::Macro:
        return iClick == 0 ? std::optional<int>(kMacro) : std::nullopt;
    case FunctionKind::Disabled:
        return iClick == 0 ? std::optional<int>(kDisabled) : std::nullopt;
    case FunctionKind::Launch:
        return iClick >= 0 && iClick < kLaunchItems ? std::optional<int>(kLaunch) : std::nullopt;
    case FunctionKind::Mouse:
    case FunctionKind::Dpi:
    case FunctionKind::Profile:
    case FunctionKind::Media:
    case FunctionKind::Shortcut: {
        const std::span<const int> codes = ItemCodes(kind);
        if (iClick < 0 || static_cast<size_t>(iClick) >= codes.size()) {
            return std::nullopt;
        }
        return codes[static_cast<size_t>(iClick)];
    }
    default:
        return std::nullopt;
    }
}

// Whether some window stores code for some kind and item.
constexpr bool IsKnownCode(int code) {
    if (code == kKey || code == kDisabled || code == kMacro || code == kLaunch) {
        return true;
    }
    for (const FunctionKind kind : {FunctionKind::Mouse, FunctionKind::Dpi, FunctionKind::Profile,
                                    FunctionKind::Media, FunctionKind::Shortcut}) {
        for (const int c : ItemCodes(kind)) {
            if (c == code) {
                return true;
            }
        }
    }
    return false;
}

static_assert(CodeOf(FunctionKind::Media, 0) == 31);
static_assert(CodeOf(FunctionKind::Launch, 1) == kLaunch);
static_assert(!CodeOf(FunctionKind::Mouse, 11));
static_assert(IsKnownCode(125) && !IsKnownCode(57) && !IsKnownCode(0));

} // namespace FunctionCodes
