/*
 * Owns one ODBC connection and gates every statement on it. Connect or DriverConnect allocate the
 * environment and connection handles and connect. FinishOpen records the outcome under a mutex and
 * wakes WaitUntilOpen callers, while Execute and the transaction calls refuse work until
 * CanRunStatements lets it through. Before a write outside a transaction, and at the start of the
 * outermost transaction, CheckFile compares the watched file's device and inode with those
 * remembered: a deleted file is recreated from the live connection and reconnected, and a replaced
 * one has the live data saved beside it before the connection moves to the new file. Failures are
 * counted and classified from the driver's native code, and nested transactions share one depth
 * counter.
 */
#include "CDatabase.h"

#include "CDatabaseFiles.h"
#include "Logging.h"

#include <QDateTime>
#include <QFile>

#include <chrono>

#include <sqlext.h>
#include <sys/stat.h>

namespace {
// SQLite's primary result codes, which the driver reports as native errors.
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    Disconnect();
}

// Tears down in reverse order of AllocateHandles. An open transaction is rolled back, not
// committed; the connection is closed before its handle is freed, and the environment is freed
// last. Each handle is reset to null, so a second call only clears the flags.
void CDatabase::Disconnect() {
    if (m_dbc != SQL_NULL_HDBC) {
        if (m_connected) {
            if (m_transactionDepth > 0) {
                SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            } else {
                // A file removed since the last write is written back now, so
                // the profiles survive the end of the program.
                CheckFile();
            }
            SQLDisconnect(m_dbc);
            if (!m_filePath.isEmpty()) {
                // Runs once the driver has closed the file, so companion files left on disk get
                // the umask mode.
                CDatabaseFiles::NormalizeCompanions(m_filePath);
            }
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

// An existing connection handle means the environment is already set up, so a second Connect goes
// straight to the connected check. Any failure after the environment exists calls Disconnect,
// which leaves both handles null so a later call starts over.
CDatabase::ConnectResult CDatabase::AllocateHandles() {
    if (m_dbc != SQL_NULL_HDBC) {
        return ConnectResult::Connected; // handles already there
    }
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env) != SQL_SUCCESS) {
        qCWarning(lcStore, "no ODBC environment handle");
        m_env = SQL_NULL_HENV;
        return ConnectResult::HandleError;
    }
    // The ODBC version must be set on the environment before a connection handle can be allocated
    // from it.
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
    // When already connected, the new data source, user and password are ignored, and m_dsn keeps
    // the first ones for Reconnect.
    if (m_connected) {
        return ConnectResult::Connected;
    }
    m_dsn = dsn;
    m_user = user;
    m_password = password;
    // SQLConnect takes non-const buffers; copies keep the arguments intact.
    QByteArray d = dsn, u = user, p = password;
    const SQLRETURN rc =
        SQLConnect(m_dbc, reinterpret_cast<SQLCHAR*>(d.data()), static_cast<SQLSMALLINT>(d.size()),
                   reinterpret_cast<SQLCHAR*>(u.data()), static_cast<SQLSMALLINT>(u.size()),
                   reinterpret_cast<SQLCHAR*>(p.data()), static_cast<SQLSMALLINT>(p.size()));
    // SQL_SUCCESS_WITH_INFO still means connected. A failure keeps the allocated handles, so a
    // retry of Connect reuses them.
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
    // SQL_DRIVER_NOPROMPT means the driver never shows a dialog; a connection string lacking what
    // the driver needs fails instead.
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

// m_open needs both the caller's verdict and a live connection, so FinishOpen(true) after a failed
// connect still leaves statements refused. m_finished is set either way, which is what releases
// waiters even when the open failed.
void CDatabase::FinishOpen(bool connected) {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_open = connected && m_connected;
        m_usable = m_open;
    }
    // Notified after the lock is released so woken waiters do not block on the mutex at once.
    m_openChanged.notify_all();
}

// A negative timeout is treated as 0, which only checks the predicate. The predicate covers
// spurious wake-ups and a FinishOpen that ran before the wait began. If the attempt has not
// finished when the time runs out, m_open is still false.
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

// The checks run in a fixed order: the gate, then a failed transaction, then the file check. The
// file check runs only outside a transaction because BeginTransaction checked once for the whole
// of it. A refused statement is not counted as a failure here, and a fresh statement handle is
// allocated for each call.
bool CDatabase::Execute(const QByteArray& sql) {
    if (!CanRunStatements()) {
        qCWarning(lcStore, "statement refused, the database is not open: %s", sql.constData());
        return false;
    }
    if (m_transactionDepth > 0 && m_transactionFailed) {
        // An earlier statement of the transaction failed: it is rolled back
        // whatever follows.
        qCDebug(lcStore, "statement skipped, the transaction has failed: %s", sql.constData());
        return false;
    }
    if (m_transactionDepth == 0 && !CheckFile()) {
        return false;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "statement handle");
        NoteFailure(Failure::Other);
        return false;
    }
    QByteArray text = sql;
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    // Under ODBC 3, an UPDATE or DELETE that matches no rows returns SQL_NO_DATA, so that code
    // counts as accepted.
    const bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
    if (!ok) {
        LogDiagnostics(SQL_HANDLE_STMT, stmt, sql.constData());
        // Reads the statement's first diagnostic record, so it must run before the handle is freed
        // below.
        NoteFailure(SQL_HANDLE_STMT, stmt);
        if (m_transactionDepth > 0) {
            // Poisons the whole transaction: later Execute calls are skipped and the outermost
            // EndTransaction rolls back.
            m_transactionFailed = true;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
}

// Only the outermost call, which takes the depth from 0 to 1, checks the file and turns autocommit
// off; inner calls only raise the depth. Example: Begin, Begin, End(true), End(true) commits once,
// at the last End.
bool CDatabase::BeginTransaction() {
    if (!CanRunStatements()) {
        return false;
    }
    if (m_transactionDepth++ > 0) {
        return true;
    }
    m_transactionFailed = false;
    m_transactionRefused = false;
    if (!CheckFile()) {
        // Held open but failed: every statement inside is skipped and the
        // commit reports failure.
        m_transactionFailed = true;
        m_transactionRefused = true;
        return true;
    }
    const SQLRETURN rc = SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "begin transaction");
        // Autocommit stayed on, so no transaction exists. The depth is reset so a matching
        // EndTransaction returns false without touching the connection.
        m_transactionDepth = 0;
        return false;
    }
    return true;
}

