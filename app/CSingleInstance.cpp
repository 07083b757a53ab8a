/*
 * Keeps one running instance per user with a QLockFile in the per-user folder and, for the holder,
 * a QLocalServer on a socket inside a private per-user runtime folder. TryClaim takes the lock and
 * then listens; other processes reach the holder through SomeoneListens, SendCommand or Ask, each
 * of which first checks the socket folder with PrivateFolder, and Ask also checks the peer's user
 * id. The server drops connections of other users and splits each accepted line into the numeric
 * show command, emitted as commandReceived, or a JSON request passed to the handler with a reply
 * callback. Release drops server and lock and clears m_isFirst, so a later TryClaim starts over.
 */
#include "CSingleInstance.h"

#include "Logging.h"
#include "Messages.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>

#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Cap on a command line: the show command is a short decimal number plus its newline.
constexpr qint64 kMaxLine = 32;
} // namespace

CSingleInstance::CSingleInstance(const QString& name, const QString& userFolder,
                                 const QString& runtimeFolder, QObject* parent)
    : QObject(parent) {
    const QString folder = QDir(userFolder).absolutePath();
    m_folder = folder;
    m_lockPath = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    // One socket per (instance name, per-user folder), short enough for the
    // 108-byte limit of socket paths.
    const QByteArray key = (name + QLatin1Char('|') + folder).toUtf8();
    // The name is the first 16 hex digits (8 bytes) of the SHA-1 of name and folder, so the same
    // pair always yields the same socket and a different folder a different one.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    // The folder carries the effective user id, so each user gets a socket folder of their own.
    m_socketFolder = QDir(runtimeFolder).absolutePath() + QStringLiteral("/gmouse-") +
                     QString::number(geteuid());
    m_socketPath = m_socketFolder + QLatin1Char('/') + hash + QStringLiteral(".sock");
}

CSingleInstance::~CSingleInstance() {
    Release();
}

bool CSingleInstance::PrivateFolder(const QString& path, bool create) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow a symbolic link, so the S_ISDIR check below sees the link itself and
    // rejects it.
    if (lstat(native.constData(), &st) != 0) {
        // The folder is made only when create is set; lstat runs again after mkdir to read the
        // real owner and mode.
        if (!create || mkdir(native.constData(), 0700) != 0 ||
            lstat(native.constData(), &st) != 0) {
            return false;
        }
    }
    // A symbolic link or a folder of someone else is never used.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        qCWarning(lcApp) << "the socket folder is not this user's own:" << path;
        return false;
    }
    // Any group or other permission bit: with create the mode is tightened to 0700, without it the
    // folder is rejected, so the checking side never changes modes.
    if ((st.st_mode & 077) != 0) {
        if (!create || chmod(native.constData(), 0700) != 0) {
            qCWarning(lcApp) << "the socket folder is open to others:" << path;
            return false;
        }
    }
    return true;
}

qint64 CSingleInstance::PeerUid(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t length = sizeof(cred);
    // A negative descriptor, a failing getsockopt or a short result gives -1, which never equals
    // the euid cast to qint64, so callers treat it as another user.
    if (socketDescriptor < 0 ||
        getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) !=
            0 ||
        length != sizeof(cred)) {
        return -1;
    }
    return cred.uid;
}

CSingleInstance::Claim CSingleInstance::TryClaim(bool listen) {
    // A repeated claim once first returns at once without retaking the lock or starting a second
    // server.
    if (m_isFirst) {
        return Claim::First;
    }
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcApp) << "cannot create the per-user folder" << m_folder;
        return Claim::FolderUnusable;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // No age limit: a lock is stale only when its owner process is gone,
    // which QLockFile checks by process id.
    m_lock->setStaleLockTime(0);
    // tryLock(0) gives up at once instead of waiting for the holder.
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError error = m_lock->error();
        // The lock object is kept only while the lock is held.
        m_lock.reset();
        // Only a lock held by a live process means another instance; a lock
        // file that cannot be created (no write permission, no such folder)
        // is a folder the program cannot work in.
        if (error == QLockFile::LockFailedError) {
            qCDebug(lcApp) << "another instance holds" << m_lockPath;
            return Claim::AnotherRunning;
        }
        qCWarning(lcApp) << "cannot write the instance lock" << m_lockPath << "error" << error;
        return Claim::FolderUnusable;
    }
    m_isFirst = true;
    // Without listening the lock is held but no socket answers: the silent holder that
    // ClaimWaitingForSilentHolder waits out.
    if (!listen) {
        return Claim::First;
    }
    // The lock is held, so the claim is still First; only the socket is missing.
    if (!PrivateFolder(m_socketFolder, true)) {
        qCWarning(lcApp) << "not listening: no private socket folder" << m_socketFolder;
        return Claim::First;
    }

    // We own the lock, so a socket file left behind is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket file to its owner.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    // A failure to listen is logged, and the lock is still held, so the result stays First.
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp) << "cannot listen on" << m_socketPath << m_server->errorString();
    }
    return Claim::First;
}

