/*
 * Wraps one ODBC statement. The constructor executes the text at once, each Bind call attaches the
 * next result column to a buffer in m_columns, and Fetch fills those buffers one row at a time.
 * m_ok carries any failure from construction or binding forward, so later binds and fetches do
 * nothing. Reads by column index give 0, an empty text or null for a column that is out of range,
 * null or of the other type.
 */
#include "CQuery.h"

#include "CDatabase.h"
#include "Logging.h"

#include <sqlext.h>

namespace {
// The vector is reserved to this many columns so that emplace_back never reallocates and the
// addresses handed to SQLBindCol stay valid.
constexpr size_t kMaxColumns = 32;
}

CQuery::CQuery(CDatabase& db, const QByteArray& sql) : m_sql(sql) {
    m_columns.reserve(kMaxColumns);
    // If the database cannot run statements, no handle is allocated and m_ok stays false, so each
    // later call does nothing.
    if (!db.CanRunStatements()) {
        qCWarning(lcStore, "query refused, the database is not open: %s", sql.constData());
        return;
    }
    if (SQLAllocHandle(SQL_HANDLE_STMT, db.ConnectionHandle(), &m_stmt) != SQL_SUCCESS) {
        CDatabase::LogDiagnostics(SQL_HANDLE_DBC, db.ConnectionHandle(), "statement handle");
        m_stmt = SQL_NULL_HSTMT;
        return;
    }
    // SQLExecDirect takes a non-const pointer, so a modifiable copy of the text is passed.
    QByteArray text = sql;
    const SQLRETURN rc = SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    // SQL_NO_DATA counts as success because a statement that touches no rows still ran.
    m_ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
    if (!m_ok) {
        CDatabase::LogDiagnostics(SQL_HANDLE_STMT, m_stmt, sql.constData());
    }
}

CQuery::~CQuery() {
    if (m_stmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
}

void CQuery::BindInt() {
    // Past the limit, the query is marked failed instead of growing the vector and moving bound
    // buffers.
    if (m_columns.size() >= kMaxColumns) {
        m_ok = false;
        return;
    }
    Column& c = m_columns.emplace_back();
    // ODBC numbers columns from 1, so after emplace_back the size is the new column's number. The
    // column is added even when m_ok is already false, so that read indexes still follow bind
    // order.
    if (m_ok && SQLBindCol(m_stmt, static_cast<SQLUSMALLINT>(m_columns.size()), SQL_C_SLONG,
                           &c.value, 0, &c.indicator) != SQL_SUCCESS) {
        CDatabase::LogDiagnostics(SQL_HANDLE_STMT, m_stmt, "bind");
        m_ok = false;
    }
}

void CQuery::BindText(int bufferSize) {
    if (m_columns.size() >= kMaxColumns || bufferSize < 1) {
        m_ok = false;
        return;
    }
    Column& c = m_columns.emplace_back();
    c.text = true;
    // The driver gets all bufferSize bytes including its NUL terminator, so at most bufferSize - 1
    // text bytes fit. A bufferSize of 1 holds only an empty text.
    c.buffer.assign(static_cast<size_t>(bufferSize), '\0');
    if (m_ok && SQLBindCol(m_stmt, static_cast<SQLUSMALLINT>(m_columns.size()), SQL_C_CHAR,
                           c.buffer.data(), bufferSize, &c.indicator) != SQL_SUCCESS) {
        CDatabase::LogDiagnostics(SQL_HANDLE_STMT, m_stmt, "bind");
        m_ok = false;
    }
}

bool CQuery::Fetch() {
    if (!m_ok || m_done) {
        return false;
    }
    const SQLRETURN rc = SQLFetch(m_stmt);
    if (rc == SQL_SUCCESS) {
        ++m_rows;
        return true;
    }
    // Any result other than SQL_SUCCESS ends the read; m_done keeps later calls from fetching
    // again.
    m_done = true;
    if (rc == SQL_SUCCESS_WITH_INFO) {
        // Typically 01004: a text did not fit its buffer. The row is not
        // taken, and the rows after it are not read either.
        CDatabase::LogDiagnostics(SQL_HANDLE_STMT, m_stmt, "fetch stopped");
    } else if (rc != SQL_NO_DATA) {
        CDatabase::LogDiagnostics(SQL_HANDLE_STMT, m_stmt, "fetch");
    }
    return false;
}

int CQuery::Int(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) {
        return 0;
    }
    const Column& c = m_columns[static_cast<size_t>(column)];
    // A text column or a NULL value reads as 0.
    return c.text || c.indicator == SQL_NULL_DATA ? 0 : static_cast<int>(c.value);
}

QString CQuery::Text(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) {
        return {};
    }
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (!c.text || c.indicator == SQL_NULL_DATA) {
        return {};
    }
    // The text ends at the first NUL in the buffer, which the driver writes after the value.
    return QString::fromUtf8(c.buffer.data());
}

bool CQuery::IsNull(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) {
        // A column out of range counts as null.
        return true;
    }
    return m_columns[static_cast<size_t>(column)].indicator == SQL_NULL_DATA;
}
