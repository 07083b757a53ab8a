#include "CReportReader.h"

#include "NotificationReport.h"

#include <array>

namespace {
constexpr int READ_SLICE_MS = 20;
constexpr size_t INPUT_REPORT_MAX = 64;
} // namespace

CReportReader::CReportReader(CNotifySink& sink) : m_sink(sink) {}

CReportReader::~CReportReader() {
    Stop();
}

void CReportReader::Start(IReportSource& source) {
    Stop();
    m_stop = false;
    m_finished = false;
    m_thread = std::thread([this, &source] { Run(source); });
}

void CReportReader::Stop() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CReportReader::Run(IReportSource& source) {
    std::array<uint8_t, INPUT_REPORT_MAX> buffer{};
    while (!m_stop) {
        const int length = source.Read(buffer.data(), buffer.size(), READ_SLICE_MS);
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
    m_finished = true;
}
