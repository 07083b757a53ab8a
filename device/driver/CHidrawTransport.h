#pragma once
// The real mouse: hidraw through hidapi for the transfers and the
// notification reader, libudev for arrival and removal.
#include "CDeviceWatcher.h"
#include "CHidrawDevice.h"
#include "CNotifySink.h"
#include "CReportReader.h"
#include "ITransport.h"

#include <mutex>

class CHidrawTransport : public ITransport {
public:
    CHidrawTransport(CNotifySink& sink, int vendorId, int productId);
    ~CHidrawTransport() override;

    void StartMonitor() override;
    void StopMonitor() override;
    int OpenFeature() override;
    void CloseFeature() override;
    int OpenReport() override;
    void CloseReport() override;
    int SendFeature(const uint8_t* data) override;
    int WriteOutput(const uint8_t* data) override;

private:
    // Opens the device and starts the reader when a channel is open and the
    // device is not; the caller holds m_mutex.
    bool EnsureOpenLocked();
    void CloseDeviceLocked();

    CNotifySink& m_sink;
    const int m_vendorId;
    const int m_productId;
    std::mutex m_mutex;
    CHidrawDevice m_device;
    CReportReader m_reader;
    CDeviceWatcher m_watcher;
    bool m_featureOpen = false;
    bool m_reportOpen = false;
};
