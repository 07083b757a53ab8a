#pragma once
// A private X server (Xvfb) for tests that read settings from X11: started on
// a display number it picks itself, stopped when the object goes.
//
// -noreset: by default Xvfb resets (dropping every resource and refusing
// connections for a moment) each time its last client disconnects, so a test
// that connects, disconnects and connects again races the reset.
// -displayfd: Xvfb takes the first free display number itself (under the
// display lock, so parallel tests never pick the same one) and writes it only
// once it accepts connections, so no polling is needed.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <memory>

class CXvfbServer {
public:
    CXvfbServer() = default;
    ~CXvfbServer() { Stop(); }
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // Starts the server with a screen of the given size ("WxHxDepth");
    // false (with ErrorString) when none could start.
    bool Start(const QString& screen = QStringLiteral("640x480x24")) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            m_error = QStringLiteral("Xvfb not installed (scripts/install-deps.sh installs it)");
            return false;
        }
        // Xvfb picks a free display itself and writes its number to standard
        // output once it accepts connections.
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program,
                       {QStringLiteral("-noreset"), QStringLiteral("-displayfd"),
                        QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), screen});
        if (process->waitForStarted(5000)) {
            QByteArray number;
            QDeadlineTimer deadline(20000);
            while (!deadline.hasExpired() && process->state() == QProcess::Running &&
                   !number.contains('\n')) {
                process->waitForReadyRead(100);
                number += process->readAllStandardOutput();
            }
            bool ok = false;
            const int display = number.trimmed().toInt(&ok);
            if (ok && process->state() == QProcess::Running) {
                m_process = std::move(process);
                m_display = QStringLiteral(":%1").arg(display);
                return true;
            }
            process->kill();
            process->waitForFinished(5000);
        }
        m_error = QStringLiteral("no Xvfb display could be started");
        return false;
    }

    void Stop() {
        if (m_process) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
            m_process.reset();
        }
    }

    QString Display() const { return m_display; }
    QString ErrorString() const { return m_error; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_display;
    QString m_error;
};
