#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (logout, a service manager, Ctrl+C, a
// closed terminal) into a Qt signal on the thread that created the object,
// so the program can end through its normal shutdown instead of dying with
// its lock and database files open.
//
// The handler itself only writes the signal number to a pipe (the one thing
// that is safe inside a signal handler); a socket notifier on the pipe's read
// end emits received() from the event loop. One object per process.
#include <QObject>

class QSocketNotifier;

class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    // Puts the previous dispositions back and closes the pipe.
    ~CTerminationSignals() override;

    // False when the pipe or the handlers could not be set up (logged).
    bool IsActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};
