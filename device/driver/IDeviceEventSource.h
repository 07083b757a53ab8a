#pragma once
// Where arrival and removal of hidraw devices come from: libudev on a real
// system (CUdevEventSource), a scripted queue in tests.
#include <string>
#include <vector>

struct DeviceEvent {
    enum class Action { Add, Remove };
    Action action = Action::Add;
    std::string syspath; // identifies the device; a removal carries only this
    int vendorId = 0;    // known for additions
    int productId = 0;
};

class IDeviceEventSource {
public:
    virtual ~IDeviceEventSource() = default;
    // The matching devices present right now (each as an Add event).
    virtual std::vector<DeviceEvent> Enumerate() = 0;
    // Blocks until the next event or until `wakeFd` becomes readable; false
    // when woken or when what came was no event of interest.
    virtual bool Wait(DeviceEvent& event, int wakeFd) = 0;
};
