/*
 * Puts the hidraw device, its report reader and the udev watcher behind the feature and report
 * channels. Opening either channel opens the device and starts the reader. The device stays open
 * until both channels are closed or the watcher reports the mouse absent. Each send reopens it on
 * demand, so a mouse that returns is picked up by the next transfer. m_mutex guards both flags and
 * every open and close.
 */
#include "CHidrawTransport.h"

#include "CUdevEventSource.h"

#include <hidapi/hidapi.h>

CHidrawTransport::CHidrawTransport(CNotifySink& sink, int vendorId, int productId)
    : m_sink(sink), m_vendorId(vendorId), m_productId(productId), m_reader(sink),
      m_watcher(sink, vendorId, productId) {
    m_watcher.SetPresenceCallback([this](bool present) {
        // Removal only closes; reopening waits for the next open or send.
        if (!present) {
            std::lock_guard<std::mutex> lock(m_mutex);
            CloseDeviceLocked();
        }
    });
}

CHidrawTransport::~CHidrawTransport() {
    m_watcher.Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseDeviceLocked();
    // hidapi keeps global state (its last error text) until hid_exit; the
    // library holds one transport at a time, so this frees it on unload.
    hid_exit();
}

void CHidrawTransport::StartMonitor() {
    if (!m_watcher.IsRunning()) {
        m_watcher.Start(std::make_unique<CUdevEventSource>());
    }
}

void CHidrawTransport::StopMonitor() {
    m_watcher.Stop();
}

bool CHidrawTransport::EnsureOpenLocked() {
    if (m_device.IsOpen() && m_reader.IsRunning()) {
        return true;
    }
    // A reader that ended met a read error: the handle is stale.
    CloseDeviceLocked();
    if (!m_device.Open(m_vendorId, m_productId)) {
        return false;
    }
    m_reader.Start(m_device);
    return true;
}

void CHidrawTransport::CloseDeviceLocked() {
    // The reader stops first because its Read waits on a copy of the descriptor that Close frees.
    m_reader.Stop();
    m_device.Close();
}

int CHidrawTransport::OpenFeature() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = true;
    return EnsureOpenLocked() ? 1 : 0;
}

void CHidrawTransport::CloseFeature() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_featureOpen = false;
    // Both channels share the device, so it closes only when the report channel is closed too.
    if (!m_reportOpen) {
        CloseDeviceLocked();
    }
}

int CHidrawTransport::OpenReport() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = true;
    return EnsureOpenLocked() ? 1 : 0;
}

void CHidrawTransport::CloseReport() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportOpen = false;
    if (!m_featureOpen) {
        CloseDeviceLocked();
    }
}

int CHidrawTransport::SendFeature(const uint8_t* data) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_featureOpen || !EnsureOpenLocked()) {
        return 0;
    }
    return m_device.SendFeature(data);
}

int CHidrawTransport::WriteOutput(const uint8_t* data) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_reportOpen || !EnsureOpenLocked()) {
        return 0;
    }
    return m_device.WriteOutput(data);
}
