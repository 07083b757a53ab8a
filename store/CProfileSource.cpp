#include "CProfileSource.h"

#include "CDatabase.h"
#include "CQuery.h"
#include "CSql.h"
#include "SqlCatalogue.h"

CProfileSource::CProfileSource(CDatabase& db) : m_db(db) {}

std::vector<int> CProfileSource::ListProfileIds() {
    std::vector<int> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectProfiles));
    q.BindText(Sql::kProfileNameBuffer);
    q.BindInt();
    while (q.Fetch()) {
        out.push_back(q.Int(1));
    }
    return out;
}

std::vector<ButtonAssignment> CProfileSource::LoadButtons(int pid) {
    std::vector<ButtonAssignment> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectUploadButtons, pid));
    for (int i = 0; i < 12; ++i) { // IDs .. iDelay
        q.BindInt();
    }
    q.BindText(Sql::kKeyNameBuffer);
    q.BindText(Sql::kByStringBuffer);
    while (q.Fetch()) {
        ButtonAssignment r;
        r.IDs = q.Int(0);
        r.pID = q.Int(1);
        r.keyID = q.Int(2);
        r.iButton = q.Int(3);
        r.iClick = q.Int(4);
        r.byFun = q.Int(5);
        r.byVKey = q.Int(6);
        r.byID = q.Int(7);
        r.iMode = q.Int(8);
        r.iCount = q.Int(9);
        r.bDelay = q.Int(10);
        r.iDelay = q.Int(11);
        r.keyName = q.Text(12);
        r.byString = q.Text(13);
        out.push_back(r);
    }
    return out;
}

std::optional<PerformanceRow> CProfileSource::LoadPerformance(int pid) {
    CQuery q(m_db, CSql::Format(Sql::kSelectUploadDpi, pid));
    for (int i = 0; i < 19; ++i) {
        q.BindInt();
    }
    std::optional<PerformanceRow> out;
    while (q.Fetch()) {
        PerformanceRow r;
        r.IDs = q.Int(0);
        r.pID = q.Int(1);
        r.iDPI = q.Int(2);
        for (int i = 0; i < 5; ++i) {
            r.iDPIx[static_cast<size_t>(i)] = q.Int(3 + i);
        }
        r.i5Cnt = q.Int(8);
        r.iRat = q.Int(9);
        r.iAcc = q.Int(10);
        r.iBrDrSp = q.Int(11);
        for (int i = 0; i < 7; ++i) {
            r.iCr[static_cast<size_t>(i)] = q.Int(12 + i);
        }
        out = r; // with several rows the last one counts, as on the settings pages
    }
    return out;
}

std::vector<uint32_t> CProfileSource::LoadMacroWords(int macroId) {
    std::vector<uint32_t> out;
    CQuery q(m_db, CSql::Format(Sql::kSelectUploadMacro, macroId));
    q.BindInt();
    while (q.Fetch()) {
        out.push_back(static_cast<uint32_t>(q.Int(0)));
    }
    return out;
}
