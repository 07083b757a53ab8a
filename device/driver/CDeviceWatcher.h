#pragma once
// Watches arrival and removal of the selected mouse on a thread of its own
// and posts the connection message: wParam 1 when the first of its hidraw
// nodes appears (also for one present when watching starts), 0 when the last
// one goes. A mouse exposes several hidraw nodes (one per interface); they
// count as one device. The thread blocks on the source and a wake-up
// descriptor, so it never wakes while nothing changes; an exception from the
// source ends it quietly.
#include "CNotifySink.h"
#include "CWakeEvent.h"
#include "IDeviceEventSource.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class CDeviceWatcher {
public:
    CDeviceWatcher(CNotifySink& sink, int vendorId, int productId);
    ~CDeviceWatcher();
    CDeviceWatcher(const CDeviceWatcher&) = delete;
    CDeviceWatcher& operator=(const CDeviceWatcher&) = delete;

    // Called on the watcher's thread when the mouse comes or goes.
    void SetPresenceCallback(std::function<void(bool present)> callback);

    void Start(std::unique_ptr<IDeviceEventSource> source);
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    bool IsPresent() const;

private:
    void Run();
    void Handle(const DeviceEvent& event);

    CNotifySink& m_sink;
    const int m_vendorId;
    const int m_productId;
    std::function<void(bool)> m_presence;
    std::unique_ptr<IDeviceEventSource> m_source;
    CWakeEvent m_wake;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::set<std::string> m_nodes;
};
