#pragma once
// An on/off switch with a movable pin. A tap (a finger that moves at most TapThreshold
// hitbox-local units) toggles the value; a drag moves the pin between x_off and x_on and, at
// the release, commits the side of a flick faster than VelocityThreshold units per second or
// else the side the pin is nearer to. Between gestures the pin glides to the side of the value,
// the whole travel in at most AutoscrollTime seconds. The script hears the controller state
// ("controller_state"), where the pin is or is going ("slider_state") and every change of the
// value ("set_value"). Presses are claimed and cancelled at the hitbox.

#include <cstdint>
#include <string_view>
#include <vector>

#include "adaptive/ui/controllers/LuaController.h"
#include "adaptive/ui/controllers/TickWatcher.h"
#include "math/Point2D.h"

namespace kestrel {

class LuaSliderController final : public LuaController {
public:
    static constexpr double TapThreshold = 10;
    static constexpr double VelocityThreshold = 40;
    static constexpr double AutoscrollTime = 0.3;
    static constexpr int32_t TouchNone = 0;
    static constexpr int32_t TouchPinTap = 2;
    static constexpr int32_t TouchPinDrag = 3;
    static constexpr std::string_view SliderOff = "off";
    static constexpr std::string_view SliderOn = "on";
    static constexpr std::string_view ControllerNormal = "normal";
    static constexpr std::string_view ControllerOver = "over";
    static constexpr std::string_view ControllerActive = "active";

    LuaSliderController(DisplayObject* hitbox, DisplayObject* pin, double xOff, double xOn,
                        std::shared_ptr<LuaReference> table, bool value);
    ~LuaSliderController() override;

    // Ends a gesture in progress, then sets the value.
    void toggle(bool value);
    // Sets the opposite value; a gesture in progress goes on.
    void swap();

    bool value() const { return value_; }
    std::string_view sliderState() const { return sliderState_; }
    std::string_view controllerState() const { return controllerState_; }
    int32_t touchState() const { return touchState_; }
    double velocity() const { return touchVelX_; }
    TickWatcher* watcher() const { return watcher_.get(); }

private:
    void onHitboxEvent(UIEvent& event) override;
    void onRootEvent(UIEvent& event) override;
    void onDispose() override;
    void tick(double dt);
    void movePin(double d);
    void setValue(bool value);
    void setSliderState(std::string_view state);
    void evaluate();
    void resetTouch();
    Point2D localOf(const UIEvent& event) const;

    DisplayObjectRef pin_;
    double xOff_;
    double xOn_;
    int32_t captured_ = -1;
    int32_t touchState_ = TouchNone;
    double pinCaptureX_ = 0;
    double pinTargetX_;
    double touchX_ = 0;
    double touchY_ = 0;
    double touchVelX_ = 0;
    double touchOffsetX_ = 0;
    double touchLastDX_ = 0;
    std::string_view controllerState_ = ControllerNormal;
    std::string_view sliderState_ = SliderOff;
    bool value_ = false;
    bool touched_ = false;
    std::vector<int32_t> overs_;
    DisplayRef<TickWatcher> watcher_;
};

}  // namespace kestrel
