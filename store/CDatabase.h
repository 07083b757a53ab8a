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
//
// Every failed change is counted and classified (read-only, locked by another
// program, file gone), so the pages can tell the user why nothing was stored.
//
// The file behind the connection is watched: before each write (a
// transaction or a single change) its identity is compared with the one
// opened. A database file deleted while the program runs is written back to
// its path from the live connection and the connection moves to it; a file
// replaced by another one is taken as the new database, after the live data
// has been saved beside it. Either way nothing the user stored is lost
// without a word.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <sql.h>

class CDatabase {
public:
    enum class ConnectResult { HandleError, ConnectError, Connected };
    // Why the last change failed.
    enum class Failure {
        None,
        ReadOnly, // the file or its folder cannot be written
        Busy,     // another program holds the database locked
        Gone,     // the file was deleted and could not be written back
        Replaced, // another file took its place; the live data was saved
        Other,
    };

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

    // Watches the file at path from now on: before each write, a file that is
    // gone or replaced is handled as described above. The connection must be
    // open on that file.
    void WatchFile(const QString& path);
    const QString& FilePath() const { return m_filePath; }

    // Failed changes so far (statements, commits, refused writes); a caller
    // compares the count before and after an operation.
    quint64 FailureCount() const { return m_failureCount; }
    Failure LastFailure() const { return m_lastFailure; }
    // Where the live data went when the file had been replaced.
    const QString& SavedCopyPath() const { return m_savedCopyPath; }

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
    // Before a write: true when the watched file is the one open (again).
    bool CheckFile();
    bool WriteBack(const QString& path);
    bool Reconnect();
    bool RememberFileIdentity();
    QString CompanionPath(int index) const; // 0: -wal, 1: -shm
    void RemoveOldCompanions();
    void NoteFailure(SQLSMALLINT handleType, SQLHANDLE handle);
    void NoteFailure(Failure failure);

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
    bool m_transactionRefused = false; // begun on a file that is gone

    QByteArray m_dsn, m_user, m_password; // for moving to a restored file
    QString m_filePath;
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
    // The -wal and -shm files in use (device, inode; 0 when there was none).
    std::pair<quint64, quint64> m_companionIds[2]{};
    QString m_savedCopyPath;
    quint64 m_failureCount = 0;
    Failure m_lastFailure = Failure::None;
};
