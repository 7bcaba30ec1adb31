#pragma once
// Asks the desktop to keep the session from going idle (the screen blanking and locking) while
// nobody touches the keyboard or the mouse, as a video player does while it plays.
namespace kestrova {

class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;

    // From now until release(). Returns at once; a hold while holding asks nothing more.
    virtual void hold() = 0;
    // The session may go idle again. Nothing to release is no fault.
    virtual void release() = 0;
};

} // namespace kestrova
