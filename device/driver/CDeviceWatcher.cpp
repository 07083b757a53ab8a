/*
 * Runs a thread that first handles the source's enumeration and then blocks in Wait, together with
 * the wake descriptor, until Stop. Handle keeps a set of matching node syspaths and reports only
 * transitions between an empty and a non-empty set: first the presence callback, then the
 * connection post. Stop signals the wake-up, joins the thread and empties the set, so a restart
 * begins from no device.
 */
#include "CDeviceWatcher.h"

#include "EntryGuard.h"

CDeviceWatcher::CDeviceWatcher(CNotifySink& sink, int vendorId, int productId)
    : m_sink(sink), m_vendorId(vendorId), m_productId(productId) {}

CDeviceWatcher::~CDeviceWatcher() {
    Stop();
}

void CDeviceWatcher::SetPresenceCallback(std::function<void(bool)> callback) {
    m_presence = std::move(callback);
}

void CDeviceWatcher::Start(std::unique_ptr<IDeviceEventSource> source) {
    Stop();
    m_source = std::move(source);
    if (!m_source) {
        return;
    }
    // Clears the wake-up that the Stop just above left signalled.
    m_wake.Clear();
    m_stop = false;
    m_thread = std::thread([this] { EntryGuard::Run("device watcher", [this] { Run(); }); });
}

void CDeviceWatcher::Stop() {
    // The flag is set before the signal, so the woken thread sees it at its loop check.
    m_stop = true;
    m_wake.Signal();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_source.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodes.clear();
}

bool CDeviceWatcher::IsPresent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_nodes.empty();
}

void CDeviceWatcher::Run() {
    for (const DeviceEvent& event : m_source->Enumerate()) {
        Handle(event);
    }
    DeviceEvent event;
    while (!m_stop) {
        if (m_source->Wait(event, m_wake.Fd())) {
            Handle(event);
        }
    }
}

void CDeviceWatcher::Handle(const DeviceEvent& event) {
    bool changed = false;
    bool present = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool before = !m_nodes.empty();
        if (event.action == DeviceEvent::Action::Add) {
            if (event.vendorId == m_vendorId && event.productId == m_productId) {
                // Additions with other ids are ignored. A set counts a repeated path once.
                m_nodes.insert(event.syspath);
            }
        } else {
            // Removals erase by syspath whatever the ids; an unknown path changes nothing.
            m_nodes.erase(event.syspath);
        }
        present = !m_nodes.empty();
        changed = before != present;
    }
    if (!changed) {
        return;
    }
    // The callback and the post run outside the lock, so either may call IsPresent.
    if (m_presence) {
        m_presence(present);
    }
    m_sink.PostConnection(present);
}
