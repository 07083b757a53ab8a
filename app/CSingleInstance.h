#pragma once
// Keeps one running instance per user.
//
// The first instance holds a lock file named after the instance name in the
// per-user folder and listens on a local socket derived from that folder. A
// later start fails to take the lock; it may then ask the running instance to
// show itself (WM_COMMAND 6001) by writing the command to the socket. A lock
// left behind by a killed instance is recognised as stale (its process is
// gone) and taken over, so it never blocks the next start.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // userFolder: the per-user folder (lock file); runtimeFolder: where the
    // socket lives (kept short for the socket path limit).
    CSingleInstance(const QString& name, const QString& userFolder, const QString& runtimeFolder,
                    QObject* parent = nullptr);
    ~CSingleInstance() override;

    enum class Claim {
        First,          // this process holds the lock and listens
        AnotherRunning, // another live process holds the lock
        FolderUnusable, // the per-user folder cannot be created or written
    };

    // Takes the lock and starts listening. A lock that cannot be taken because
    // another process holds it is told apart from one that cannot be written
    // at all (missing rights, a file in the folder's place).
    Claim TryClaim();
    // TryClaim() == Claim::First.
    bool TryBecomeFirst() { return TryClaim() == Claim::First; }
    // Asks the running instance to carry out a command; true when delivered.
    bool SendCommand(quint32 command, int timeoutMs = 2000) const;
    // Releases the lock and stops listening (also done on destruction).
    void Release();

    bool IsFirst() const { return m_isFirst; }
    QString SocketPath() const { return m_socketPath; }
    QString LockPath() const { return m_lockPath; }
    // The per-user folder the lock lives in (absolute, no trailing '/').
    QString Folder() const { return m_folder; }

signals:
    // A second instance asked for a command (6001: show the window).
    void commandReceived(quint32 command);

private:
    void OnNewConnection();

    QString m_folder;
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_isFirst = false;
};
