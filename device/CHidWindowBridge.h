#pragma once
// The window handle handed to the HID library: a HidWindow whose post
// callback queues (message, wParam, lParam) to a target object with
// gm::PostMessage. The callback may run on any thread of the library; the
// messages arrive on the target's thread, in posting order.
//
// Once the target is destroyed (or Detach() was called) the callback drops
// messages instead of posting to a dead object. The HidWindow itself must
// outlive the library's monitor: close the monitor (CHidLibrary::CloseMonitor
// or destroy the CHidLibrary) before destroying the bridge.
#include "driver/hiddriver.h"

#include <QMetaObject>
#include <memory>
#include <mutex>

class QObject;

class CHidWindowBridge {
public:
    explicit CHidWindowBridge(QObject* target);
    ~CHidWindowBridge();
    CHidWindowBridge(const CHidWindowBridge&) = delete;
    CHidWindowBridge& operator=(const CHidWindowBridge&) = delete;

    HidWindow* Window() { return &m_window; }
    // Stops forwarding; later posts are dropped.
    void Detach();

private:
    struct Target {
        std::mutex mutex;
        QObject* object = nullptr;
    };
    static void Post(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);

    std::unique_ptr<Target> m_target;
    HidWindow m_window{};
    QMetaObject::Connection m_destroyed;
};
