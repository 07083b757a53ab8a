#pragma once
// The database worker thread. It is started once at start-up and opens the
// program's one database connection when it receives MSG_OPEN_DATABASE
// (wParam 1); it then stays idle until the program ends.
//
//   CMsgThreads worker(db, messageBox, language, CStoreSettings::Defaults());
//   worker.Start();
//   worker.PostOpenDatabase();           // gm::PostMessage(worker.Target(), ...)
//   bool open = worker.WaitUntilOpen(10000);
//   ... create the main window; statements may run from here on ...
//
// How the user-interface thread waits: it calls WaitUntilOpen() before its
// first statement (the application does so before creating the main window).
// WaitUntilOpen returns as soon as the open attempt has ended, successfully
// or not, and then shows the failure messages of the attempt. The signal
// DatabaseOpened(bool) reports the same to anyone who prefers not to block.
//
// Failure messages go through the IMessageBox given here, always on the
// thread that created this object (the user-interface thread), never on the
// worker; each is shown exactly once.
#include "CStoreSettings.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

class CDatabase;
class CDatabaseOpener;
class CLanguage;
class IMessageBox;

class CMsgThreads : public QObject {
    Q_OBJECT
public:
    // The language texts must outlive this object.
    CMsgThreads(CDatabase& db, IMessageBox& messageBox, const CLanguage& language,
                CStoreSettings settings, QObject* parent = nullptr);
    ~CMsgThreads() override;

    // Starts the worker thread (normal priority).
    void Start();
    // The receiver living on the worker thread: the target of MSG_OPEN_DATABASE.
    QObject* Target() const;
    // gm::PostMessage(Target(), MSG_OPEN_DATABASE, 1, 0).
    void PostOpenDatabase();

    // Blocks until the open attempt has ended or timeoutMs has passed, then
    // shows any failure message. True when the connection is open.
    bool WaitUntilOpen(int timeoutMs);

    bool IsRunning() const { return m_thread.isRunning(); }

signals:
    // Emitted on this object's thread once the open attempt has ended.
    void DatabaseOpened(bool connected);

private:
    void QueueMessage(const QString& text); // any thread
    void DeliverPendingMessages();          // this object's thread
    void ReportOpened();

    CDatabase& m_db;
    IMessageBox& m_messageBox;
    QThread m_thread;
    CDatabaseOpener* m_opener = nullptr;
    QMutex m_pendingMutex;
    QStringList m_pending;
    bool m_reported = false;
};
