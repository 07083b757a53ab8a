#pragma once
// What the program does with each notification from the mouse. The
// notification dispatcher decodes the device messages and calls these.
//
// Owners: OnConnected, OnRemoved and OnDpiLevel belong to the main window
// (show and upload, hide and close the feature channel, store the level);
// OnProfileSwitch to the profile page; OnLaunchKey and OnHorizontalWheel to
// the host-executed functions (launch, horizontal scrolling).
#include <cstdint>

enum ProfileSwitchKind : int {
    ProfileSwitchNext = 0,     // next profile, no wrap past the last
    ProfileSwitchPrevious = 1, // previous profile, no wrap before the first
    ProfileSwitchCycle = 2,    // next profile, wrapping from the last to the first
};

class INotificationHandler {
public:
    virtual ~INotificationHandler() = default;
    virtual void OnConnected() = 0;
    virtual void OnRemoved() = 0;
    // The mouse changed its DPI level itself: the stored level index (0..4).
    virtual void OnDpiLevel(int levelIndex) = 0;
    virtual void OnProfileSwitch(ProfileSwitchKind kind) = 0;
    // The button with key id K (1..16), assigned to a launch, was pressed.
    virtual void OnLaunchKey(int keyId) = 0;
    // One horizontal wheel step: +1 right, -1 left.
    virtual void OnHorizontalWheel(int direction) = 0;
};
