/*
 * Maps each list kind to parallel tables of item caption ids and device codes, and builds on them.
 * byFun is derived from a record's kind and item. Selecting or disabling rewrites the kind, item,
 * texts and byFun in a fixed order. The primary-click checks keep the one button holding item 0 of
 * the Mouse kind from losing it. Category captions and factory functions are plain table lookups.
 */
#include "CButtonFunctions.h"

#include "CLanguage.h"
#include "CSql.h"
#include "FunctionCodes.h"
#include "SqlCatalogue.h"

#include <algorithm>

namespace {

// The texts of the items of each list kind; the items' device codes are in
// FunctionCodes.h, in the same order.

// language string ids
constexpr std::array kMouseItems{1005, 1006, 1007, 1012, 1011, 1008, 1013, 1014, 1015, 1016, 1027};

// language string ids
constexpr std::array kDpiItems{1101, 1019, 1020};

// language string ids
constexpr std::array kProfileItems{1024, 1025, 1026};

// language string ids
constexpr std::array kMediaItems{1038, 1039, 1037, 1036, 1035, 1033, 1034};

// language string ids
constexpr std::array kShortcutItems{1093, 1103, 1099, 1102, 1100, 1071, 1074, 1075, 1076};

// language string ids
constexpr std::array kCategoryCaptions{56, 57, 58, 59, 60, 61, 62, 63, 64, 65};

// Caption and code tables are indexed by the same iClick, so equal lengths keep every valid item
// in range for both.
static_assert(kMouseItems.size() == FunctionCodes::kMouse.size());
static_assert(kDpiItems.size() == FunctionCodes::kDpi.size());
static_assert(kProfileItems.size() == FunctionCodes::kProfile.size());
static_assert(kMediaItems.size() == FunctionCodes::kMedia.size());
static_assert(kShortcutItems.size() == FunctionCodes::kShortcut.size());

constexpr std::array<CButtonFunctions::FactoryFunction, CButtonFunctions::kKeyCount> kFactory{{
    {1, FunctionKind::Mouse, 0, 1},   // left button
    {2, FunctionKind::Mouse, 1, 2},   // right button
    {3, FunctionKind::Mouse, 2, 3},   // middle button
    {4, FunctionKind::Dpi, 0, 13},    // DPI cycle
    {5, FunctionKind::Mouse, 10, 21}, // rapid fire
    {6, FunctionKind::Mouse, 6, 9},   // scroll up
    {7, FunctionKind::Mouse, 7, 10},  // scroll down
    {8, FunctionKind::Mouse, 4, 7},   // forward (button code 244)
    {9, FunctionKind::Mouse, 3, 8},   // back (button code 243)
}};

} // namespace

std::span<const int> CButtonFunctions::ItemStringIds(FunctionKind kind) {
    switch (kind) {
    case FunctionKind::Mouse:
        return kMouseItems;
    case FunctionKind::Dpi:
        return kDpiItems;
    case FunctionKind::Profile:
        return kProfileItems;
    case FunctionKind::Media:
        return kMediaItems;
    case FunctionKind::Shortcut:
        return kShortcutItems;
    // Key, Macro, Launch, Disabled, Default and unknown kinds get an empty span, so HasItem is
    // false for every iClick of them.
    default:
        return {};
    }
}

std::span<const int> CButtonFunctions::ItemCodes(FunctionKind kind) {
    return FunctionCodes::ItemCodes(kind);
}

bool CButtonFunctions::HasItem(FunctionKind kind, int iClick) {
    // Example: Dpi has three items, so iClick 0 to 2 pass while 3 and -1 fail.
    return iClick >= 0 && static_cast<size_t>(iClick) < ItemCodes(kind).size();
}

