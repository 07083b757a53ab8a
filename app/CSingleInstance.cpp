#include "CSingleInstance.h"

#include "Logging.h"
#include "Messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {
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
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    m_socketPath = QDir(runtimeFolder).absolutePath() + QStringLiteral("/gmouse-") + hash +
                   QStringLiteral(".sock");
}

CSingleInstance::~CSingleInstance() {
    Release();
}

CSingleInstance::Claim CSingleInstance::TryClaim() {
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
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError error = m_lock->error();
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

    // We own the lock, so a socket file left behind is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp) << "cannot listen on" << m_socketPath << m_server->errorString();
    }
    return Claim::First;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kMaxLine).trimmed();
                bool ok = false;
                const uint command = line.toUInt(&ok);
                // A second instance only ever asks the first to show itself.
                if (ok && command == gm::CMD_SHOW_WINDOW) {
                    qCInfo(lcApp) << "command" << command << "from a second instance";
                    emit commandReceived(command);
                } else {
                    qCWarning(lcApp) << "ignored an unknown request on the instance socket";
                }
            }
            // Nobody sends long lines: a peer that does is dropped.
            if (socket->bytesAvailable() > kMaxLine) {
                socket->abort();
            }
        });
    }
}

bool CSingleInstance::SendCommand(quint32 command, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(QByteArray::number(command) + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeoutMs);
    }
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
