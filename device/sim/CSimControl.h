#pragma once
// The command-line side of gmouse-sim: sends one command to a running sim
// and prints its answer.
#include <QString>
#include <QStringList>

class CSimControl {
public:
    explicit CSimControl(QString socketPath);

    // Sends the command (words joined by spaces). On success returns true and
    // sets reply to the answer without its "OK"/"DUMP " prefix; on failure
    // sets error.
    bool Run(const QStringList& command, QString* reply, QString* error);

    // The socket used when none is given: $GMOUSE_SIM_SOCKET, else
    // $XDG_RUNTIME_DIR/gmouse-sim.sock, else /tmp/gmouse-sim-<uid>.sock.
    static QString DefaultSocketPath();

private:
    QString m_socketPath;
};
