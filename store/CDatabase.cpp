#include "CDatabase.h"

#include "Logging.h"

#include <chrono>

#include <sqlext.h>

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    Disconnect();
}

void CDatabase::Disconnect() {
    if (m_dbc != SQL_NULL_HDBC) {
        if (m_connected) {
            if (m_transactionDepth > 0) {
                SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            }
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = SQL_NULL_HDBC;
    }
    if (m_env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = SQL_NULL_HENV;
    }
    m_connected = false;
    m_usable = false;
    m_setupActive = false;
}

CDatabase::ConnectResult CDatabase::AllocateHandles() {
    if (m_dbc != SQL_NULL_HDBC) {
        return ConnectResult::Connected; // handles already there
    }
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env) != SQL_SUCCESS) {
        qCWarning(lcStore, "no ODBC environment handle");
        m_env = SQL_NULL_HENV;
        return ConnectResult::HandleError;
    }
    if (SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_ENV, m_env, "ODBC version");
        Disconnect();
        return ConnectResult::HandleError;
    }
    if (SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_ENV, m_env, "connection handle");
        m_dbc = SQL_NULL_HDBC;
        Disconnect();
        return ConnectResult::HandleError;
    }
    return ConnectResult::Connected;
}

CDatabase::ConnectResult CDatabase::Connect(const QByteArray& dsn, const QByteArray& user,
                                            const QByteArray& password) {
    if (AllocateHandles() != ConnectResult::Connected) {
        return ConnectResult::HandleError;
    }
    if (m_connected) {
        return ConnectResult::Connected;
    }
    // SQLConnect takes non-const buffers; copies keep the arguments intact.
    QByteArray d = dsn, u = user, p = password;
    const SQLRETURN rc =
        SQLConnect(m_dbc, reinterpret_cast<SQLCHAR*>(d.data()), static_cast<SQLSMALLINT>(d.size()),
                   reinterpret_cast<SQLCHAR*>(u.data()), static_cast<SQLSMALLINT>(u.size()),
                   reinterpret_cast<SQLCHAR*>(p.data()), static_cast<SQLSMALLINT>(p.size()));
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "connect");
        return ConnectResult::ConnectError;
    }
    m_connected = true;
    return ConnectResult::Connected;
}

CDatabase::ConnectResult CDatabase::DriverConnect(const QByteArray& connectionString) {
    if (AllocateHandles() != ConnectResult::Connected) {
        return ConnectResult::HandleError;
    }
    if (m_connected) {
        return ConnectResult::Connected;
    }
    QByteArray text = connectionString;
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc =
        SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out,
                         sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "driver connect");
        return ConnectResult::ConnectError;
    }
    m_connected = true;
    return ConnectResult::Connected;
}

void CDatabase::FinishOpen(bool connected) {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_open = connected && m_connected;
        m_usable = m_open;
    }
    m_openChanged.notify_all();
}

bool CDatabase::WaitUntilOpen(int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    m_openChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                           [this] { return m_finished; });
    return m_open;
}

bool CDatabase::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool CDatabase::OpenFinished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool CDatabase::Execute(const QByteArray& sql) {
    if (!CanRunStatements()) {
        qCWarning(lcStore, "statement refused, the database is not open: %s", sql.constData());
        return false;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "statement handle");
        return false;
    }
    QByteArray text = sql;
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    const bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
    if (!ok) {
        LogDiagnostics(SQL_HANDLE_STMT, stmt, sql.constData());
        if (m_transactionDepth > 0) {
            m_transactionFailed = true;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
}

bool CDatabase::BeginTransaction() {
    if (!CanRunStatements()) {
        return false;
    }
    if (m_transactionDepth++ > 0) {
        return true;
    }
    m_transactionFailed = false;
    const SQLRETURN rc = SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "begin transaction");
        m_transactionDepth = 0;
        return false;
    }
    return true;
}

bool CDatabase::EndTransaction(bool commit) {
    if (m_transactionDepth <= 0) {
        return false;
    }
    if (!commit) {
        m_transactionFailed = true;
    }
    if (--m_transactionDepth > 0) {
        return !m_transactionFailed; // the outermost transaction decides
    }
    const bool doCommit = !m_transactionFailed;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, doCommit ? SQL_COMMIT : SQL_ROLLBACK);
    bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
    if (!ok) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, doCommit ? "commit" : "rollback");
        if (doCommit) {
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        }
    }
    rc = SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "autocommit");
    }
    m_transactionFailed = false;
    return ok && doCommit;
}

void CDatabase::LogDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; i <= 3; ++i) {
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            if (i == 1) {
                qCWarning(lcStore, "%s: failed without diagnostics", what);
            }
            return;
        }
        qCWarning(lcStore, "%s: [%s] %s", what, reinterpret_cast<const char*>(state),
                  reinterpret_cast<const char*>(message));
    }
}
