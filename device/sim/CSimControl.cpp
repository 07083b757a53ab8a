/*
 * Runs one request-and-reply exchange with a running gmouse-sim over its local socket. The steps
 * are: connect, greet as a control client, send the command as one line, and read a single answer
 * line. Every blocking wait is bounded by five seconds. Each call opens its own connection, so
 * nothing carries over between calls.
 */
#include "CSimControl.h"

#include <QLocalSocket>
#include <unistd.h>

namespace {
constexpr int TIMEOUT_MS = 5000;

bool ReadLine(QLocalSocket& socket, QByteArray& line) {
    // canReadLine is checked before waiting because an earlier read may already have buffered the
    // whole line. A timeout ends the loop with false.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(TIMEOUT_MS)) {
            return false;
        }
    }
    line = socket.readLine().trimmed();
    return true;
}
} // namespace

CSimControl::CSimControl(QString socketPath) : m_socketPath(std::move(socketPath)) {}

QString CSimControl::DefaultSocketPath() {
    const QString fromEnv = qEnvironmentVariable("GMOUSE_SIM_SOCKET");
    if (!fromEnv.isEmpty()) {
        return fromEnv;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime + QStringLiteral("/gmouse-sim.sock");
    }
    // The uid in the name keeps the fallback sockets of different users in /tmp apart.
    return QStringLiteral("/tmp/gmouse-sim-%1.sock").arg(getuid());
}

bool CSimControl::Run(const QStringList& command, QString* reply, QString* error) {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(TIMEOUT_MS)) {
        *error = QStringLiteral("no gmouse-sim is listening on %1").arg(m_socketPath);
        return false;
    }
    QByteArray line;
    socket.write("HELLO CONTROL\n");
    if (!ReadLine(socket, line) || line != "OK") {
        *error = QStringLiteral("gmouse-sim did not greet: %1").arg(QString::fromLatin1(line));
        return false;
    }
    socket.write(command.join(QLatin1Char(' ')).toUtf8() + '\n');
    if (!ReadLine(socket, line)) {
        *error = QStringLiteral("gmouse-sim did not answer");
        return false;
    }
    if (line == "OK") {
        reply->clear();
        return true;
    }
    if (line.startsWith("DUMP ")) {
        *reply = QString::fromUtf8(line.mid(5));
        return true;
    }
    *error = QString::fromUtf8(line.startsWith("ERR ") ? line.mid(4) : line);
    return false;
}
