#pragma once
// Keeps one running instance per user.
//
// The first instance holds a lock file named after the instance name in the
// per-user folder and listens on a local socket derived from that folder. A
// later start fails to take the lock; it may then ask the running instance to
// show itself (WM_COMMAND 6001) by writing the command to the socket. A lock
// left behind by a killed instance is recognised as stale (its process is
// gone) and taken over, so it never blocks the next start.
//
// The socket is the owner's only: it lies in a folder of its own in the
// runtime folder, made with mode 0700 and used only while it belongs to this
// user with no rights for anyone else; each side checks the other's user id
// (SO_PEERCRED) and drops a connection of another user. Besides the show
// command, the socket carries gmouse-ctl's requests: one JSON line each way,
// handed to the request handler.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // userFolder: the per-user folder (lock file); runtimeFolder: where the
    // socket lives (kept short for the socket path limit).
    CSingleInstance(const QString& name, const QString& userFolder, const QString& runtimeFolder,
                    QObject* parent = nullptr);

    // The longest request line the socket takes (a request carries at most
    // one profile file).
    static constexpr qint64 kMaxRequest = 192 * 1024;
    using RespondFn = std::function<void(const QByteArray& replyLine)>;
    // Gets each request line (starting with '{'); calls respond once with
    // the reply, at once or later.
    using RequestHandler = std::function<void(const QByteArray& line, const RespondFn& respond)>;
    ~CSingleInstance() override;

    enum class Claim {
        First,          // this process holds the lock and listens
        AnotherRunning, // another live process holds the lock
        FolderUnusable, // the per-user folder cannot be created or written
        HeldSilently,   // a live process holds the lock and does not listen
    };

    // Takes the lock and, when listen is set, starts listening. A lock that
    // cannot be taken because another process holds it is told apart from
    // one that cannot be written at all (missing rights, a file in the
    // folder's place).
    Claim TryClaim(bool listen = true);
    // TryClaim(), but a lock held by a process that does not answer on the
    // socket (gmouse-ctl working on its own) is tried again until it is let
    // go or timeoutMs have passed; then HeldSilently. Blocks the caller: for
    // start-up, before anything is shown.
    Claim ClaimWaitingForSilentHolder(int timeoutMs);
    // True when a process of this user answers on the socket.
    bool SomeoneListens() const;
    // TryClaim() == Claim::First.
    bool TryBecomeFirst() { return TryClaim() == Claim::First; }
    // Asks the running instance to carry out a command; true when delivered.
    bool SendCommand(quint32 command, int timeoutMs = 2000) const;
    // Sends one request line to the running instance and returns its reply
    // line; nothing when nobody of this user answers within the time.
    // connected (when given) tells whether the instance was reached at all.
    std::optional<QByteArray> Ask(const QByteArray& line, int timeoutMs,
                                  bool* connected = nullptr) const;
    void SetRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }
    // Makes the socket's folder (mode 0700) or checks it: true when it is a
    // real folder of this user that nobody else can enter.
    static bool PrivateFolder(const QString& path, bool create);
    // The user id of the process at the other end of a local socket, -1
    // when it cannot be told.
    static qint64 PeerUid(qintptr socketDescriptor);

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
    static constexpr int kSilentHolderRetryMs = 100;
    static constexpr int kListenProbeMs = 500;
    void OnNewConnection();
    void OnRequest(QLocalSocket* socket, const QByteArray& line);

    QString m_folder;
    QString m_lockPath;
    QString m_socketPath;
    QString m_socketFolder;
    RequestHandler m_handler;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_isFirst = false;
};