CSingleInstance::Claim CSingleInstance::ClaimWaitingForSilentHolder(int timeoutMs) {
    Claim claim = TryClaim();
    // Waiting only happens when the lock is taken and nobody answers; a listening holder is
    // returned at once as AnotherRunning.
    if (claim != Claim::AnotherRunning || SomeoneListens()) {
        return claim;
    }
    qCInfo(lcApp) << "the instance lock is held by a process that does not listen; waiting";
    QDeadlineTimer deadline(timeoutMs);
    // Retries every 100 ms; a timeout of 1000 ms gives about ten attempts.
    while (claim == Claim::AnotherRunning && !deadline.hasExpired()) {
        QThread::msleep(kSilentHolderRetryMs);
        claim = TryClaim();
    }
    // A holder that started listening meanwhile still gives AnotherRunning; one still silent gives
    // HeldSilently.
    if (claim == Claim::AnotherRunning && !SomeoneListens()) {
        return Claim::HeldSilently;
    }
    return claim;
}

bool CSingleInstance::SomeoneListens() const {
    // The folder is only checked, not created: a missing or open folder counts as nobody
    // listening.
    if (!PrivateFolder(m_socketFolder, false)) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // A local connection is made or refused at once.
    const bool connected = socket.waitForConnected(kListenProbeMs);
    // The probe connection is dropped at once, without sending anything.
    socket.abort();
    return connected;
}

void CSingleInstance::OnNewConnection() {
    // Every pending connection is taken in one signal.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself once it is disconnected.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (PeerUid(socket->socketDescriptor()) != static_cast<qint64>(geteuid())) {
            qCWarning(lcApp) << "dropped a connection of another user on the instance socket";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request is one JSON line; the show command a short number.
            const bool request = socket->peek(1) == "{";
            const qint64 limit = request ? kMaxRequest : kMaxLine;
            while (socket->canReadLine()) {
                // A line longer than the limit comes back without its newline and ends the
                // connection.
                const QByteArray line = socket->readLine(limit + 1);
                if (!line.endsWith('\n')) {
                    qCWarning(lcApp) << "dropped an overlong request on the instance socket";
                    socket->abort();
                    return;
                }
                // Each line is sorted by its own first byte, so commands and requests may follow
                // each other on one connection.
                if (line.startsWith('{')) {
                    OnRequest(socket, line.trimmed());
                    continue;
                }
                bool ok = false;
                const uint command = line.trimmed().toUInt(&ok);
                // A second instance only ever asks the first to show itself.
                if (ok && command == gm::CMD_SHOW_WINDOW) {
                    qCInfo(lcApp) << "command" << command << "from a second instance";
                    emit commandReceived(command);
                } else {
                    qCWarning(lcApp) << "ignored an unknown request on the instance socket";
                }
            }
            // A peer that sends longer lines than any request is dropped.
            if (socket->bytesAvailable() > limit) {
                qCWarning(lcApp) << "dropped an overlong request on the instance socket";
                socket->abort();
            }
        });
    }
}

void CSingleInstance::OnRequest(QLocalSocket* socket, const QByteArray& line) {
    // Without a handler a request ends the connection, so the asking side gets no reply.
    if (!m_handler) {
        socket->abort();
        return;
    }
    // The reply may come after the socket is gone; the guarded pointer turns such a late reply
    // into nothing.
    QPointer<QLocalSocket> guarded(socket);
    m_handler(line, [guarded](const QByteArray& reply) {
        if (guarded && guarded->state() == QLocalSocket::ConnectedState) {
            guarded->write(reply);
            guarded->flush();
        }
    });
}

std::optional<QByteArray> CSingleInstance::Ask(const QByteArray& line, int timeoutMs,
                                               bool* connected) const {
    // Set false up front so every early return reports that the instance was not reached.
    if (connected != nullptr) {
        *connected = false;
    }
    if (!PrivateFolder(m_socketFolder, false)) {
        return std::nullopt;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return std::nullopt;
    }
    // Only a process of this user may get the request.
    if (PeerUid(socket.socketDescriptor()) != static_cast<qint64>(geteuid())) {
        qCWarning(lcApp) << "the instance socket belongs to another user";
        return std::nullopt;
    }
    if (connected != nullptr) {
        *connected = true;
    }
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return std::nullopt;
    }
    QDeadlineTimer deadline(timeoutMs);
    // Waits for a whole line until the deadline, a disconnection or more unterminated data than
    // any request; a line that arrived just before one of these is still returned.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState ||
            socket.bytesAvailable() > kMaxRequest) {
            if (socket.canReadLine()) {
                break;
            }
            return std::nullopt;
        }
        // At least 1 ms is passed, because 0 would not wait and -1 would wait forever.
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    // The reply is returned with its trailing newline.
    return socket.readLine(kMaxRequest + 1);
}

bool CSingleInstance::SendCommand(quint32 command, int timeoutMs) const {
    if (!PrivateFolder(m_socketFolder, false)) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // Sent as decimal text ending in a newline, the form OnNewConnection parses.
    socket.write(QByteArray::number(command) + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs);
    // Disconnecting and then waiting lets the written bytes go out before the socket is destroyed.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeoutMs);
    }
    // True means the bytes were written, not that the running instance acted on them.
    return written;
}

void CSingleInstance::Release() {
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_isFirst = false;
}
