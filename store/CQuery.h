#pragma once
// One query on the shared connection:
//
//   CQuery q(db, CSql::Format(Sql::kSelectProfiles));
//   q.BindText(Sql::kProfileNameBuffer);   // column 1
//   q.BindInt();                           // column 2
//   while (q.Fetch()) { q.Text(0); q.Int(1); }
//
// Every result column is bound before the first fetch, integers as signed
// 32-bit values and texts into buffers of their column's size. Fetch() is true
// only for a clean row: the end of the rows, an error or a truncated text all
// stop the read. The statement handle is released when the query goes away.
#include <QByteArray>
#include <QString>

#include <vector>

#include <sql.h>

class CDatabase;

class CQuery {
public:
    CQuery(CDatabase& db, const QByteArray& sql);
    ~CQuery();
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    // True when the statement ran.
    bool Ok() const { return m_ok; }

    // Binds the next result column.
    void BindInt();
    void BindText(int bufferSize);

    bool Fetch();
    int RowsFetched() const { return m_rows; }

    // Values of the current row by 0-based column.
    int Int(int column) const;
    QString Text(int column) const;
    bool IsNull(int column) const;

private:
    struct Column {
        bool text = false;
        SQLINTEGER value = 0;
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };

    const QByteArray m_sql;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    bool m_ok = false;
    bool m_done = false;
    int m_rows = 0;
    // Columns keep their address once bound: the vector is reserved up front.
    std::vector<Column> m_columns;
};
