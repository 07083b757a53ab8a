#pragma once
// Binding of the HID driver library (libhiddriver.so, see driver/hiddriver.h).
//
// Bind() loads the library and looks up its eleven entry points by name. A
// library that cannot be loaded, or an entry point it lacks, leaves that call
// unbound: the call is then skipped and returns 0, so the program runs on
// without a device link instead of crashing.
//
// Shutdown order: the library posts notifications through the HidWindow
// given to OpenDevice() until its monitor is closed. Destroying this object
// (or calling CloseMonitor()) closes the monitor first, so destroy it before
// the CHidWindowBridge whose window it was given.
#include "IHidLink.h"
#include "driver/hiddriver.h"

#include <QString>
#include <QStringList>

class CHidLibrary : public IHidLink {
public:
    static constexpr int VENDOR_ID = 0x1017;
    static constexpr int PRODUCT_ID = 0x9011;

    CHidLibrary() = default;
    ~CHidLibrary() override;
    CHidLibrary(const CHidLibrary&) = delete;
    CHidLibrary& operator=(const CHidLibrary&) = delete;

    // Loads the library at path and binds its entry points. Returns whether
    // the library was loaded; missing entry points are logged and skipped.
    bool Bind(const QString& path);
    bool IsBound() const { return m_handle != nullptr; }
    QStringList MissingEntryPoints() const { return m_missing; }
    // Closes the monitor and unloads the library; every call is then skipped.
    void Unbind();

    // The opening order: Set_VIDPID(0x1017, 0x9011), Open_DevMonitor(window,
    // 0x52D, 0x52E), Open_FeatureDevice, Open_ReportDevice.
    void OpenDevice(HidWindow* window);
    void CloseFeatureDevice();
    // Stops the library's notifications (Close_DevMonitor); no post follows.
    void CloseMonitor();

    int SetFeature(const CommandReport& report) override;
    int WriteUSB(const DataReport& report) override;

private:
    struct EntryPoints {
        int (*setVidPid)(int, int) = nullptr;
        int (*openDevMonitor)(HidWindow*, uint32_t, uint32_t) = nullptr;
        int (*closeDevMonitor)() = nullptr;
        int (*openFeatureDevice)() = nullptr;
        int (*closeFeatureDevice)() = nullptr;
        int (*openReportDevice)() = nullptr;
        int (*closeReportDevice)() = nullptr;
        int (*setFeature)(const unsigned char*, int) = nullptr;
        int (*getFeature)(unsigned char*, int) = nullptr;
        int (*writeUsb)(const unsigned char*, int) = nullptr;
        int (*readUsb)(unsigned char*, int) = nullptr;
    };

    template <typename Fn> void Resolve(Fn& slot, const char* name);

    void* m_handle = nullptr;
    EntryPoints m_fn;
    QStringList m_missing;
    bool m_monitorOpen = false;
};
