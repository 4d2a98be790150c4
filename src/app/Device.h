#pragma once
// Keeps the device awake while requests keep coming (the board asks in every frame it
// updates) and lets it idle 10 to 20 seconds after the last one: a check every 10 seconds
// releases the device when no request came since the previous check. Inside a web page the
// device is never told anything. The host installs the keep-awake switch.

#include <functional>
#include <vector>

#include "platform/Platform.h"

namespace kestrel {

class Device {
public:
    static constexpr int64_t CheckDelayMs = 10000;

    static Device& Instance();
    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // No effect; called by the framework at start-up.
    static void Init() {}
    static void PreventSleep() { Instance().preventSleep(); }

    // inWebPage: nothing is told and the check never runs.
    void preventSleep(bool inWebPage);
    void preventSleep();
    // Receives true to keep the device awake and false to let it idle.
    void setKeepAwakeSwitch(std::function<void(bool)> keepAwake) {
        keepAwake_ = std::move(keepAwake);
    }

    bool sleepPrevented() const { return prevented_; }

private:
    void check();

    bool prevented_ = false;
    bool requested_ = false;
    platform::TimerId timer_ = 0;
    std::function<void(bool)> keepAwake_;
};

// Which keys are held, by key code, as the stage's key events tell.
class GlobalKeyState {
public:
    static GlobalKeyState& Instance();
    GlobalKeyState() = default;

    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // The application lost focus: every key ever seen reads as released.
    void deactivated();

    bool isDown(int keyCode) const;
    bool shift() const { return isDown(16); }
    bool alt() const { return isDown(18); }
    // Control (17) or Command (15).
    bool ctrlLike() const { return isDown(17) || isDown(15); }

private:
    std::vector<bool> held_;
};

}  // namespace kestrel
