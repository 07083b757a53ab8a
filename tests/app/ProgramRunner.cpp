/*
 * Runs one program with a given environment and gathers everything it prints into a growing log
 * string. Drain appends whatever output is buffered, and every waiting or reading method drains
 * first, so text counts cover the whole run. The destructor kills a process that is still running.
 */
#include "ProgramRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

ProgramRunner::ProgramRunner(const QString& program, const QProcessEnvironment& env) {
    m_process.setProgram(program);
    m_process.setProcessEnvironment(env);
    // Merging puts stderr log lines into the one channel that readAll reads.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramRunner::~ProgramRunner() {
    Kill();
}

bool ProgramRunner::Start(const QStringList& args) {
    m_process.setArguments(args);
    m_process.start();
    return m_process.waitForStarted(10000);
}

void ProgramRunner::Drain() {
    m_log += QString::fromUtf8(m_process.readAll());
}

QString ProgramRunner::Log() {
    Drain();
    return m_log;
}

bool ProgramRunner::WaitForLogCount(const QString& text, int count, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        Drain();
        if (m_log.count(text) >= count) {
            return true;
        }
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            // Reads output written just before the exit or deadline so it is not missed.
            Drain();
            return m_log.count(text) >= count;
        }
        // The 100 ms cap rechecks the deadline and process state even when nothing is printed.
        m_process.waitForReadyRead(100);
    }
}

int ProgramRunner::WaitForExit(int timeoutMs) {
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs)) {
        return -1;
    }
    Drain();
    // A crash or kill returns -1, the same as a timeout.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ProgramRunner::Kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Drain();
}

bool ProgramRunner::IsRunning() const {
    return m_process.state() != QProcess::NotRunning;
}
