/*
 * Reads what the configuration upload needs from the shared connection: every profile's pid, one
 * profile's button rows and performance row through the upload layouts of RowReaders, and the
 * words of one macro. Each call runs its own CQuery and returns whatever was fetched before the
 * read stopped, so a failed or cut-short query gives a shorter or empty result, not an error.
 */
#include "CProfileSource.h"

#include "CDatabase.h"
#include "CQuery.h"
#include "CSql.h"
#include "RowReaders.h"
#include "SqlCatalogue.h"

CProfileSource::CProfileSource(CDatabase& db) : m_db(db) {}

std::vector<int> CProfileSource::ListProfileIds() {
    std::vector<int> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectProfiles));
    // The name column is bound only so that the pid lands in column 1, which is the one read
    // below.
    q.BindText(Sql::kProfileNameBuffer);
    q.BindInt();
    while (q.Fetch()) {
        out.push_back(q.Int(1));
    }
    return out;
}

std::vector<ButtonAssignment> CProfileSource::LoadButtons(int pid) {
    return RowReaders::ReadButtons(m_db, CSql::Format(Sql::kSelectUploadButtons, pid),
                                   RowReaders::ButtonLayout::kUpload, pid);
}

std::optional<PerformanceRow> CProfileSource::LoadPerformance(int pid) {
    return RowReaders::ReadPerformance(m_db, CSql::Format(Sql::kSelectUploadDpi, pid),
                                       RowReaders::PerformanceLayout::kUpload, pid);
}

std::vector<uint32_t> CProfileSource::LoadMacroWords(int macroId) {
    std::vector<uint32_t> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectUploadMacro, macroId));
    q.BindInt();
    while (q.Fetch()) {
        // A negative value in the column becomes its 32-bit two's-complement pattern, so the
        // upload gets the raw word bits.
        out.push_back(static_cast<uint32_t>(q.Int(0)));
    }
    return out;
}
