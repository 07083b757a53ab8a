#pragma once
// Runs the focus_windows helper on an X display: one window per class and
// the _NET_ACTIVE_WINDOW part of a window manager (see FocusWindows.cpp).
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class FocusWindowsProcess {
public:
    ~FocusWindowsProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the helper and waits until its windows are mapped.
    bool Start(const QString& program, const QString& display, const QStringList& classes) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, classes);
        if (!m_process.waitForStarted(5000)) {
            return false;
        }
        QByteArray out;
        QDeadlineTimer deadline(15000);
        while (!out.contains("ready\n") && !deadline.hasExpired() &&
               m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        for (const QByteArray& line : out.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2) {
                m_windows.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
            }
        }
        return m_windows.size() == classes.size();
    }

    // The window id ("0x...") of a class.
    QString Window(const QString& cls) const { return m_windows.value(cls); }
    qint64 Pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QMap<QString, QString> m_windows;
};
