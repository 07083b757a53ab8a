/*
 * Serialises every entry point through one mutex. Each open or close records the wanted state in a
 * flag before touching the transport. TransportLocked creates the transport lazily and replays
 * those flags, so a transport replaced by SetVidPid comes up open in the same way. SetFeature and
 * WriteUSB never create a transport; without one they return 0.
 */
#include "CDriver.h"

#include "CHidrawTransport.h"
#include "CSimTransport.h"

#include <cstdlib>

namespace {
constexpr int FEATURE_LENGTH = 8;
constexpr int OUTPUT_LENGTH = 64;

std::string SimSocketFromEnvironment() {
    // Read anew at every SetVidPid and at every transport creation, so a changed variable takes
    // effect on the next Set_VIDPID.
    const char* path = std::getenv("GMOUSE_SIM_SOCKET");
    return path != nullptr ? std::string(path) : std::string();
}
} // namespace

CDriver::CDriver() : CDriver(&CDriver::MakeTransport) {}

CDriver::CDriver(TransportFactory factory) : m_factory(std::move(factory)) {}

CDriver::~CDriver() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The window is cleared under the lock before the transport, which was handed this sink, is
    // destroyed.
    m_sink.Clear();
    m_transport.reset();
}

std::unique_ptr<ITransport> CDriver::MakeTransport(CNotifySink& sink, const std::string& socketPath,
                                                   int vendorId, int productId) {
    if (!socketPath.empty()) {
        return std::make_unique<CSimTransport>(sink, socketPath, vendorId, productId);
    }
    return std::make_unique<CHidrawTransport>(sink, vendorId, productId);
}

ITransport& CDriver::TransportLocked() {
    if (!m_transport) {
        // The path is stored so that SetVidPid can tell when the socket changed.
        m_socketPath = SimSocketFromEnvironment();
        m_transport = m_factory(m_sink, m_socketPath, m_vendorId, m_productId);
        // Carry the open monitor and channels over to a replaced transport.
        if (m_monitoring) {
            m_transport->StartMonitor();
        }
        if (m_featureOpen) {
            m_transport->OpenFeature();
        }
        if (m_reportOpen) {
            m_transport->OpenReport();
        }
    }
    return *m_transport;
}

int CDriver::SetVidPid(int vendorId, int productId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Same ids and same socket keep the transport. A change drops it, and TransportLocked below
    // rebuilds it with the recorded state. The call returns 1 in every case.
    if (vendorId != m_vendorId || productId != m_productId ||
        SimSocketFromEnvironment() != m_socketPath) {
        m_transport.reset();
    }
    m_vendorId = vendorId;
    m_productId = productId;
    TransportLocked();
    return 1;
}

int CDriver::OpenDevMonitor(const HidWindow* window, uint32_t dataMessage, uint32_t connMessage) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The window is set before StartMonitor, so anything the monitor posts goes to the new window.
    m_sink.Set(window, dataMessage, connMessage);
    // Opening again (the program does on every arrival) only updates the
    // window: the mouse's presence was already posted once.
    m_monitoring = true;
    TransportLocked().StartMonitor();
    return 1;
}

int CDriver::CloseDevMonitor() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared even with no transport, so a transport created later does not restart the monitor.
    m_monitoring = false;
    if (m_transport) {
        m_transport->StopMonitor();
    }
    m_sink.Clear();
    return 1;
}

int CDriver::OpenFeatureDevice() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = true;
    // The flag is set whatever the result, so a failed open is tried again when the transport is
    // recreated.
    return TransportLocked().OpenFeature();
}

int CDriver::CloseFeatureDevice() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = false;
    if (m_transport) {
        m_transport->CloseFeature();
    }
    return 1;
}

int CDriver::OpenReportDevice() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = true;
    return TransportLocked().OpenReport();
}

int CDriver::CloseReportDevice() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = false;
    if (m_transport) {
        m_transport->CloseReport();
    }
    return 1;
}

int CDriver::SetFeature(const unsigned char* data, int length) {
    // Checked before locking: for example, SetFeature with length 64 returns 0.
    if (data == nullptr || length != FEATURE_LENGTH) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Sending never creates a transport.
    return m_transport ? m_transport->SendFeature(data) : 0;
}

int CDriver::WriteUSB(const unsigned char* data, int length) {
    if (data == nullptr || length != OUTPUT_LENGTH) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transport ? m_transport->WriteOutput(data) : 0;
}
