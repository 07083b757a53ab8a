/*
 * Loads a shared library with dlopen, looks up each entry point by name into a table of function
 * pointers, and forwards calls through that table, skipping any slot left null. Bind calls Unbind
 * first, so pointers from two loaded libraries are never mixed. Unbind closes the monitor before
 * dlclose because Close_DevMonitor lives inside the library being unloaded. m_monitorOpen records
 * whether a non-null window was registered, and CloseMonitor calls Close_DevMonitor only in that
 * case.
 */
#include "CHidLibrary.h"

#include "Logging.h"
#include "Messages.h"

#include <dlfcn.h>

CHidLibrary::~CHidLibrary() {
    Unbind();
}

template <typename Fn> void CHidLibrary::Resolve(Fn& slot, const char* name) {
    // dlsym returns null for an absent symbol; the name is then recorded in m_missing and the slot
    // is nulled so its caller skips it.
    void* symbol = dlsym(m_handle, name);
    if (symbol == nullptr) {
        m_missing << QString::fromLatin1(name);
        slot = nullptr;
        return;
    }
    slot = reinterpret_cast<Fn>(symbol);
}

bool CHidLibrary::Bind(const QString& path) {
    Unbind();
    // RTLD_NOW resolves the library's own symbols at load, so a library with unresolved symbols
    // fails here and not on a later call; RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        // dlerror can return null, hence the fallback text.
        const char* error = dlerror();
        qCWarning(lcDevice, "cannot load the HID library %s: %s", qUtf8Printable(path),
                  error != nullptr ? error : "unknown error");
        return false;
    }
    Resolve(m_fn.setVidPid, "Set_VIDPID");
    Resolve(m_fn.openDevMonitor, "Open_DevMonitor");
    Resolve(m_fn.closeDevMonitor, "Close_DevMonitor");
    Resolve(m_fn.openFeatureDevice, "Open_FeatureDevice");
    Resolve(m_fn.closeFeatureDevice, "Close_FeatureDevice");
    Resolve(m_fn.openReportDevice, "Open_ReportDevice");
    Resolve(m_fn.closeReportDevice, "Close_ReportDevice");
    Resolve(m_fn.setFeature, "SetFeature");
    Resolve(m_fn.getFeature, "GetFeature");
    Resolve(m_fn.writeUsb, "WriteUSB");
    Resolve(m_fn.readUsb, "ReadUSB");
    // Missing entry points are only logged; Bind still returns true.
    if (!m_missing.isEmpty()) {
        qCWarning(lcDevice, "HID library %s lacks %s; those calls are skipped",
                  qUtf8Printable(path), qUtf8Printable(m_missing.join(QStringLiteral(", "))));
    }
    qCInfo(lcDevice, "HID library bound: %s", qUtf8Printable(path));
    return true;
}

void CHidLibrary::Unbind() {
    if (m_handle == nullptr) {
        return;
    }
    CloseMonitor();
    // Every pointer is nulled before dlclose, so none is left pointing into the unloaded library.
    m_fn = EntryPoints{};
    m_missing.clear();
    dlclose(m_handle);
    m_handle = nullptr;
}

void CHidLibrary::OpenDevice(HidWindow* window) {
    if (m_fn.setVidPid != nullptr) {
        m_fn.setVidPid(VENDOR_ID, PRODUCT_ID);
    }
    if (m_fn.openDevMonitor != nullptr) {
        m_fn.openDevMonitor(window, gm::MSG_DEVICE_NOTIFY, gm::MSG_DEVICE_CONNECTION);
        // Set from the window, not from the call's result; a null window leaves it false, so
        // CloseMonitor never calls Close_DevMonitor for it.
        m_monitorOpen = window != nullptr;
    }
    if (m_fn.openFeatureDevice != nullptr) {
        m_fn.openFeatureDevice();
    }
    if (m_fn.openReportDevice != nullptr) {
        m_fn.openReportDevice();
    }
}

void CHidLibrary::CloseFeatureDevice() {
    if (m_fn.closeFeatureDevice != nullptr) {
        m_fn.closeFeatureDevice();
    }
}

void CHidLibrary::CloseMonitor() {
    if (m_monitorOpen && m_fn.closeDevMonitor != nullptr) {
        m_fn.closeDevMonitor();
    }
    m_monitorOpen = false;
}

int CHidLibrary::SetFeature(const CommandReport& report) {
    if (m_fn.setFeature == nullptr) {
        // An unbound call returns 0, the same as a failed send.
        return 0;
    }
    return m_fn.setFeature(report.data(), static_cast<int>(report.size()));
}

int CHidLibrary::WriteUSB(const DataReport& report) {
    if (m_fn.writeUsb == nullptr) {
        return 0;
    }
    return m_fn.writeUsb(report.data(), static_cast<int>(report.size()));
}
