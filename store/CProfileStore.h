#pragma once
// The profile operations of the profile page and its sub-pages, on the
// shared connection: the profile list, add, copy, delete, rename, factory
// reset, the button rows, the performance and lighting columns, and the rows
// a profile file brings in.
//
// Operations made of several statements run in one transaction: they take
// effect whole or not at all. Texts are cut to fit their columns and escaped
// before they are written, so what is stored reads back whole.
#include "ButtonAssignment.h"
#include "PerformanceRow.h"

#include <QString>

#include <optional>
#include <vector>

class CDatabase;

struct ProfileEntry {
    int pid = 0;
    QString name;

    bool operator==(const ProfileEntry&) const = default;
};

// The programs a profile is used for (CProgramPatterns' stored text).
struct ProfileMatchEntry {
    int pid = 0;
    QString patterns;

    bool operator==(const ProfileMatchEntry&) const = default;
};

struct LaunchTarget {
    int iMode = 0;
    QString byString;
};

class CProfileStore {
public:
    static constexpr int kMaxProfiles = 5;

    explicit CProfileStore(CDatabase& db);

    // The connection, for its failure count and the reason of a failed change.
    CDatabase& Database() const { return m_db; }

    // ---- Profiles ------------------------------------------------------------
    // In pid order; empty when the database cannot be read.
    std::vector<ProfileEntry> ListProfiles();
    // "Profile %03d_add" with the number of profiles already listed.
    static QString AddedProfileName(int profileCount);
    // The source name with "(copy)" appended.
    static QString CopyName(const QString& sourceName);
    // Inserts the profile row, its nine factory button rows and its factory
    // performance row; returns the new pid, 0 when nothing was added.
    int AddProfile(const QString& name, int userId, const QString& email);
    // A new profile named CopyName(sourceName) with the button rows, the
    // performance row and the program patterns of sourcePid; returns the new
    // pid, 0 on failure.
    int CopyProfile(int sourcePid, const QString& sourceName, int userId, const QString& email);
    // Deletes the profile row, its button rows and its performance row.
    bool DeleteProfile(int pid);
    // Writes the new name; the profile's program patterns are read and
    // written back with it, so a rename keeps them.
    bool RenameProfile(int pid, const QString& name);
    // The longest pattern text the column keeps whole, in UTF-8 bytes.
    static constexpr int kMaxMatchBytes = 254;
    // Every profile's program patterns, in pid order; empty when the
    // database cannot be read.
    std::vector<ProfileMatchEntry> ListProfileMatches();
    // One profile's program patterns; nothing when it cannot be read.
    std::optional<QString> LoadProfileMatch(int pid);
    // Stores the program patterns (at most kMaxMatchBytes; longer text is
    // refused, not cut).
    bool SetProfileMatch(int pid, const QString& patterns);
    // Gives the profile its factory buttons, performance and lighting.
    bool ResetToFactory(int pid);
    // The parts of the factory reset, one per settings page: the main (keys
    // 1-7) or side (8, 9) button rows, the performance columns, the lighting
    // columns.
    bool ResetButtons(int pid, bool sidePage);
    bool ResetPerformance(int pid);
    bool ResetLighting(int pid);

    // ---- Buttons -------------------------------------------------------------
    // Keys 1-7 of the profile in row order; pid 0 gives the factory rows.
    std::vector<ButtonAssignment> LoadMainButtons(int pid);
    // Keys 8 and 9 of the profile in row order.
    std::vector<ButtonAssignment> LoadSideButtons(int pid);
    // Factory rows of the main (keys 1-7) or side (8, 9) page, without IDs.
    std::vector<ButtonAssignment> LoadFactoryRows(bool sidePage);
    // The factory row of one key.
    std::optional<ButtonAssignment> LoadFactoryButton(int keyID);
    // Stores the record as the row of (pid, record.keyID).
    bool UpdateButton(int pid, const ButtonAssignment& record);
    // How many buttons of the profile hold the primary click.
    int PrimaryClickCount(int pid);
    // The key holding the primary click (the last one when several do), 0 for none.
    int PrimaryClickKey(int pid);

    // ---- Performance and lighting -------------------------------------------
    // IDs, iDPI, iDPI1-5, i5Cnt, iRat, iAcc of the profile's row.
    std::optional<PerformanceRow> LoadPerformance(int pid);
    // Writes those nine values to the row row.IDs.
    bool UpdatePerformance(const PerformanceRow& row);
    std::optional<PerformanceRow> LoadFactoryPerformance();
    // IDs, iBrDrSp, iCr1-7 of the profile's row.
    std::optional<PerformanceRow> LoadLighting(int pid);
    bool UpdateLighting(const PerformanceRow& row);
    std::optional<PerformanceRow> LoadFactoryLighting();
    std::optional<int> CurrentDpiLevel(int pid);
    bool SetCurrentDpiLevel(int pid, int level);

    // ---- Profile files -------------------------------------------------------
    // Renames the profile, writes each record to the row of its keyID and,
    // when given, the performance row and the program patterns (a file
    // without them leaves the profile's as they are); all or nothing.
    bool ApplyImportedProfile(int pid, const QString& name,
                              const std::vector<ButtonAssignment>& buttons,
                              const std::optional<PerformanceRow>& performance,
                              const std::optional<QString>& patterns = std::nullopt);

    // ---- Host-executed functions ---------------------------------------------
    std::optional<LaunchTarget> LoadLaunch(int pid, int keyID);

private:
    int NewestPid();

    CDatabase& m_db;
};
