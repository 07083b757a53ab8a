#pragma once
// The state behind the library's entry points: the selected ids, the window
// to post to, and the transport in use.
//
// The transport is chosen when the ids are selected (and on first use): the
// virtual mouse when GMOUSE_SIM_SOCKET names a socket, hidraw otherwise. A
// later Set_VIDPID with other ids or another socket replaces it.
#include "CNotifySink.h"
#include "ITransport.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CDriver {
public:
    // Makes the transport for the ids and socket path ("" = hidraw).
    using TransportFactory = std::function<std::unique_ptr<ITransport>(
        CNotifySink& sink, const std::string& socketPath, int vendorId, int productId)>;

    CDriver();
    explicit CDriver(TransportFactory factory);
    ~CDriver();
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;

    int SetVidPid(int vendorId, int productId);
    int OpenDevMonitor(const HidWindow* window, uint32_t dataMessage, uint32_t connMessage);
    int CloseDevMonitor();
    int OpenFeatureDevice();
    int CloseFeatureDevice();
    int OpenReportDevice();
    int CloseReportDevice();
    int SetFeature(const unsigned char* data, int length);
    int WriteUSB(const unsigned char* data, int length);

    static std::unique_ptr<ITransport>
    MakeTransport(CNotifySink& sink, const std::string& socketPath, int vendorId, int productId);

private:
    // Creates or replaces the transport when the ids or the socket changed.
    ITransport& TransportLocked();

    TransportFactory m_factory;
    std::mutex m_mutex;
    CNotifySink m_sink;
    int m_vendorId = 0;
    int m_productId = 0;
    std::string m_socketPath;
    std::unique_ptr<ITransport> m_transport;
    bool m_monitoring = false;
    bool m_featureOpen = false;
    bool m_reportOpen = false;
};
