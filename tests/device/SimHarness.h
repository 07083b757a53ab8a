#pragma once
// Runs a private gmouse-sim for a test: `gmouse-sim serve` on a socket in a
// temporary folder, driven through the real command line. Stopped (and its
// folder removed) when the harness is destroyed.
//
//   SimHarness sim;
//   ASSERT_TRUE(sim.Start()) << qPrintable(sim.ErrorString());
//   qputenv("GMOUSE_SIM_SOCKET", sim.SocketPath().toLocal8Bit());
//   ... bind libhiddriver.so, open the device, send ...
//   const QJsonObject state = sim.Dump();
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class SimHarness {
public:
    SimHarness();
    ~SimHarness();
    SimHarness(const SimHarness&) = delete;
    SimHarness& operator=(const SimHarness&) = delete;

    // The socket the sim listens on; known before Start().
    QString SocketPath() const { return m_socketPath; }
    static QString Program();

    // Starts `gmouse-sim serve` and waits until it listens.
    bool Start(bool plugged = true);
    bool IsRunning() const;
    // Asks the sim to quit and waits for it; kills it if it does not.
    void Stop();
    QString ErrorString() const { return m_error; }

    // Runs `gmouse-sim --socket PATH <args>`; true when it exited with 0.
    // Standard output goes to output, standard error to ErrorString().
    bool Command(const QStringList& args, QString* output = nullptr);
    // The sim's state (dump); an empty object when it could not be read.
    QJsonObject Dump();
    // The last entry of the dump's report log.
    QJsonObject LastLogEntry();

private:
    QTemporaryDir m_dir;
    QString m_socketPath;
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};
