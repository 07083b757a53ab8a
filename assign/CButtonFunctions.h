#pragma once
// The codes of a button assignment: for every function kind its items (the
// language string of each item's text and the device function code the item
// stands for), the derivation of byFun from kind and item, the primary-click
// rule, the factory function of each key, and the fitting of the record's
// texts to their columns.
#include "ButtonAssignment.h"
#include "FunctionCodes.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

class CLanguage;

class CButtonFunctions {
public:
    static constexpr int kKeyCount = 9;
    // Device function codes of the kinds without items.
    static constexpr int kKeyCode = FunctionCodes::kKey;
    static constexpr int kMacroCode = FunctionCodes::kMacro;
    static constexpr int kLaunchCode = FunctionCodes::kLaunch;
    static constexpr int kDisabledCode = FunctionCodes::kDisabled;
    // Language string of the "Disabled" category caption.
    static constexpr int kDisabledCaptionId = 65;

    // Items of a kind that has a list (Mouse, Dpi, Profile, Media, Shortcut);
    // empty for every other kind.
    static std::span<const int> ItemStringIds(FunctionKind kind);
    static std::span<const int> ItemCodes(FunctionKind kind);
    static bool HasItem(FunctionKind kind, int iClick);

    // The device function code the record stands for: Key 5, Macro 16,
    // Launch 17, Disabled 6, the item's code for the list kinds; the record's
    // own byFun for Default, for any other kind and for an item outside the
    // kind's list.
    static int DeriveByFun(const ButtonAssignment& record);
    static void ApplyByFun(ButtonAssignment& record) { record.byFun = DeriveByFun(record); }

    // Caption of category k of the function chooser (kinds 0 to 9): 56 + k.
    static int CategoryStringId(FunctionKind kind);
    // Display text of an item; empty when the kind has no such item.
    static QString ItemText(const CLanguage& language, FunctionKind kind, int iClick);

    // Selecting item iClick of a list kind: kind, item, both texts and byFun.
    static void SelectItem(ButtonAssignment& record, const CLanguage& language, FunctionKind kind,
                           int iClick);
    // Confirming the Disabled category: kind 9, item 0, code 6, both texts the
    // category caption; every other field is kept.
    static void MakeDisabled(ButtonAssignment& record, const CLanguage& language);

    // Primary click: the Mouse kind with item 0 (the left button).
    static bool IsPrimaryClick(const ButtonAssignment& record);
    static int CountPrimaryClicks(std::span<const ButtonAssignment> records);
    // The keyID of the only record holding the primary click; 0 when none or
    // several do. That button must not be reassigned.
    static int SolePrimaryClickKey(std::span<const ButtonAssignment> records);
    // Whether the button keyID may be given another function.
    static bool MayReassign(std::span<const ButtonAssignment> records, int keyID);

    // keyName cut to 49 bytes and byString to 254 bytes of UTF-8, on a
    // character boundary, as the database will keep them.
    static void FitTexts(ButtonAssignment& record);

    // The factory function of each key (keyID 1 to 9).
    struct FactoryFunction {
        int keyID;
        FunctionKind kind;
        int iClick;
        int byFun;
    };
    static const std::array<FactoryFunction, kKeyCount>& FactoryFunctions();
};
