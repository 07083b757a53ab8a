#pragma once
// The 19 integers of an iprofs_dpi row: DPI levels, report rate,
// acceleration and lighting of one profile.
#include <array>

struct PerformanceRow {
    int IDs = 0;
    int pID = 0;
    int iDPI = 0;               // current DPI level index (0..4)
    std::array<int, 5> iDPIx{}; // iDPI1..iDPI5: the five level values
    int i5Cnt = 0;              // number of levels in use
    int iRat = 0;               // report rate setting
    int iAcc = 0;               // acceleration (pointer speed 1..20)
    int iBrDrSp = 0;            // lighting effect, options and speed
    std::array<int, 7> iCr{};   // iCr1..iCr7: lighting colours, 0xRRGGBB

    bool operator==(const PerformanceRow&) const = default;
};