// A rollback request at any level fails the whole transaction; inner levels only report whether it
// is still good. A refused transaction never turned autocommit off, so it is closed by clearing
// the flags, with no SQLEndTran.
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
    if (m_transactionRefused) {
        m_transactionRefused = false;
        m_transactionFailed = false;
        return false;
    }
    const bool doCommit = !m_transactionFailed;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, doCommit ? SQL_COMMIT : SQL_ROLLBACK);
    bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
    if (!ok) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, doCommit ? "commit" : "rollback");
        // A failed commit counts as a failed change and is followed by an explicit rollback; a
        // failed rollback is only logged.
        if (doCommit) {
            NoteFailure(SQL_HANDLE_DBC, m_dbc);
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        }
    }
    // Autocommit is restored whatever the outcome, so later statements again take effect one by
    // one; a failure here is only logged.
    rc = SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "autocommit");
    }
    m_transactionFailed = false;
    // True only for a commit that succeeded; a requested or forced rollback returns false even
    // when SQLEndTran worked.
    return ok && doCommit;
}

// Logs at most the first three diagnostic records and stops at the first record number
// SQLGetDiagRec does not return. It reports "without diagnostics" only when even record 1 is
// missing. Longer messages are truncated to the 512-byte buffer by the driver.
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

// Every failed change passes through here: the count only grows, and the latest reason overwrites
// the previous one.
void CDatabase::NoteFailure(Failure failure) {
    ++m_failureCount;
    m_lastFailure = failure;
}

void CDatabase::NoteFailure(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    Failure failure = Failure::Other;
    if (SQLGetDiagRec(handleType, handle, 1, state, &native, message, sizeof message, &length) ==
        SQL_SUCCESS) {
        // The native error carries SQLite's extended result code, whose low byte is the primary
        // code, so extended variants map like their primary code.
        switch (native & 0xff) {
        case kSqliteReadOnly:
        case kSqlitePerm:
            failure = Failure::ReadOnly;
            break;
        case kSqliteBusy:
        case kSqliteLocked:
            failure = Failure::Busy;
            break;
        default:
            break;
        }
    }
    NoteFailure(failure);
}

// The path is kept even when stat fails, so CheckFile still watches it; the device and inode then
// keep their previous values.
void CDatabase::WatchFile(const QString& path) {
    m_filePath = path;
    if (!RememberFileIdentity()) {
        qCWarning(lcStore, "cannot watch %s", qUtf8Printable(path));
    }
}

// Device and inode identify the file itself rather than its name, so a different file moved to the
// path compares different. Only -wal and -shm are recorded. A missing one is stored as (0, 0),
// which RemoveOldCompanions treats as nothing to remove.
bool CDatabase::RememberFileIdentity() {
    struct stat st {};
    if (::stat(QFile::encodeName(m_filePath).constData(), &st) != 0) {
        return false;
    }
    m_fileDevice = static_cast<quint64>(st.st_dev);
    m_fileInode = static_cast<quint64>(st.st_ino);
    for (int i = 0; i < 2; ++i) {
        struct stat cst {};
        m_companionIds[i] =
            ::stat(QFile::encodeName(CompanionPath(i)).constData(), &cst) == 0
                ? std::pair{static_cast<quint64>(cst.st_dev), static_cast<quint64>(cst.st_ino)}
                : std::pair<quint64, quint64>{};
    }
    return true;
}

