#pragma once
// One horizontal wheel step delivered to whatever lies under the pointer, as
// if the pointing device had sent it: the toolkit of that window then finds
// its own scroll target.
class IScrollInjector {
public:
    enum class Result {
        Delivered,    // the step was sent
        OverDesktop,  // the pointer is over the desktop: nothing sent on purpose
        NoPermission, // the injection device cannot be opened (see Reason())
        Failed,       // the step could not be sent (see Reason())
    };

    virtual ~IScrollInjector() = default;
    // direction: +1 one step to the right, -1 one step to the left.
    virtual Result Step(int direction) = 0;
    // Why the last step was not delivered, for the log.
    virtual const char* Reason() const = 0;
};
