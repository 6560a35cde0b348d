#pragma once
// A pause that blocks its caller, for code that knows no window: the link waits through
// it between a command's write and its read. The program's clock is the UI services'
// (ui::UiClock, platform/ui/UiServices.h), so that tests add the pauses up instead of
// sleeping.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void Attend(int millisecondes) = 0;
};

} // namespace platform