QString CDatabase::CompanionPath(int index) const {
    return m_filePath + (index == 0 ? QStringLiteral("-wal") : QStringLiteral("-shm"));
}

void CDatabase::RemoveOldCompanions() {
    // SQLite does not fold the log into a database file that was moved or
    // deleted, and leaves the log behind; opened with the file now at the
    // path, that log would be replayed into a database it does not belong to.
    for (int i = 0; i < 2; ++i) {
        const QByteArray name = QFile::encodeName(CompanionPath(i));
        struct stat st {};
        // A companion is removed only if its device and inode still match the recorded ones. A
        // -wal or -shm that belongs to the file now at the path therefore stays.
        if (m_companionIds[i].second != 0 && ::stat(name.constData(), &st) == 0 &&
            static_cast<quint64>(st.st_dev) == m_companionIds[i].first &&
            static_cast<quint64>(st.st_ino) == m_companionIds[i].second) {
            QFile::remove(CompanionPath(i));
        }
    }
}

// Returns true without looking when nothing is watched or the connection is closed. If the
// identity matches, the write proceeds. If the file is missing, the live database is copied back
// to the path and reconnected, and the write proceeds only if both steps worked. If another file
// is in place, the live data is saved beside it, the connection switches, and the write is
// refused.
bool CDatabase::CheckFile() {
    if (m_filePath.isEmpty() || !m_connected) {
        return true;
    }
    struct stat st {};
    const bool exists = ::stat(QFile::encodeName(m_filePath).constData(), &st) == 0;
    if (exists && static_cast<quint64>(st.st_dev) == m_fileDevice &&
        static_cast<quint64>(st.st_ino) == m_fileInode) {
        return true;
    }
    if (!exists) {
        qCWarning(lcStore, "the profile database %s was removed; writing it back",
                  qUtf8Printable(m_filePath));
        if (WriteBack(m_filePath) && Reconnect()) {
            qCInfo(lcStore, "the profile database was written back to %s",
                   qUtf8Printable(m_filePath));
            return true;
        }
        NoteFailure(Failure::Gone);
        return false;
    }
    // Someone put another file in its place (a backup brought back, say): it
    // becomes the database, and what this run had is kept beside it.
    const QString saved = m_filePath + QDateTime::currentDateTime().toString(
                                           QStringLiteral("'.saved-'yyyyMMdd-HHmmss"));
    qCWarning(lcStore, "the profile database %s was replaced; saving the profiles in use to %s",
              qUtf8Printable(m_filePath), qUtf8Printable(saved));
    // Without a saved copy the connection is not moved, and the write is recorded as Gone.
    if (!WriteBack(saved)) {
        NoteFailure(Failure::Gone);
        return false;
    }
    m_savedCopyPath = saved;
    // A failed reconnect is only logged; if the new connection itself failed, Reconnect has
    // already cleared m_usable, so later statements are refused.
    if (!Reconnect()) {
        qCWarning(lcStore, "cannot open the replacing file %s", qUtf8Printable(m_filePath));
    }
    // The change was meant for the old data: it is not made.
    NoteFailure(Failure::Replaced);
    return false;
}

// Copies the whole live database to path with SQLite's VACUUM INTO. Single quotes in the path are
// doubled so it stays one SQL string literal; for example, /tmp/o'k.db is written as
// '/tmp/o''k.db'. A failed copy's file is removed, and a finished one gets the umask mode.
bool CDatabase::WriteBack(const QString& path) {
    QByteArray target = QFile::encodeName(path);
    target.replace('\'', "''");
    QByteArray sql = "VACUUM INTO '" + target + "'";
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "statement handle");
        return false;
    }
    const SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    const bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
    if (!ok) {
        LogDiagnostics(SQL_HANDLE_STMT, stmt, "write back");
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!ok) {
        QFile::remove(path);
        return false;
    }
    CDatabaseFiles::ApplyUserMode(path);
    return true;
}

// Disconnects, removes the old file's stale -wal and -shm, connects again with the stored data
// source, user and password, and remembers the new file's identity so the next CheckFile matches.
// The companions are removed between disconnect and connect, while no connection is using them.
bool CDatabase::Reconnect() {
    if (SQLDisconnect(m_dbc) != SQL_SUCCESS) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "disconnect");
        return false;
    }
    m_connected = false;
    RemoveOldCompanions();
    const SQLRETURN rc = SQLConnect(
        m_dbc, reinterpret_cast<SQLCHAR*>(m_dsn.data()), static_cast<SQLSMALLINT>(m_dsn.size()),
        reinterpret_cast<SQLCHAR*>(m_user.data()), static_cast<SQLSMALLINT>(m_user.size()),
        reinterpret_cast<SQLCHAR*>(m_password.data()), static_cast<SQLSMALLINT>(m_password.size()));
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        LogDiagnostics(SQL_HANDLE_DBC, m_dbc, "connect");
        m_usable = false;
        return false;
    }
    m_connected = true;
    RememberFileIdentity();
    return true;
}
