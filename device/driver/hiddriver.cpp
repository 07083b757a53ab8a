// The exported entry points of libhiddriver.so: thin C wrappers over the
// library's one CDriver. Everything else in the library is hidden.
#pragma GCC visibility push(default)
#include "hiddriver.h"
#pragma GCC visibility pop

#include "CDriver.h"

namespace {
CDriver& Driver() {
    // Destroyed when the library is unloaded: its threads stop first.
    static CDriver driver;
    return driver;
}
} // namespace

extern "C" {

int Set_VIDPID(int vendorId, int productId) {
    return Driver().SetVidPid(vendorId, productId);
}

int Open_DevMonitor(HidWindow* window, uint32_t dataMessage, uint32_t connMessage) {
    return Driver().OpenDevMonitor(window, dataMessage, connMessage);
}

int Close_DevMonitor(void) {
    return Driver().CloseDevMonitor();
}

int Open_FeatureDevice(void) {
    return Driver().OpenFeatureDevice();
}

int Close_FeatureDevice(void) {
    return Driver().CloseFeatureDevice();
}

int Open_ReportDevice(void) {
    return Driver().OpenReportDevice();
}

int Close_ReportDevice(void) {
    return Driver().CloseReportDevice();
}

int SetFeature(const unsigned char* data, int length) {
    return Driver().SetFeature(data, length);
}

int GetFeature(unsigned char* data, int length) {
    // Nothing is ever read back from the mouse.
    (void)data;
    (void)length;
    return 0;
}

int WriteUSB(const unsigned char* data, int length) {
    return Driver().WriteUSB(data, length);
}

int ReadUSB(unsigned char* data, int length) {
    (void)data;
    (void)length;
    return 0;
}

} // extern "C"
