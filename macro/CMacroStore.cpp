/*
 * Reads and writes macro headers and their event words through CQuery and CDatabase, building each
 * statement from the SQL catalogue with CSql::Format. Operations made of several statements open a
 * CTransaction first and return before Commit at the first failing statement, so Commit runs only
 * when every step succeeded. Create and Copy learn the new macro's id by reading the largest id
 * inside that same transaction.
 */
#include "CMacroStore.h"

#include "CDatabase.h"
#include "CMacroLines.h"
#include "CQuery.h"
#include "CSql.h"
#include "CTransaction.h"
#include "Logging.h"
#include "SqlCatalogue.h"

CMacroStore::CMacroStore(CDatabase& db) : m_db(db) {}

QString CMacroStore::NewMacroName(int number) {
    // Zero-padded to three digits: 7 gives "Macro 007", and 1234 gives "Macro 1234".
    return QString::asprintf("Macro %03d", number);
}

QString CMacroStore::CopyName(const QString& sourceName) {
    return sourceName + QStringLiteral("(copy)");
}

std::vector<MacroEntry> CMacroStore::List() {
    std::vector<MacroEntry> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectMacros));
    q.BindText(Sql::kMacroNameBuffer);
    q.BindInt();
    while (q.Fetch()) {
        // Column 0 is the name and column 1 the id, in the order the buffers were bound.
        out.push_back({q.Int(1), q.Text(0)});
    }
    return out;
}

std::vector<uint32_t> CMacroStore::LoadEvents(int id) {
    std::vector<uint32_t> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectMacroEvents, id));
    q.BindInt();
    while (q.Fetch()) {
        out.push_back(static_cast<uint32_t>(q.Int(0)));
    }
    return out;
}

int CMacroStore::NewestId() {
    CQuery q(m_db, CSql::Format(Sql::kSelectMaxMacroId));
    q.BindInt();
    int id = 0;
    // The last row fetched is kept; with no row the id stays 0, which Create and Copy treat as
    // failure.
    while (q.Fetch()) {
        id = q.Int(0);
    }
    return id;
}

int CMacroStore::Create(const QString& name) {
    CTransaction t(m_db);
    if (!m_db.Execute(
            CSql::Format(Sql::kInsertMacro, CSql::Text(name, Sql::kMacroNameBuffer).constData()))) {
        return 0;
    }
    const int id = NewestId();
    // A non-positive id and a failed commit both return 0.
    return id > 0 && t.Commit() ? id : 0;
}

int CMacroStore::Copy(int sourceId, const QString& sourceName) {
    CTransaction t(m_db);
    if (!m_db.Execute(
            CSql::Format(Sql::kInsertMacro,
                         CSql::Text(CopyName(sourceName), Sql::kMacroNameBuffer).constData()))) {
        return 0;
    }
    const int id = NewestId();
    // The events are copied only after the new header exists, because the copy statement is
    // formatted with the new id.
    if (id <= 0 || !m_db.Execute(CSql::Format(Sql::kCopyMacroEvents, id, sourceId))) {
        return 0;
    }
    return t.Commit() ? id : 0;
}

bool CMacroStore::Rename(int id, const QString& name) {
    return m_db.Execute(
        CSql::Format(Sql::kRenameMacro, CSql::Text(name, Sql::kMacroNameBuffer).constData(), id));
}

bool CMacroStore::Delete(int id) {
    CTransaction t(m_db);
    return m_db.Execute(CSql::Format(Sql::kDeleteMacro, id)) &&
           m_db.Execute(CSql::Format(Sql::kDeleteMacroEvents, id)) && t.Commit();
}

bool CMacroStore::DeleteFromEditor(int id) {
    CTransaction t(m_db);
    return m_db.Execute(CSql::Format(Sql::kDeleteMacroHeader, id)) &&
           m_db.Execute(CSql::Format(Sql::kClearMacroEvents, id)) && t.Commit();
}

bool CMacroStore::Save(int id, std::span<const uint32_t> words) {
    const int action = CMacroLines::CountActions(words);
    const int macroLen = static_cast<int>(words.size());
    CTransaction t(m_db);
    if (!t.Active() || !m_db.Execute(CSql::Format(Sql::kClearMacroEvents, id)) ||
        !m_db.Execute(CSql::Format(Sql::kUpdateMacroCounters, action, macroLen, id))) {
        return false;
    }
    for (uint32_t word : words) {
        // The column is a signed 32-bit integer: the word goes in as its
        // two's-complement value and reads back as the same bits.
        if (!m_db.Execute(CSql::Format(Sql::kAppendMacroEvent, id,
                                       static_cast<int>(static_cast<int32_t>(word))))) {
            qCWarning(lcMacro, "saving macro %d failed; it keeps its previous lines", id);
            return false;
        }
    }
    return t.Commit();
}
