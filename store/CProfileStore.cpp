/*
 * Carries out the profile operations as catalogue statements filled by CSql::Format, with every
 * text value passed through CSql::Text so it fits its column and is escaped. Reads go through
 * CQuery or the RowReaders layouts. Changes made of several statements open a CTransaction, return
 * at the first failed statement and reach Commit only when each one succeeded. Factory reset and
 * import build on the single-row writers (UpdateButton, UpdatePerformance, UpdateLighting,
 * SetProfileMatch), and ResetButtons opens its own CTransaction even when ResetToFactory has one
 * open.
 */
#include "CProfileStore.h"

#include "CDatabase.h"
#include "CQuery.h"
#include "CSql.h"
#include "CTransaction.h"
#include "RowReaders.h"
#include "SqlCatalogue.h"

namespace {

namespace ButtonLayout = RowReaders::ButtonLayout;
namespace PerformanceLayout = RowReaders::PerformanceLayout;

// The arguments end with pid and keyID and must match the slot order of both kUpdateButton and
// kUpdateButtonByKey, since UpdateButton and the import share this builder.
QByteArray UpdateButtonSql(const char* format, int pid, const ButtonAssignment& r) {
    return CSql::Format(format, CSql::Text(r.keyName, Sql::kKeyNameBuffer).constData(), r.iButton,
                        r.iClick, r.byFun, r.byVKey, r.byID,
                        CSql::Text(r.byString, Sql::kByStringBuffer).constData(), r.iMode, r.iCount,
                        r.bDelay, r.iDelay, pid, r.keyID);
}

} // namespace

CProfileStore::CProfileStore(CDatabase& db) : m_db(db) {}

// ---- Profiles ----------------------------------------------------------------

std::vector<ProfileEntry> CProfileStore::ListProfiles() {
    std::vector<ProfileEntry> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectProfiles));
    q.BindText(Sql::kProfileNameBuffer);
    q.BindInt();
    while (q.Fetch()) {
        out.push_back({q.Int(1), q.Text(0)});
    }
    return out;
}

QString CProfileStore::AddedProfileName(int profileCount) {
    // %03d is a minimum width: 7 gives "Profile 007_add" and 1234 gives "Profile 1234_add".
    return QString::asprintf("Profile %03d_add", profileCount);
}

QString CProfileStore::CopyName(const QString& sourceName) {
    return sourceName + QStringLiteral("(copy)");
}

int CProfileStore::NewestPid() {
    // The largest pid stands for the profile just inserted. The last fetched row wins, and a
    // failed query or no rows leaves 0, which the callers take as failure.
    CQuery q(m_db, CSql::Format(Sql::kSelectMaxPid));
    q.BindInt();
    int pid = 0;
    while (q.Fetch()) {
        pid = q.Int(0);
    }
    return pid;
}

int CProfileStore::AddProfile(const QString& name, int userId, const QString& email) {
    CTransaction t(m_db);
    if (!m_db.Execute(CSql::Format(Sql::kInsertProfile,
                                   CSql::Text(name, Sql::kProfileNameBuffer).constData(), userId,
                                   CSql::Text(email, Sql::kEmailBuffer).constData()))) {
        // Each early return skips Commit, so the insert is not kept.
        return 0;
    }
    const int pid = NewestPid();
    if (pid <= 0 ||
        !m_db.Execute(CSql::Format(Sql::kInsertDefaultButtons, pid, Sql::kDeviceCode))) {
        return 0;
    }
    // The newest pid is read again after the button rows are inserted. If it differs, the add is
    // abandoned so that the default performance row never goes to another profile.
    const int again = NewestPid();
    if (again != pid || !m_db.Execute(CSql::Format(Sql::kInsertDefaultDpi, again))) {
        return 0;
    }
    // A failed Commit also gives 0, so a returned pid means all three inserts were stored.
    return t.Commit() ? pid : 0;
}

