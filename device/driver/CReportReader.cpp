/*
 * Each Start runs one thread that reads the source in a loop and posts decoded notifications; Stop
 * signals the wake event and joins that thread.
 */
#include "CReportReader.h"

#include "EntryGuard.h"
#include "NotificationReport.h"

#include <array>

namespace {
constexpr size_t INPUT_REPORT_MAX = 64;
} // namespace

CReportReader::CReportReader(CNotifySink& sink) : m_sink(sink) {}

CReportReader::~CReportReader() {
    Stop();
}

void CReportReader::Start(IReportSource& source) {
    Stop();
    // Stop left the event signalled; without clearing it, every Read would return 0 at once.
    m_wake.Clear();
    m_stop = false;
    m_finished = false;
    m_thread = std::thread([this, &source] {
        EntryGuard::Run("report reader", [this, &source] { Run(source); });
        // Set once Run ends, by read error or exception, so IsRunning turns false while the thread
        // is still joinable.
        m_finished = true;
    });
}

void CReportReader::Stop() {
    m_stop = true;
    m_wake.Signal();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CReportReader::Run(IReportSource& source) {
    std::array<uint8_t, INPUT_REPORT_MAX> buffer{};
    while (!m_stop) {
        const int length = source.Read(buffer.data(), buffer.size(), m_wake.Fd());
        if (length < 0) {
            break;
        }
        if (length == 0) {
            continue;
        }
        if (const auto value =
                NotificationReport::Decode(buffer.data(), static_cast<size_t>(length))) {
            m_sink.PostNotification(*value);
        }
    }
}
