#pragma once
// Reads the mouse's input reports on a thread of its own and posts each
// notification report (NotificationReport) as the data message. Other input
// reports are skipped; a read error (the device went away) ends the thread,
// and so does an exception from the source. The thread blocks on the device
// and a wake-up descriptor: it never wakes while no report comes.
#include "CNotifySink.h"
#include "CWakeEvent.h"
#include "IReportSource.h"

#include <atomic>
#include <thread>

class CReportReader {
public:
    explicit CReportReader(CNotifySink& sink);
    ~CReportReader();
    CReportReader(const CReportReader&) = delete;
    CReportReader& operator=(const CReportReader&) = delete;

    // The source must stay valid until Stop() returns.
    void Start(IReportSource& source);
    void Stop();
    bool IsRunning() const { return m_thread.joinable() && !m_finished; }

private:
    void Run(IReportSource& source);

    CNotifySink& m_sink;
    CWakeEvent m_wake;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
};
