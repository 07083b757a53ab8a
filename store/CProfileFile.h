#pragma once
// Profile files (".gmps"): one profile's name, its nine button records and its
// performance row, in an INI file with one section "Setting":
//
//   profName   = the profile name
//   profID     = the profile id in the exporting database (not used on import)
//   BUTTON0..8 = the button records in key order, 180-byte structures
//   DPIs       = the performance row, a 76-byte structure
//   profMatch  = the programs the profile is used for (CProgramPatterns'
//                text, UTF-8, at most 254 bytes), kept like a structure
//
// Readers that do not know "profMatch" skip it; a file without it (an older
// one) leaves the profile's programs as they are.
//
// Structures are little-endian without padding and kept as CIniFile
// structure values (hex digits plus a checksum byte), so a damaged value is
// detected rather than imported.
//
// The file has twelve parts: the name, the nine button structures, the
// performance structure and the programs. A part is damaged when its key is
// missing (the programs may be missing: that is no damage), its value
// does not decode, or it holds a value no window of the program could store
// (CValueRanges): a name that is empty or does not fit the name column, a
// button with a key id outside 1..9 or already given by an earlier part, a
// function code that is not its kind's, a DPI level of 70000, and so on.
//
// Button structure: IDs, pID, keyID (int32 at 0, 4, 8); keyName char[32] at 12;
// iButton, iClick, byFun, byVKey, byID (int32 at 44..60); byString char[100]
// at 64; iMode, iCount, bDelay, iDelay (int32 at 164..176). Texts are UTF-8,
// zero-terminated, cut on a character boundary to fit.
// Performance structure: nineteen int32: IDs, pID, iDPI, iDPI1..5, i5Cnt,
// iRat, iAcc, iBrDrSp, iCr1..7.
#include "ButtonAssignment.h"
#include "PerformanceRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct ImportedProfile {
    static constexpr int kPartCount = 12; // name, nine buttons, performance, programs

    std::optional<QString> name;               // absent when "profName" was unusable
    std::vector<ButtonAssignment> buttons;     // the sound button structures
    std::optional<PerformanceRow> performance; // absent when "DPIs" was unusable
    std::optional<QString> patterns;           // absent when "profMatch" was missing or unusable
    int damagedParts = 0;                      // parts missing or damaged
    QStringList faults;                        // what is wrong with each, for the log

    bool HasSoundPart() const {
        return name.has_value() || !buttons.empty() || performance.has_value() ||
               patterns.has_value();
    }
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
    // nine are written). patterns: the profile's programs ("profMatch" is
    // written only when given).
    static bool Export(const QString& path, const QString& name, int pid,
                       const std::vector<ButtonAssignment>& buttons,
                       const std::optional<PerformanceRow>& performance, QString* error = nullptr,
                       const std::optional<QString>& patterns = std::nullopt);

    // Reads a profile file. Returns nothing (and sets error) when the file
    // cannot be read or is not a profile file at all; otherwise what Parse
    // makes of its content.
    static std::optional<ImportedProfile> Read(const QString& path, QString* error = nullptr);

    // The file's content in, its sound parts and the count of damaged ones
    // out; nothing (and error set) when the text is no profile file: larger
    // than kMaxFileSize or without any of the profile's keys. Touches no file
    // and no database.
    static std::optional<ImportedProfile> Parse(const QByteArray& content,
                                                QString* error = nullptr);

private:
    static std::optional<ImportedProfile> ReadFile(const QString& path, QString* error);
};
