#pragma once
// What a gmouse-ctl command needs besides the database: which profile is
// selected, and sending a profile to the mouse. The running program answers
// with its profile page (so its windows and the mouse stay in step);
// gmouse-ctl on its own with the per-user settings and the HID library.
#include <functional>

class ICtlHost {
public:
    enum class Sent { Done, NotConnected, Failed };
    using SentFn = std::function<void(Sent)>;

    virtual ~ICtlHost() = default;
    // The selected profile's id, 0 when none is remembered.
    virtual int SelectedPid() = 0;
    // Called before a command writes the database.
    virtual void BeforeChange() = 0;
    // Makes the profile at list position `position` (0-based) with id `pid`
    // the selected one and sends it to the mouse.
    virtual void Select(int position, int pid, SentFn done) = 0;
    // The profile's rows changed: shows them and, when it is the selected
    // profile (`upload`), sends it to the mouse.
    virtual void Changed(int position, int pid, bool upload, SentFn done) = 0;
};
