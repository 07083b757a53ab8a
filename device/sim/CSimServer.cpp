/*
 * Plays the virtual mouse behind a local socket. Each connection's first line must be a HELLO,
 * which fixes the client's kind. Driver clients then send numbered feature and output reports;
 * each is acknowledged and handed to the CVirtualMouse. Control clients send text commands and get
 * exactly one answer line per command. Notifications and plug changes are broadcast only to driver
 * clients that greeted with the expected vendor and product ids. Input is gathered per client and
 * split at newlines, so a line may arrive across several reads.
 */
#include "CSimServer.h"

#include <QFile>
#include <sys/stat.h>

#include "Logging.h"

#include <QJsonDocument>
#include <QLocalSocket>
#include <algorithm>
#include <cctype>

namespace {
constexpr int MAX_LINE = 4096;
constexpr uint32_t H_DPI = 0x0701;
constexpr uint32_t H_NEXT = 0x0801;
constexpr uint32_t H_PREVIOUS = 0x0802;
constexpr uint32_t H_CYCLE = 0x0803;
constexpr uint32_t H_LAUNCH = 0x000A;
constexpr uint32_t H_WHEEL = 0x1000;

// The high half goes in the upper 16 bits and the low half is masked to 16 bits. Value(0x0701, 3),
// for example, is 0x07010003.
uint32_t Value(uint32_t high, uint32_t low) {
    return (high << 16) | (low & 0xFFFF);
}

// A decimal number in min..max; false when the text is not one.
bool ParseNumber(const QByteArray& text, int min, int max, int& value) {
    bool ok = false;
    value = text.toInt(&ok, 10);
    // toInt reports failure for empty or non-decimal text, so such text is refused as well as
    // values out of range.
    return ok && value >= min && value <= max;
}
} // namespace

CSimServer::CSimServer(bool plugged, QObject* parent) : QObject(parent), m_plugged(plugged) {
    connect(&m_server, &QLocalServer::newConnection, this, &CSimServer::OnNewConnection);
}

CSimServer::~CSimServer() {
    // The sockets are the server's children and go after m_clients: they
    // must not reach back into it while they are destroyed.
    for (QLocalSocket* socket : m_clients.keys()) {
        QObject::disconnect(socket, nullptr, this, nullptr);
    }
}

bool CSimServer::Listen(const QString& path, QString* error) {
    QLocalSocket probe;
    probe.connectToServer(path);
    // A successful connection means a live server owns the path. The 200 ms limit keeps this check
    // short.
    if (probe.waitForConnected(200)) {
        *error = QStringLiteral("another gmouse-sim is already listening on %1").arg(path);
        return false;
    }
    // Only a stale socket is cleared away; any other file at the path stays.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            *error = QStringLiteral("%1 exists and is not a socket").arg(path);
            return false;
        }
        // The socket file left by an earlier sim is deleted so that listen can bind the path
        // again.
        QLocalServer::removeServer(path);
    }
    // UserAccessOption limits the socket to the current user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

void CSimServer::OnNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Each client starts as a default Client, and its first line decides its kind.
        m_clients.insert(socket, Client{});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // The socket is deleted later rather than at once because this runs inside one of its
            // own signals.
            m_clients.remove(socket);
            socket->deleteLater();
        });
    }
}

void CSimServer::OnReadyRead(QLocalSocket* socket) {
    auto it = m_clients.find(socket);
    if (it == m_clients.end()) {
        return;
    }
    it->buffer.append(socket->readAll());
    qsizetype newline = 0;
    while ((newline = it->buffer.indexOf('\n')) >= 0) {
        // trimmed also drops a trailing carriage return.
        const QByteArray line = it->buffer.left(newline).trimmed();
        it->buffer.remove(0, newline + 1);
        HandleLine(socket, *it, line);
        // A command may have closed this client (or ended the sim).
        it = m_clients.find(socket);
        if (it == m_clients.end()) {
            return;
        }
    }
    // Only the unterminated remainder is left here. If it exceeds 4096 bytes, its first 64 bytes
    // are reported and the client is closed.
    if (it->buffer.size() > MAX_LINE) {
        qCWarning(lcDevice, "client sent an overlong line; closing it");
        m_mouse.Malformed(QString::fromLatin1(it->buffer.left(64)),
                          QStringLiteral("line too long"));
        it->buffer.clear();
        socket->disconnectFromServer();
    }
}

