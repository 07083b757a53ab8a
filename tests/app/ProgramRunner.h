#pragma once
// Runs the real gmouse program for a test and watches its log (stderr).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class ProgramRunner {
public:
    ProgramRunner(const QString& program, const QProcessEnvironment& env);
    ~ProgramRunner();

    bool Start(const QStringList& args = {});
    // Waits until the log holds the text (true) or the deadline passes.
    bool WaitForLog(const QString& text, int timeoutMs = 20000) {
        return WaitForLogCount(text, 1, timeoutMs);
    }
    // Waits until the text appears at least count times in the log.
    bool WaitForLogCount(const QString& text, int count, int timeoutMs = 20000);
    // Waits for the process to end by itself; returns its exit code or -1.
    int WaitForExit(int timeoutMs = 20000);
    void Kill();
    bool IsRunning() const;
    QString Log();
    qint64 Pid() const { return m_process.processId(); }

private:
    void Drain();

    QProcess m_process;
    QString m_log;
};
