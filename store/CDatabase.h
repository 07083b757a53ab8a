#pragma once
// The program's one database connection: an ODBC environment handle and a
// connection handle, held by the application for the whole run.
//
// The worker thread (CMsgThreads) opens it once at start-up; afterwards it is
// used from the user-interface thread only. Until the open attempt has
// finished and succeeded, every statement is refused (logged, nothing run),
// so no statement ever reaches a connection that is not open. The UI thread
// waits for the attempt with WaitUntilOpen() before its first statement.
//
// Several statements that must take effect together run inside a
// CTransaction; nested transactions join the outermost one.
#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sql.h>

class CDatabase {
public:
    enum class ConnectResult { HandleError, ConnectError, Connected };

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Environment handle, ODBC 3 behaviour and connection handle, then
    // SQLConnect to the data source. HandleError: a handle or the version
    // attribute could not be set up; ConnectError: the handles exist but the
    // data source did not connect.
    ConnectResult Connect(const QByteArray& dsn, const QByteArray& user,
                          const QByteArray& password);
    // The same through a connection string (SQLDriverConnect); used to build
    // a new database file.
    ConnectResult DriverConnect(const QByteArray& connectionString);

    // Ends the open attempt: statements are accepted from now on when
    // connected is true; waiters are released either way.
    void FinishOpen(bool connected);
    // Blocks until the open attempt has finished or timeoutMs has passed;
    // true when the connection is open.
    bool WaitUntilOpen(int timeoutMs) const;
    bool IsOpen() const;
    bool OpenFinished() const;
    // Whether statements are let through: after a successful FinishOpen(), or
    // on the opening thread while it checks the new connection.
    // The opening thread's own statements (building and checking the file)
    // are let through on that thread only, so no other thread ever uses the
    // connection at the same time.
    bool CanRunStatements() const {
        return m_usable.load() ||
               (m_setupActive.load() && m_setupThread.load() == std::this_thread::get_id());
    }
    void EnableStatements(bool enable) {
        if (enable) {
            m_setupThread = std::this_thread::get_id();
        }
        m_setupActive = enable && m_connected;
    }

    // Runs an update, insert or delete; true when the database accepted it
    // (no rows affected counts as accepted). The statement handle is released.
    bool Execute(const QByteArray& sql);

    // Transaction control (see CTransaction).
    bool BeginTransaction();
    bool EndTransaction(bool commit);
    bool InTransaction() const { return m_transactionDepth > 0; }

    SQLHDBC ConnectionHandle() const { return m_dbc; }

    // Logs the diagnostic records of a handle to the store category.
    static void LogDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

private:
    ConnectResult AllocateHandles();
    void Disconnect();

    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
    std::atomic<bool> m_usable{false};
    std::atomic<bool> m_setupActive{false};
    std::atomic<std::thread::id> m_setupThread{};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_openChanged;
    bool m_finished = false;
    bool m_open = false;

    int m_transactionDepth = 0;
    bool m_transactionFailed = false;
};