void CSimServer::HandleLine(QLocalSocket* socket, Client& client, const QByteArray& line) {
    if (client.kind == Kind::Driver) {
        HandleDriver(socket, line);
        return;
    }
    if (client.kind == Kind::Control) {
        socket->write(HandleControl(line) + '\n');
        socket->flush();
        return;
    }
    // A client of no kind yet must be sending its greeting; anything else closes it.
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 4 && words[0] == "HELLO" && words[1] == "DRIVER") {
        bool okVid = false;
        bool okPid = false;
        const int vid = words[2].toInt(&okVid, 16);
        const int pid = words[3].toInt(&okPid, 16);
        client.kind = Kind::Driver;
        // Mismatched or unparsable ids still make the client a driver. It gets acknowledgements,
        // but Broadcast skips it.
        client.idsMatch = okVid && okPid && vid == VENDOR_ID && pid == PRODUCT_ID;
        // The answer gives the ids as four-digit hex followed by the plug state, 1 or 0, so the
        // driver learns the state at once.
        socket->write(QStringLiteral("WELCOME %1 %2 %3\n")
                          .arg(VENDOR_ID, 4, 16, QLatin1Char('0'))
                          .arg(PRODUCT_ID, 4, 16, QLatin1Char('0'))
                          .arg(m_plugged ? 1 : 0)
                          .toLatin1());
        qCInfo(lcDevice, "driver connected%s", client.idsMatch ? "" : " (other ids)");
    } else if (words.size() == 2 && words[0] == "HELLO" && words[1] == "CONTROL") {
        client.kind = Kind::Control;
        socket->write("OK\n");
    } else {
        socket->write("ERR expected HELLO\n");
        socket->disconnectFromServer();
    }
}

void CSimServer::HandleDriver(QLocalSocket* socket, const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    bool seqOk = false;
    // The sequence number must parse, because it is echoed in the acknowledgement.
    const qulonglong seq = words.size() == 3 ? words[1].toULongLong(&seqOk) : 0;
    const bool kindOk = words.size() == 3 && (words[0] == "F" || words[0] == "O");
    if (!kindOk || !seqOk) {
        m_mouse.Malformed(QString::fromLatin1(line), QStringLiteral("malformed line"));
        return;
    }
    const QByteArray& hex = words[2];
    const bool hexOk = hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(), [](char c) {
                           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                       });
    const QByteArray answer = "A " + QByteArray::number(seq);
    // While the mouse is unplugged, every well-formed line is counted as dropped and answered
    // "unplugged" before its hex is even checked.
    if (!m_plugged) {
        ++m_dropped;
        socket->write(answer + " unplugged\n");
        return;
    }
    // Bad hex is reported to the mouse, yet the line is still acknowledged as ok.
    if (!hexOk) {
        m_mouse.Malformed(QString::fromLatin1(line), QStringLiteral("malformed hex"));
    } else if (words[0] == "F") {
        m_mouse.Feature(QByteArray::fromHex(hex));
    } else {
        m_mouse.Output(QByteArray::fromHex(hex));
    }
    socket->write(answer + " ok\n");
}

