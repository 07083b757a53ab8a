// A stand-in HID library that exports only three of the eleven entry points
// (plus a query for what it was called with), to check that the binding
// skips the missing ones.
#include "hiddriver.h"

#include <cstdio>
#include <string>

namespace {
std::string g_calls;
}

extern "C" {

int Set_VIDPID(int vendorId, int productId) {
    char text[64];
    std::snprintf(text, sizeof(text), "Set_VIDPID %04x %04x;", vendorId, productId);
    g_calls += text;
    return 1;
}

int Open_FeatureDevice(void) {
    g_calls += "Open_FeatureDevice;";
    return 1;
}

int SetFeature(const unsigned char* data, int length) {
    char text[64];
    std::snprintf(text, sizeof(text), "SetFeature %d %02x..%02x;", length, data[0],
                  data[length - 1]);
    g_calls += text;
    return 1;
}

const char* PartialDriver_Calls(void) {
    return g_calls.c_str();
}

} // extern "C"