int CProfileStore::CopyProfile(int sourcePid, const QString& sourceName, int userId,
                               const QString& email) {
    CTransaction t(m_db);
    if (!m_db.Execute(
            CSql::Format(Sql::kInsertProfile,
                         CSql::Text(CopyName(sourceName), Sql::kProfileNameBuffer).constData(),
                         userId, CSql::Text(email, Sql::kEmailBuffer).constData()))) {
        return 0;
    }
    const int pid = NewestPid();
    // The copy statements take the new pid first, except the match copy, which takes sourcePid
    // first. The evaluation stops at the first failure, before Commit.
    if (pid <= 0 || !m_db.Execute(CSql::Format(Sql::kCopyButtons, pid, sourcePid)) ||
        !m_db.Execute(CSql::Format(Sql::kCopyDpi, pid, sourcePid)) ||
        !m_db.Execute(CSql::Format(Sql::kCopyProfileMatch, sourcePid, pid))) {
        return 0;
    }
    return t.Commit() ? pid : 0;
}

bool CProfileStore::DeleteProfile(int pid) {
    CTransaction t(m_db);
    // The three deletes run in order and stop at the first failure. Commit is reached only when
    // all of them succeeded.
    return m_db.Execute(CSql::Format(Sql::kDeleteProfile, pid)) &&
           m_db.Execute(CSql::Format(Sql::kDeleteProfileButtons, pid)) &&
           m_db.Execute(CSql::Format(Sql::kDeleteProfileDpi, pid)) && t.Commit();
}

bool CProfileStore::RenameProfile(int pid, const QString& name) {
    // The rename statement writes the match text too: it gets the one stored,
    // so renaming never clears the profile's programs.
    CTransaction t(m_db);
    // The match is read inside the same transaction. If it cannot be read, the rename is refused,
    // because the rename statement would otherwise write an empty match text over the stored one.
    const std::optional<QString> match = LoadProfileMatch(pid);
    if (!match) {
        return false;
    }
    return m_db.Execute(CSql::Format(
               Sql::kRenameProfile, CSql::Text(name, Sql::kProfileNameBuffer).constData(),
               CSql::Text(*match, Sql::kProfileMatchBuffer).constData(), pid)) &&
           t.Commit();
}

std::vector<ProfileMatchEntry> CProfileStore::ListProfileMatches() {
    std::vector<ProfileMatchEntry> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectProfileMatches));
    q.BindInt();
    q.BindText(Sql::kProfileMatchBuffer);
    while (q.Fetch()) {
        out.push_back({q.Int(0), q.Text(1)});
    }
    return out;
}

std::optional<QString> CProfileStore::LoadProfileMatch(int pid) {
    CQuery q(m_db, CSql::Format(Sql::kSelectProfileMatch, pid));
    // A query that did not run gives nothing. This is kept apart from the empty text of a profile
    // without programs, so RenameProfile can refuse.
    if (!q.Ok()) {
        return std::nullopt;
    }
    q.BindText(Sql::kProfileMatchBuffer);
    // No row: a profile that does not exist has no programs.
    QString out;
    while (q.Fetch()) {
        out = q.Text(0);
    }
    return out;
}

bool CProfileStore::SetProfileMatch(int pid, const QString& patterns) {
    // The limit counts UTF-8 bytes, not characters: 127 two-byte characters (254 bytes) pass, and
    // 128 (256 bytes) are refused. A NUL is refused because FitUtf8 would cut the text there and
    // store less than was given.
    if (patterns.toUtf8().size() > kMaxMatchBytes || patterns.contains(QChar(0))) {
        return false;
    }
    return m_db.Execute(CSql::Format(
        Sql::kSetProfileMatch, CSql::Text(patterns, Sql::kProfileMatchBuffer).constData(), pid));
}

bool CProfileStore::ResetToFactory(int pid) {
    CTransaction t(m_db);
    // The order is main buttons, side buttons, performance, then lighting. The first failure skips
    // the remaining parts and Commit.
    return ResetButtons(pid, false) && ResetButtons(pid, true) && ResetPerformance(pid) &&
           ResetLighting(pid) && t.Commit();
}

bool CProfileStore::ResetButtons(int pid, bool sidePage) {
    const std::vector<ButtonAssignment> rows = LoadFactoryRows(sidePage);
    // An empty factory read counts as failure, so a reset never reports success with nothing
    // written.
    if (rows.empty()) {
        return false;
    }
    CTransaction t(m_db);
    for (const ButtonAssignment& row : rows) {
        if (!UpdateButton(pid, row)) {
            return false;
        }
    }
    return t.Commit();
}