QByteArray CSimServer::HandleControl(const QByteArray& line) {
    // simplified collapses repeated spaces, so "dpi  2" still splits into exactly two words.
    const QList<QByteArray> words = line.simplified().split(' ');
    const QByteArray& command = words.value(0);
    const QByteArray argument = words.value(1);
    int number = 0;
    if (command == "ping" && words.size() == 1) {
        return "OK";
    }
    if (command == "dump" && words.size() == 1) {
        return "DUMP " + Dump();
    }
    if (command == "reset" && words.size() == 1) {
        m_mouse.Reset();
        m_dropped = 0;
        return "OK";
    }
    if (command == "quit" && words.size() == 1) {
        emit QuitRequested();
        return "OK";
    }
    if ((command == "plug" || command == "unplug") && words.size() == 1) {
        SetPlugged(command == "plug");
        return "OK";
    }
    if (command == "dpi" && words.size() == 2) {
        if (!ParseNumber(argument, 0, 254, number)) {
            return "ERR dpi takes a level index 0..254";
        }
        // The level index is sent one-based: dpi 0 sends 0x07010001. Any index up to 254 is
        // notified, but only indexes 0..4 change the mouse's active level, and only when the
        // notification was sent.
        const QByteArray result = Notify(Value(H_DPI, static_cast<uint32_t>(number + 1)));
        if (result == "OK" && number < 5) {
            m_mouse.SetActiveDpiLevel(number);
        }
        return result;
    }
    if ((command == "next" || command == "prev" || command == "cycle") && words.size() == 1) {
        if (!m_plugged) {
            return "ERR unplugged";
        }
        int active = m_mouse.ActiveProfile();
        uint32_t high = H_NEXT;
        if (command == "next") {
            // next stops at PROFILES and prev stops at 1, while cycle wraps from PROFILES back to
            // 1. The profile is set before notifying, and the high half tells which command moved
            // it.
            active = std::min(active + 1, CVirtualMouse::PROFILES);
        } else if (command == "prev") {
            active = std::max(active - 1, 1);
            high = H_PREVIOUS;
        } else {
            active = active >= CVirtualMouse::PROFILES ? 1 : active + 1;
            high = H_CYCLE;
        }
        m_mouse.SetActiveProfile(active);
        return Notify(Value(high, static_cast<uint32_t>(active)));
    }
    if (command == "launch" && words.size() == 2) {
        if (!ParseNumber(argument, 0, 255, number)) {
            return "ERR launch takes a key id 0..255";
        }
        return Notify(Value(H_LAUNCH, static_cast<uint32_t>(number)));
    }
    if (command == "tilt" && words.size() == 2) {
        if (argument == "left") {
            // left sends the low half 0x00FF and right sends 0x0001, both under the same high
            // half.
            return Notify(Value(H_WHEEL, 0x00FF));
        }
        if (argument == "right") {
            return Notify(Value(H_WHEEL, 0x0001));
        }
        return "ERR tilt takes left or right";
    }
    if (command == "notify" && words.size() == 2) {
        QByteArray digits = argument;
        // An optional 0x prefix is accepted. "0x" on its own leaves no digits and is refused, and
        // the limit of eight digits keeps the value within 32 bits.
        if (digits.startsWith("0x") || digits.startsWith("0X")) {
            digits = digits.mid(2);
        }
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8) {
            return "ERR notify takes a 32-bit hex value";
        }
        return Notify(value);
    }
    // Only the first 80 bytes of the line are echoed back.
    return "ERR unknown command: " + line.left(80);
}

QByteArray CSimServer::Notify(uint32_t value) {
    // While unplugged nothing is broadcast, and the caller receives the error as its answer.
    if (!m_plugged) {
        return "ERR unplugged";
    }
    Broadcast(QStringLiteral("N %1\n").arg(value, 8, 16, QLatin1Char('0')).toLatin1());
    qCInfo(lcDevice, "notification 0x%08x sent", value);
    return "OK";
}

void CSimServer::SetPlugged(bool plugged) {
    // Repeating the current state changes nothing: no broadcast is sent and the timestamp stays as
    // it was.
    if (plugged == m_plugged) {
        return;
    }
    m_plugged = plugged;
    m_plugChangedUs = CVirtualMouse::NowUs();
    Broadcast(plugged ? "C 1\n" : "C 0\n");
    qCInfo(lcDevice, "%s", plugged ? "plugged in" : "unplugged");
}

void CSimServer::Broadcast(const QByteArray& line) {
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it->kind == Kind::Driver && it->idsMatch) {
            it.key()->write(line);
        }
    }
}

QByteArray CSimServer::Dump() const {
    QJsonObject state = m_mouse.State();
    int drivers = 0;
    // Only matching-id drivers are counted, which are the clients that receive broadcasts.
    for (const Client& client : m_clients) {
        drivers += client.kind == Kind::Driver && client.idsMatch ? 1 : 0;
    }
    state.insert(QStringLiteral("plugged"), m_plugged);
    state.insert(QStringLiteral("plugChangedUs"), m_plugChangedUs);
    state.insert(QStringLiteral("vid"), QStringLiteral("1017"));
    state.insert(QStringLiteral("pid"), QStringLiteral("9011"));
    state.insert(QStringLiteral("drivers"), drivers);
    state.insert(QStringLiteral("dropped"), m_dropped);
    // Compact JSON keeps the dump on a single line, as the one-line control answer requires.
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}
