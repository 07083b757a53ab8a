#pragma once
// The values a window of the program can store in a profile, in one place:
// the DPI dialog and the function page (levels, level count, current level,
// report rate, acceleration), the lighting page (effect word and colours) and
// the function chooser with its sub-dialogs (function kinds, items, device
// function codes, key codes, macro numbers, play modes and counts).
//
// Whatever takes values from outside the windows (a profile file, a row
// written elsewhere) checks them here before they reach the database or the
// mouse; the pages take their limits from here.
#include "ButtonAssignment.h"
#include "MacroWord.h"
#include "PerformanceRow.h"

#include <QString>

#include <climits>

struct ValueRange {
    int min;
    int max;
    constexpr bool Contains(int value) const { return value >= min && value <= max; }
};

class CValueRanges {
public:
    // ---- Performance: DPI dialog and function page ----------------------------
    static constexpr ValueRange kDpiLevelCount{1, 5};
    static constexpr ValueRange kDpiLevelIndex{0, 4}; // and below the level count
    // A level in slider units of kDpiUnit: 200 to 10000 DPI.
    static constexpr int kDpiUnit = 100;
    static constexpr ValueRange kDpiLevel{2, 100};
    // Report-rate menu: 125, 250, 500, 1000 reports per second.
    static constexpr ValueRange kReportRate{0, 3};
    // Host pointer speed: twice the slider step, 1 for step 0.
    static constexpr ValueRange kAcceleration{1, 20};

    // ---- Lighting page ---------------------------------------------------------
    // Effect word: effect in bits 16-23, option A in bits 8-15, option B in
    // bits 0-7, bits 24-31 zero.
    static constexpr ValueRange kLightingEffect{0, 4};
    static constexpr ValueRange kLightingOptionA{0, 3}; // option A menu, four items
    static constexpr ValueRange kLightingOptionB{0, 2}; // option B menus, three items
    static constexpr ValueRange kColour{0, 0xFFFFFF};   // 0xRRGGBB

    // ---- Buttons: function chooser and its sub-dialogs -------------------------
    static constexpr ValueRange kKeyId{1, 9};
    static constexpr ValueRange kFunctionKind{0, 9};
    static constexpr ValueRange kVirtualKey{0, 255}; // key kind: byVKey
    static constexpr ValueRange kDeviceKey{0, 255};  // key kind: byID
    // Macro kind: byVKey and byID hold the macro number, which the macro list
    // keeps as number * 256 + 5 in an int.
    static constexpr ValueRange kMacroNumber{0, (INT_MAX - 5) / 256};
    static constexpr ValueRange kPlayMode{0, 3};
    static constexpr ValueRange kRepeatCount{1, 255}; // macro kind
    static constexpr ValueRange kCount{0, 255};       // any kind (fresh records hold 0)
    // Carried along with every row: a flag and a delay that fits a macro word.
    static constexpr ValueRange kDelayFlag{0, 1};
    static constexpr ValueRange kDelayMs{0, static_cast<int>(MacroWord::kMaxDelayMs)};

    static constexpr int LightingEffect(int word) { return (word >> 16) & 0xFF; }
    static constexpr int LightingOptionA(int word) { return (word >> 8) & 0xFF; }
    static constexpr int LightingOptionB(int word) { return word & 0xFF; }

    // Each returns an empty text when every checked field holds a value some
    // window could store, otherwise names the first field that does not (for
    // the log). Row id and profile id are not checked.
    // iDPI, iDPI1..5, i5Cnt, iRat, iAcc.
    static QString PerformanceFault(const PerformanceRow& row);
    // iBrDrSp, iCr1..7.
    static QString LightingFault(const PerformanceRow& row);
    // Both of the above.
    static QString RowFault(const PerformanceRow& row);
    // keyID, the kind with its item and device function code, and the fields
    // the kind gives a meaning (texts are not checked).
    static QString ButtonFault(const ButtonAssignment& record);
};
