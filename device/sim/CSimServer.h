#pragma once
// gmouse-sim's server: listens on a Unix socket, plays the mouse for driver
// clients and takes commands from control clients (PROTOCOL.md).
#include "CVirtualMouse.h"

#include <QHash>
#include <QLocalServer>
#include <QObject>

class QLocalSocket;

class CSimServer : public QObject {
    Q_OBJECT
public:
    static constexpr int VENDOR_ID = 0x1017;
    static constexpr int PRODUCT_ID = 0x9011;

    explicit CSimServer(bool plugged, QObject* parent = nullptr);
    ~CSimServer() override;

    // Listens on path; a stale socket file is replaced, a live sim is not.
    bool Listen(const QString& path, QString* error);

signals:
    void QuitRequested();

private:
    enum class Kind { Unknown, Driver, Control };
    struct Client {
        Kind kind = Kind::Unknown;
        bool idsMatch = false;
        QByteArray buffer;
    };

    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void HandleLine(QLocalSocket* socket, Client& client, const QByteArray& line);
    void HandleDriver(QLocalSocket* socket, const QByteArray& line);
    QByteArray HandleControl(const QByteArray& line);
    QByteArray Notify(uint32_t value);
    void SetPlugged(bool plugged);
    void Broadcast(const QByteArray& line);
    QByteArray Dump() const;

    QLocalServer m_server;
    QHash<QLocalSocket*, Client> m_clients;
    CVirtualMouse m_mouse;
    bool m_plugged;
    qint64 m_plugChangedUs = 0; // monotonic time of the last plug or unplug
    int m_dropped = 0;
};
