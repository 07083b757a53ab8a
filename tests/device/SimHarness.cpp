/*
 * Runs gmouse-sim as a child process in serve mode on a socket inside a temporary folder, and
 * drives it by starting the same program again as a short-lived client for each command. Start
 * replaces any earlier server and polls its standard output until it reports "listening". Command
 * runs one client against m_socketPath; Dump and LastLogEntry parse that client's JSON output;
 * Stop sends "quit" through Command and kills the server if it does not exit. m_error holds the
 * message from the most recent Start or Command.
 */
#include "SimHarness.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Both waits are generous so that slow or loaded test machines do not fail spuriously.
constexpr int START_TIMEOUT_MS = 20000;
constexpr int COMMAND_TIMEOUT_MS = 20000;
} // namespace

// m_dir is declared before m_socketPath, so the temporary folder already exists when the socket
// path is taken from it.
SimHarness::SimHarness() : m_socketPath(m_dir.filePath(QStringLiteral("sim.sock"))) {}

// The body runs before members are destroyed, so the server is stopped before m_dir removes its
// folder.
SimHarness::~SimHarness() {
    Stop();
}

QString SimHarness::Program() {
    return QStringLiteral(GMOUSE_SIM_PROGRAM);
}

bool SimHarness::Start(bool plugged) {
    // Stopping first means a second Start replaces a running server instead of leaving it behind.
    Stop();
    m_process = std::make_unique<QProcess>();
    // Keeping the channels separate lets standard error supply the failure text without mixing in
    // standard output.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(Program(),
                     {QStringLiteral("serve"), QStringLiteral("--socket"), m_socketPath,
                      plugged ? QStringLiteral("--plugged") : QStringLiteral("--unplugged")});
    if (!m_process->waitForStarted(START_TIMEOUT_MS)) {
        m_error = QStringLiteral("gmouse-sim did not start: %1").arg(m_process->errorString());
        return false;
    }
    // The sim prints its "listening" line once the socket accepts clients.
    QByteArray out;
    QDeadlineTimer deadline(START_TIMEOUT_MS);
    // Output is accumulated because "listening" may arrive split across several reads.
    while (!out.contains("listening")) {
        // Checking the process state makes a server that exits early fail at once instead of after
        // the whole timeout.
        if (deadline.hasExpired() || m_process->state() != QProcess::Running) {
            m_error = QStringLiteral("gmouse-sim did not listen: %1")
                          .arg(QString::fromLocal8Bit(m_process->readAllStandardError()));
            return false;
        }
        m_process->waitForReadyRead(100);
        out += m_process->readAllStandardOutput();
    }
    return true;
}

bool SimHarness::IsRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

void SimHarness::Stop() {
    if (!m_process) {
        return;
    }
    if (IsRunning()) {
        // Quit goes through the client on the same socket; this only works while the server is
        // still running.
        Command({QStringLiteral("quit")});
        if (!m_process->waitForFinished(START_TIMEOUT_MS)) {
            m_process->kill();
            m_process->waitForFinished(START_TIMEOUT_MS);
        }
    }
    m_process.reset();
}

bool SimHarness::Command(const QStringList& args, QString* output) {
    QProcess cli;
    cli.start(Program(), QStringList{QStringLiteral("--socket"), m_socketPath} + args);
    // A hung client is killed so the test never waits on it indefinitely.
    if (!cli.waitForFinished(COMMAND_TIMEOUT_MS)) {
        cli.kill();
        cli.waitForFinished();
        m_error = QStringLiteral("gmouse-sim %1 did not finish").arg(args.join(QLatin1Char(' ')));
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromUtf8(cli.readAllStandardOutput());
    }
    // This is overwritten on every finished command, so after a success ErrorString holds whatever
    // the client printed to standard error, possibly nothing.
    m_error = QString::fromLocal8Bit(cli.readAllStandardError());
    // A crash or a nonzero exit code both count as failure.
    return cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
}

QJsonObject SimHarness::Dump() {
    QString output;
    if (!Command({QStringLiteral("dump")}, &output)) {
        // Output that is not a JSON object also ends in an empty object, through
        // QJsonDocument::object().
        return {};
    }
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

QJsonObject SimHarness::LastLogEntry() {
    const QJsonArray log = Dump().value(QStringLiteral("log")).toArray();
    // A missing "log" key or an empty array both give an empty object.
    return log.isEmpty() ? QJsonObject() : log.last().toObject();
}