bool CProfileStore::ResetPerformance(int pid) {
    const std::optional<PerformanceRow> current = LoadPerformance(pid);
    std::optional<PerformanceRow> factory = LoadFactoryPerformance();
    // Both rows are needed: the current row gives the row id the update targets, and the factory
    // row gives the values.
    if (!current || !factory) {
        return false;
    }
    // The factory row was read with pid 0, so its IDs and pID name the factory row. They are
    // replaced so that UpdatePerformance, which writes to the row named by IDs, changes this
    // profile's row.
    factory->IDs = current->IDs;
    factory->pID = pid;
    return UpdatePerformance(*factory);
}

bool CProfileStore::ResetLighting(int pid) {
    const std::optional<PerformanceRow> current = LoadLighting(pid);
    std::optional<PerformanceRow> factory = LoadFactoryLighting();
    if (!current || !factory) {
        return false;
    }
    // The same substitution as in ResetPerformance, so that UpdateLighting writes to this
    // profile's row and not the factory one.
    factory->IDs = current->IDs;
    factory->pID = pid;
    return UpdateLighting(*factory);
}

// ---- Buttons -------------------------------------------------------------------

std::vector<ButtonAssignment> CProfileStore::LoadMainButtons(int pid) {
    // pid 0 uses the default-rows statement, which takes no pid, instead of formatting 0 into the
    // per-profile one.
    if (pid == 0) {
        return RowReaders::ReadButtons(m_db, CSql::Format(Sql::kSelectMainButtonsDefault),
                                       ButtonLayout::kPage, 0);
    }
    return RowReaders::ReadButtons(m_db, CSql::Format(Sql::kSelectMainButtons, pid),
                                   ButtonLayout::kPage, pid);
}

std::vector<ButtonAssignment> CProfileStore::LoadSideButtons(int pid) {
    return RowReaders::ReadButtons(m_db, CSql::Format(Sql::kSelectSideButtons, pid),
                                   ButtonLayout::kPage, pid);
}

std::vector<ButtonAssignment> CProfileStore::LoadFactoryRows(bool sidePage) {
    return RowReaders::ReadButtons(
        m_db, CSql::Format(sidePage ? Sql::kSelectSideRestore : Sql::kSelectMainRestore),
        ButtonLayout::kRestore, 0);
}

std::optional<ButtonAssignment> CProfileStore::LoadFactoryButton(int keyID) {
    std::vector<ButtonAssignment> rows = RowReaders::ReadButtons(
        m_db, CSql::Format(Sql::kSelectDefaultButtonByKey, keyID), ButtonLayout::kPage, 0);
    // No row gives nothing. When several rows match the key, the last one fetched is used.
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.back();
}

bool CProfileStore::UpdateButton(int pid, const ButtonAssignment& record) {
    return m_db.Execute(UpdateButtonSql(Sql::kUpdateButton, pid, record));
}

int CProfileStore::PrimaryClickCount(int pid) {
    CQuery q(m_db, CSql::Format(Sql::kCountPrimaryClick, pid));
    q.BindInt();
    int count = 0;
    // The count is taken from the last row. A failed query or no rows reads as 0.
    while (q.Fetch()) {
        count = q.Int(0);
    }
    return count;
}

int CProfileStore::PrimaryClickKey(int pid) {
    CQuery q(m_db, CSql::Format(Sql::kSelectPrimaryClickKey, pid));
    q.BindInt();
    int key = 0;
    // Only the last fetched key is kept, so when several keys hold the primary click, the one the
    // statement returns last wins. With none, the result stays 0.
    while (q.Fetch()) {
        key = q.Int(0);
    }
    return key;
}

// ---- Performance and lighting -------------------------------------------------

std::optional<PerformanceRow> CProfileStore::LoadPerformance(int pid) {
    return RowReaders::ReadPerformance(m_db, CSql::Format(Sql::kSelectPerformance, pid),
                                       PerformanceLayout::kPerformance, pid);
}

bool CProfileStore::UpdatePerformance(const PerformanceRow& r) {
    return m_db.Execute(CSql::Format(Sql::kUpdatePerformance, r.iDPI, r.iDPIx[0], r.iDPIx[1],
                                     r.iDPIx[2], r.iDPIx[3], r.iDPIx[4], r.i5Cnt, r.iRat, r.iAcc,
                                     r.IDs));
}

