// Every statement of the catalogue runs without an ODBC error against the
// real driver, on a fresh database with sample rows in every table.
#include "CTestDatabase.h"
#include "SqlCatalogue.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>

namespace {

// Fills every %d with 1 (the first profile, key 1, macro 1 all exist) and
// every %s with "3306" (the device code, also a harmless name).
std::string Fill(const char* format) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            out += "1";
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            out += "3306";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string Diagnostics(SQLHSTMT stmt) {
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, state, &native, message, sizeof message, &length) !=
        SQL_SUCCESS) {
        return "no diagnostics";
    }
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
}

} // namespace

namespace Sql {
// Test names and failure messages show the entry's name.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name;
}
} // namespace Sql

namespace {

class CatalogueTest : public testing::TestWithParam<Sql::Entry> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Open());
        // A macro with events, so the macro statements find rows.
        ASSERT_TRUE(m_db.Exec("insert into imacro(userid,macroname,action,macrolen,datatime) "
                              "values(1,'Macro 001',0,0,now())"));
        ASSERT_TRUE(m_db.Exec("insert into imacros(parentID,macroinfo,datatime) "
                              "values(1,16641,now())"));
        ASSERT_TRUE(m_db.Exec("insert into imacros(parentID,macroinfo,datatime) "
                              "values(1,82178,now())"));
    }

    CTestDatabase m_db;
};

TEST_P(CatalogueTest, RunsWithoutOdbcError) {
    const std::string sql = Fill(GetParam().text);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, m_db.db.ConnectionHandle(), &stmt), SQL_SUCCESS);
    std::string text = sql;
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    EXPECT_TRUE(rc == SQL_SUCCESS || rc == SQL_NO_DATA) << sql << "\n" << Diagnostics(stmt);

    SQLSMALLINT columns = 0;
    ASSERT_EQ(SQLNumResultCols(stmt, &columns), SQL_SUCCESS);
    if (columns > 0) {
        // A query: bind every column, then fetch to the end without error.
        std::vector<std::array<char, 256>> buffers(static_cast<size_t>(columns));
        std::vector<SQLLEN> indicators(static_cast<size_t>(columns));
        for (SQLSMALLINT c = 0; c < columns; ++c) {
            ASSERT_EQ(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR,
                                 buffers[static_cast<size_t>(c)].data(), 256,
                                 &indicators[static_cast<size_t>(c)]),
                      SQL_SUCCESS);
        }
        int rows = 0;
        SQLRETURN f;
        while ((f = SQLFetch(stmt)) == SQL_SUCCESS) {
            ++rows;
        }
        EXPECT_EQ(f, SQL_NO_DATA) << sql << "\n" << Diagnostics(stmt);
        EXPECT_GT(rows, 0) << "the sample rows should answer: " << sql;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

INSTANTIATE_TEST_SUITE_P(All, CatalogueTest, testing::ValuesIn(Sql::kAll),
                         [](const testing::TestParamInfo<Sql::Entry>& info) {
                             return std::string(info.param.name);
                         });

TEST(CatalogueNames, AreUniqueAndTextsDistinct) {
    for (size_t i = 0; i < Sql::kAll.size(); ++i) {
        for (size_t j = i + 1; j < Sql::kAll.size(); ++j) {
            EXPECT_STRNE(Sql::kAll[i].name, Sql::kAll[j].name);
            EXPECT_STRNE(Sql::kAll[i].text, Sql::kAll[j].text) << Sql::kAll[i].name;
        }
    }
}

} // namespace
