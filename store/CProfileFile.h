#pragma once
// Profile files (".gmps"): one profile's name, its nine button records and its
// performance row, in an INI file with one section "Setting":
//
//   profName   = the profile name
//   profID     = the profile id in the exporting database (not used on import)
//   BUTTON0..8 = the button records in key order, 180-byte structures
//   DPIs       = the performance row, a 76-byte structure
//
// Structures are little-endian without padding and kept as CIniFile
// structure values (hex digits plus a checksum byte), so a damaged value is
// detected rather than imported.
//
// Button structure: IDs, pID, keyID (int32 at 0, 4, 8); keyName char[32] at 12;
// iButton, iClick, byFun, byVKey, byID (int32 at 44..60); byString char[100]
// at 64; iMode, iCount, bDelay, iDelay (int32 at 164..176). Texts are UTF-8,
// zero-terminated, cut on a character boundary to fit.
// Performance structure: nineteen int32: IDs, pID, iDPI, iDPI1..5, i5Cnt,
// iRat, iAcc, iBrDrSp, iCr1..7.
#include "ButtonAssignment.h"
#include "PerformanceRow.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct ImportedProfile {
    std::optional<QString> name;               // absent when "profName" was missing
    std::vector<ButtonAssignment> buttons;     // the usable button structures
    std::optional<PerformanceRow> performance; // absent when "DPIs" was unusable
    int skippedParts = 0;                      // missing or damaged entries
};

class CProfileFile {
public:
    static constexpr int kButtonSize = 180;
    static constexpr int kPerformanceSize = 76;
    static constexpr int kButtonCount = 9;
    static constexpr qint64 kMaxFileSize = 64 * 1024;
    using ButtonBytes = std::array<uint8_t, kButtonSize>;
    using PerformanceBytes = std::array<uint8_t, kPerformanceSize>;

    static ButtonBytes PackButton(const ButtonAssignment& record);
    static ButtonAssignment UnpackButton(const ButtonBytes& bytes);
    static PerformanceBytes PackPerformance(const PerformanceRow& row);
    static PerformanceRow UnpackPerformance(const PerformanceBytes& bytes);

    // Writes the profile to path. The file is written beside the target and
    // renamed over it, so an existing file is replaced whole and a failure
    // leaves it untouched. buttons: the profile's rows in key order (at most
    // nine are written).
    static bool Export(const QString& path, const QString& name, int pid,
                       const std::vector<ButtonAssignment>& buttons,
                       const std::optional<PerformanceRow>& performance, QString* error = nullptr);

    // Reads a profile file. Returns nothing (and sets error) when the file
    // cannot be read or is not a profile file at all; otherwise the usable
    // parts, with the number of parts that had to be skipped (a missing key,
    // a structure of the wrong length or checksum, a key id outside 1..9).
    static std::optional<ImportedProfile> Read(const QString& path, QString* error = nullptr);
};
