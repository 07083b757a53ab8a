#pragma once
// The virtual mouse: talks to gmouse-sim over its Unix socket (the line
// format is described in device/sim/PROTOCOL.md).
//
// A background thread connects (retrying, less and less often, while the sim
// is not up), reads the sim's answers and events, and posts the connection
// and data messages. Connected, it blocks on the socket and never wakes at
// idle; the destructor shuts the socket down to end it. Transfers are synchronous: they return once
// the sim has answered the report, or fail after 2 s, or at once when there is no connection.
#include "CNotifySink.h"
#include "ITransport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class CSimTransport : public ITransport {
public:
    CSimTransport(CNotifySink& sink, std::string socketPath, int vendorId, int productId);
    ~CSimTransport() override;
    CSimTransport(const CSimTransport&) = delete;
    CSimTransport& operator=(const CSimTransport&) = delete;

    const std::string& SocketPath() const { return m_socketPath; }

    void StartMonitor() override;
    void StopMonitor() override;
    int OpenFeature() override;
    void CloseFeature() override;
    int OpenReport() override;
    void CloseReport() override;
    int SendFeature(const uint8_t* data) override;
    int WriteOutput(const uint8_t* data) override;

private:
    enum class Answer { Pending, Delivered, Failed };

    // Starts the I/O thread on first use and waits briefly for its first
    // connection attempt, so a sim that is already up is seen at once.
    void EnsureStarted();
    void Run();
    bool Connect();
    void Serve(int fd);
    void HandleLine(const std::string& line);
    void SetPlugged(bool plugged);
    void Disconnected();
    bool WriteAll(const std::string& text);
    int Transfer(char kind, const uint8_t* data, size_t length);

    CNotifySink& m_sink;
    const std::string m_socketPath;
    const int m_vendorId;
    const int m_productId;

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_transferMutex; // one transfer at a time

    std::mutex m_mutex; // guards everything below
    std::condition_variable m_changed;
    int m_fd = -1;
    bool m_attempted = false;
    bool m_welcomed = false;
    bool m_idsMatch = false;
    bool m_plugged = false;
    bool m_monitoring = false;
    bool m_featureOpen = false;
    bool m_reportOpen = false;
    uint64_t m_nextSeq = 1;
    std::map<uint64_t, Answer> m_answers;
};