int CButtonFunctions::DeriveByFun(const ButtonAssignment& record) {
    // iButton holds the kind as an int; a value matching no list or fixed-code kind falls to the
    // default branch.
    const auto kind = static_cast<FunctionKind>(record.iButton);
    switch (kind) {
    case FunctionKind::Key:
        return kKeyCode;
    case FunctionKind::Macro:
        return kMacroCode;
    case FunctionKind::Launch:
        return kLaunchCode;
    case FunctionKind::Disabled:
        return kDisabledCode;
    case FunctionKind::Mouse:
    case FunctionKind::Dpi:
    case FunctionKind::Profile:
    case FunctionKind::Media:
    case FunctionKind::Shortcut:
        if (HasItem(kind, record.iClick)) {
            return ItemCodes(kind)[static_cast<size_t>(record.iClick)];
        }
        return record.byFun; // no such item: keep what the record holds
    default:
        return record.byFun; // Default and unknown kinds
    }
}

int CButtonFunctions::CategoryStringId(FunctionKind kind) {
    const int k = static_cast<int>(kind);
    // Ten captions cover kinds 0 to 9. For example, kind 9 gives 65, the Disabled caption, and any
    // other value gives 0.
    if (k < 0 || k >= static_cast<int>(kCategoryCaptions.size())) {
        return 0;
    }
    return kCategoryCaptions[static_cast<size_t>(k)];
}

QString CButtonFunctions::ItemText(const CLanguage& language, FunctionKind kind, int iClick) {
    if (!HasItem(kind, iClick)) {
        return {};
    }
    return language.String(ItemStringIds(kind)[static_cast<size_t>(iClick)]);
}

void CButtonFunctions::SelectItem(ButtonAssignment& record, const CLanguage& language,
                                  FunctionKind kind, int iClick) {
    // An item outside the kind's list leaves the record untouched.
    if (!HasItem(kind, iClick)) {
        return;
    }
    // Kind and item are set before ApplyByFun because it derives byFun from them; both texts are
    // first fitted to their column sizes.
    record.iButton = static_cast<int>(kind);
    record.iClick = iClick;
    record.keyName = ItemText(language, kind, iClick);
    record.byString = record.keyName;
    FitTexts(record);
    ApplyByFun(record);
}

void CButtonFunctions::MakeDisabled(ButtonAssignment& record, const CLanguage& language) {
    record.iButton = static_cast<int>(FunctionKind::Disabled);
    record.iClick = 0;
    // 65 is the Disabled category caption, the same id CategoryStringId returns for kind 9.
    record.keyName = language.String(65);
    record.byString = record.keyName;
    FitTexts(record);
    ApplyByFun(record);
}

bool CButtonFunctions::IsPrimaryClick(const ButtonAssignment& record) {
    return record.iButton == static_cast<int>(FunctionKind::Mouse) && record.iClick == 0;
}

int CButtonFunctions::CountPrimaryClicks(std::span<const ButtonAssignment> records) {
    return static_cast<int>(std::count_if(records.begin(), records.end(), IsPrimaryClick));
}

int CButtonFunctions::SolePrimaryClickKey(std::span<const ButtonAssignment> records) {
    if (CountPrimaryClicks(records) != 1) {
        return 0;
    }
    // A count of exactly one guarantees find_if finds a record, so the dereference stays in range.
    return std::find_if(records.begin(), records.end(), IsPrimaryClick)->keyID;
}

bool CButtonFunctions::MayReassign(std::span<const ButtonAssignment> records, int keyID) {
    const int sole = SolePrimaryClickKey(records);
    // Example: if only keyID 1 holds the primary click, key 1 may not be reassigned but key 2 may.
    // With no holder or two holders, every key may be reassigned.
    return sole == 0 || sole != keyID;
}

void CButtonFunctions::FitTexts(ButtonAssignment& record) {
    record.keyName = CSql::Fit(record.keyName, Sql::kKeyNameBuffer);
    record.byString = CSql::Fit(record.byString, Sql::kByStringBuffer);
}

const std::array<CButtonFunctions::FactoryFunction, CButtonFunctions::kKeyCount>&
CButtonFunctions::FactoryFunctions() {
    return kFactory;
}