std::optional<PerformanceRow> CProfileStore::LoadFactoryPerformance() {
    return RowReaders::ReadPerformance(m_db, CSql::Format(Sql::kSelectPerformanceDefault),
                                       PerformanceLayout::kFactoryPerformance, 0);
}

std::optional<PerformanceRow> CProfileStore::LoadLighting(int pid) {
    return RowReaders::ReadPerformance(m_db, CSql::Format(Sql::kSelectLighting, pid),
                                       PerformanceLayout::kLighting, pid);
}

bool CProfileStore::UpdateLighting(const PerformanceRow& r) {
    return m_db.Execute(CSql::Format(Sql::kUpdateLighting, r.iBrDrSp, r.iCr[0], r.iCr[1], r.iCr[2],
                                     r.iCr[3], r.iCr[4], r.iCr[5], r.iCr[6], r.IDs));
}

std::optional<PerformanceRow> CProfileStore::LoadFactoryLighting() {
    return RowReaders::ReadPerformance(m_db, CSql::Format(Sql::kSelectLightingDefault),
                                       PerformanceLayout::kFactoryLighting, 0);
}

std::optional<int> CProfileStore::CurrentDpiLevel(int pid) {
    CQuery q(m_db, CSql::Format(Sql::kSelectCurrentDpi, pid));
    q.BindInt();
    std::optional<int> level;
    // Unlike the counts, no row leaves the result empty instead of 0, so callers can tell a
    // missing row from level 0.
    while (q.Fetch()) {
        level = q.Int(0);
    }
    return level;
}

bool CProfileStore::SetCurrentDpiLevel(int pid, int level) {
    return m_db.Execute(CSql::Format(Sql::kUpdateCurrentDpi, level, pid));
}

// ---- Profile files ---------------------------------------------------------------

bool CProfileStore::ApplyImportedProfile(int pid, const QString& name,
                                         const std::vector<ButtonAssignment>& buttons,
                                         const std::optional<PerformanceRow>& performance,
                                         const std::optional<QString>& patterns) {
    CTransaction t(m_db);
    // The import runs in this order: the name, each button by its keyID, the performance row, then
    // the patterns. Any failure returns before Commit.
    if (!m_db.Execute(CSql::Format(Sql::kSetProfileName,
                                   CSql::Text(name, Sql::kProfileNameBuffer).constData(), pid))) {
        return false;
    }
    for (const ButtonAssignment& r : buttons) {
        if (!m_db.Execute(UpdateButtonSql(Sql::kUpdateButtonByKey, pid, r))) {
            return false;
        }
    }
    if (performance) {
        const PerformanceRow& r = *performance;
        // One statement, addressed by pid, writes both the DPI and the lighting columns.
        // UpdatePerformance and UpdateLighting instead each write half of them to a row id.
        if (!m_db.Execute(CSql::Format(Sql::kUpdateDpiByPid, r.iDPI, r.iDPIx[0], r.iDPIx[1],
                                       r.iDPIx[2], r.iDPIx[3], r.iDPIx[4], r.i5Cnt, r.iRat, r.iAcc,
                                       r.iBrDrSp, r.iCr[0], r.iCr[1], r.iCr[2], r.iCr[3], r.iCr[4],
                                       r.iCr[5], r.iCr[6], pid))) {
            return false;
        }
    }
    // SetProfileMatch refuses patterns that are too long or hold a NUL. Such patterns fail the
    // whole import rather than being cut.
    if (patterns && !SetProfileMatch(pid, *patterns)) {
        return false;
    }
    return t.Commit();
}

// ---- Host-executed functions ---------------------------------------------------

std::optional<LaunchTarget> CProfileStore::LoadLaunch(int pid, int keyID) {
    CQuery q(m_db, CSql::Format(Sql::kSelectLaunch, pid, keyID));
    q.BindInt();
    q.BindText(Sql::kByStringBuffer);
    std::optional<LaunchTarget> out;
    // The last matching row wins. No row leaves the result empty.
    while (q.Fetch()) {
        out = LaunchTarget{q.Int(0), q.Text(1)};
    }
    return out;
}
