// The exported entry points of libhiddriver.so: thin C wrappers over the
// library's one CDriver. Everything else in the library is hidden.
#pragma GCC visibility push(default)
#include "hiddriver.h"
#pragma GCC visibility pop

#include "CDriver.h"
#include "EntryGuard.h"

// Every entry point returns 0 (its failure value) instead of letting an
// exception cross into the caller's C frames.
#define GUARDED(name, expr) EntryGuard::Call(name, 0, [&]() -> int { return expr; })

namespace {
CDriver& Driver() {
    // Destroyed when the library is unloaded: its threads stop first.
    static CDriver driver;
    return driver;
}
} // namespace

extern "C" {

int Set_VIDPID(int vendorId, int productId) {
    return GUARDED("Set_VIDPID", Driver().SetVidPid(vendorId, productId));
}

int Open_DevMonitor(HidWindow* window, uint32_t dataMessage, uint32_t connMessage) {
    return GUARDED("Open_DevMonitor", Driver().OpenDevMonitor(window, dataMessage, connMessage));
}

int Close_DevMonitor(void) {
    return GUARDED("Close_DevMonitor", Driver().CloseDevMonitor());
}

int Open_FeatureDevice(void) {
    return GUARDED("Open_FeatureDevice", Driver().OpenFeatureDevice());
}

int Close_FeatureDevice(void) {
    return GUARDED("Close_FeatureDevice", Driver().CloseFeatureDevice());
}

int Open_ReportDevice(void) {
    return GUARDED("Open_ReportDevice", Driver().OpenReportDevice());
}

int Close_ReportDevice(void) {
    return GUARDED("Close_ReportDevice", Driver().CloseReportDevice());
}

int SetFeature(const unsigned char* data, int length) {
    return GUARDED("SetFeature", Driver().SetFeature(data, length));
}

int GetFeature(unsigned char* data, int length) {
    // Nothing is ever read back from the mouse.
    (void)data;
    (void)length;
    return 0;
}

int WriteUSB(const unsigned char* data, int length) {
    return GUARDED("WriteUSB", Driver().WriteUSB(data, length));
}

int ReadUSB(unsigned char* data, int length) {
    (void)data;
    (void)length;
    return 0;
}

} // extern "C"
