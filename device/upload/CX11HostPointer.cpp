/*
 * Changes libinput pointer properties on the X server through XInput2. Each setter opens its own
 * display connection, which closes when the call returns. It finds every slave or floating pointer
 * that lists the wanted property, changes that property, then syncs with the server while an error
 * trap counts refused requests. A setter returns true only when some device had the property and
 * no X error arrived.
 */
#include "CX11HostPointer.h"

#include "Logging.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

// Includes Xlib too: after every Qt header (X11 defines Status, Bool).
#include "CXErrorTrap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The unique_ptr closes the connection on every early return.
DisplayPtr OpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        qCDebug(lcDevice) << "no X display: host pointer settings left as they are";
        return nullptr;
    }
    // A null name makes Xlib read DISPLAY itself; the check above only gives the missing-display
    // case its own log line.
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        qCDebug(lcDevice) << "X display" << name << "not reachable: pointer settings unchanged";
        return nullptr;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    // Version 2.0 is requested; any result other than Success leaves the settings unchanged.
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display.get(), "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display.get(), &major, &minor) != Success) {
        qCDebug(lcDevice) << "X server without XInput2: pointer settings unchanged";
        return nullptr;
    }
    return display;
}

// Calls `apply` for every slave pointer that carries `property`. Returns
// whether at least one device had it.
bool ForEachPointerWith(Display* display, Atom property, const std::function<void(int)>& apply) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    if (devices == nullptr) {
        return false;
    }
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        // Only slave and floating slave pointers are considered; master devices and keyboards are
        // skipped.
        if (device.use != XISlavePointer && device.use != XIFloatingSlave) {
            continue;
        }
        int propertyCount = 0;
        Atom* properties = XIListProperties(display, device.deviceid, &propertyCount);
        // A device whose property list could not be read counts as lacking the property.
        const bool has = properties != nullptr && std::find(properties, properties + propertyCount,
                                                            property) != properties + propertyCount;
        if (properties != nullptr) {
            XFree(properties);
        }
        if (has) {
            apply(device.deviceid);
            any = true;
        }
    }
    XIFreeDeviceInfo(devices);
    return any;
}

} // namespace

float CX11HostPointer::LibinputSpeed(int speed) {
    const int clamped = std::clamp(speed, 1, 20);
    // Maps 1..20 linearly onto -1..1: speed 10 gives -1 + 2*9/19, about -0.053. Speed 0 is taken
    // as 1 and gives -1.
    return -1.0f + 2.0f * static_cast<float>(clamped - 1) / 19.0f;
}

bool CX11HostPointer::SetAccelerationOff() {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return false;
    }
    // With only_if_exists set, None means the name was never interned, so no device can carry the
    // property.
    const Atom profile = XInternAtom(display.get(), "libinput Accel Profile Enabled", True);
    if (profile == None) {
        qCDebug(lcDevice) << "no libinput pointer: acceleration left as it is";
        return false;
    }
    CXErrorTrap trap;
    const bool any = ForEachPointerWith(display.get(), profile, [&](int deviceId) {
        // The property lists one flag per profile (adaptive, flat, then custom
        // on newer drivers); keep its length and select flat.
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Reads up to eight 32-bit units from the start, enough for the flag list. A format other
        // than 8 bits or fewer than two flags leaves the device unchanged.
        if (XIGetProperty(display.get(), deviceId, profile, 0, 8, False, XA_INTEGER, &type, &format,
                          &items, &after, &data) != Success ||
            format != 8 || items < 2) {
            if (data != nullptr) {
                XFree(data);
            }
            return;
        }
        // Every flag is reset and the second one set, so three flags become {0, 1, 0}.
        std::vector<unsigned char> flags(items, 0);
        flags[1] = 1;
        XFree(data);
        XIChangeProperty(display.get(), deviceId, profile, XA_INTEGER, 8, PropModeReplace,
                         flags.data(), static_cast<int>(flags.size()));
    });
    // Waits until the server has handled every request, so its errors reach the trap before the
    // trap is removed.
    XSync(display.get(), False);
    if (CXErrorTrap::Errors() > 0) {
        qCDebug(lcDevice) << "X server refused" << CXErrorTrap::Errors() << "pointer changes";
    }
    return any && CXErrorTrap::Errors() == 0;
}

bool CX11HostPointer::SetPointerSpeed(int speed) {
    DisplayPtr display = OpenDisplay();
    if (!display) {
        return false;
    }
    const Atom accel = XInternAtom(display.get(), "libinput Accel Speed", True);
    const Atom floatType = XInternAtom(display.get(), "FLOAT", True);
    if (accel == None || floatType == None) {
        qCDebug(lcDevice) << "no libinput pointer: speed left as it is";
        return false;
    }
    const float value = LibinputSpeed(speed);
    // XInput2 passes format-32 data as 32-bit items.
    uint32_t raw = 0;
    static_assert(sizeof(raw) == sizeof(value));
    // The float's bits are copied unchanged into one 32-bit item, as the FLOAT type expects.
    std::memcpy(&raw, &value, sizeof(raw));
    CXErrorTrap trap;
    const bool any = ForEachPointerWith(display.get(), accel, [&](int deviceId) {
        XIChangeProperty(display.get(), deviceId, accel, floatType, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(&raw), 1);
    });
    XSync(display.get(), False);
    if (CXErrorTrap::Errors() > 0) {
        qCDebug(lcDevice) << "X server refused" << CXErrorTrap::Errors() << "pointer changes";
    }
    return any && CXErrorTrap::Errors() == 0;
}
