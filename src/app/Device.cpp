/*
 * Holds the device awake through a self-renewing timer, and keeps a growing table of held keys.
 * While the device is held, preventSleep only marks a request; check consumes that mark and
 * rearms, or releases when none came.
 */
#include "app/Device.h"

#include "app/Platform.h"

namespace kestrel {

Device& Device::Instance() {
    // The platform's services first, so that they outlive the device: its destruction at exit
    // clears its pending check on them.
    platform::Platform::current();
    static Device device;
    return device;
}

Device::~Device() {
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
}

void Device::preventSleep() {
    preventSleep(Platform::Current().isPlugin());
}

void Device::preventSleep(bool inWebPage) {
    requested_ = true;
    if (prevented_)
        return;
    prevented_ = true;
    if (inWebPage)
        return;
    if (!timer_)
        timer_ = platform::Platform::timers().setTimeout(CheckDelayMs, [this] { check(); });
    if (keepAwake_)
        keepAwake_(true);
}

void Device::check() {
    // The timer has fired, so its id is dropped before anything else. With a last request at 9.9
    // s, the check at 10 s clears the mark and the one at 20 s releases.
    timer_ = 0;
    if (!requested_) {
        prevented_ = false;
        if (keepAwake_)
            keepAwake_(false);
    }
    if (prevented_)
        timer_ = platform::Platform::timers().setTimeout(CheckDelayMs, [this] { check(); });
    requested_ = false;
}

GlobalKeyState& GlobalKeyState::Instance() {
    static GlobalKeyState state;
    return state;
}

void GlobalKeyState::keyDown(int keyCode) {
    if (keyCode < 0)
        return;
    // Grows on demand: code 16 makes 17 entries.
    if (static_cast<size_t>(keyCode) >= held_.size())
        held_.resize(static_cast<size_t>(keyCode) + 1, false);
    held_[static_cast<size_t>(keyCode)] = true;
}

void GlobalKeyState::keyUp(int keyCode) {
    if (keyCode >= 0 && static_cast<size_t>(keyCode) < held_.size())
        held_[static_cast<size_t>(keyCode)] = false;
}

void GlobalKeyState::deactivated() {
    held_.assign(held_.size(), false);
}

bool GlobalKeyState::isDown(int keyCode) const {
    return keyCode >= 0 && static_cast<size_t>(keyCode) < held_.size() &&
           held_[static_cast<size_t>(keyCode)];
}

}  // namespace kestrel
