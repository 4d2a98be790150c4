#include "adaptive/ui/controllers/LuaSliderController.h"

#include <algorithm>
#include <cmath>

#include "display/events/UIEvent.h"
#include "math/MathExt.h"
#include "math/Point2D.h"

namespace kestrel {

namespace {
constexpr const char* Context = "slider callback";
}

LuaSliderController::LuaSliderController(DisplayObject* hitbox, DisplayObject* pin, double xOff,
                                         double xOn, std::shared_ptr<LuaReference> table,
                                         bool value)
    : LuaController(hitbox, std::move(table)),
      pin_(pin),
      xOff_(xOff),
      xOn_(xOn),
      pinTargetX_(xOff) {
    watcher_ = DisplayObject::Make<TickWatcher>([this](double dt) { tick(dt); },
                                                [this] { watcher_.reset(); });
    hitbox->appendChild(watcher_.get());
    listenHitbox(UIEvent::Touch);
    setValue(value);
    pin_->transform().setX(pinTargetX_);
}

LuaSliderController::~LuaSliderController() {
    onDispose();
}

void LuaSliderController::onDispose() {
    TickWatcher::Drop(watcher_);
}

Point2D LuaSliderController::localOf(const UIEvent& event) const {
    Point2D p(event.globalX(), event.globalY());
    hitbox()->globalToLocal(p);
    return p;
}

void LuaSliderController::onHitboxEvent(UIEvent& event) {
    const std::string& type = event.type();
    const int32_t id = event.touchId();
    if (type == UIEvent::TouchEnter || type == UIEvent::TouchEnterPassive) {
        if (std::find(overs_.begin(), overs_.end(), id) == overs_.end())
            overs_.push_back(id);
        evaluate();
    } else if (type == UIEvent::TouchLeave || type == UIEvent::TouchLeavePassive) {
        overs_.erase(std::remove(overs_.begin(), overs_.end(), id), overs_.end());
        evaluate();
    } else if (type == UIEvent::TouchBegin && captured_ < 0) {
        Claim(event);
        captured_ = id;
        listenRoot();
        pinCaptureX_ = pin_->transform().x();
        touchState_ = TouchPinTap;
        const Point2D p = localOf(event);
        touchX_ = p.x;
        touchY_ = p.y;
        touched_ = true;
        event.cancel();
        evaluate();
    }
}

void LuaSliderController::onRootEvent(UIEvent& event) {
    if (event.touchId() != captured_)
        return;
    const std::string& type = event.type();
    if (type == UIEvent::TouchMove) {
        const Point2D p = localOf(event);
        const double dx = p.x - touchX_;
        const double dy = p.y - touchY_;
        if (touchState_ == TouchPinTap) {
            if (dx * dx + dy * dy > TapThreshold * TapThreshold) {
                touchX_ = p.x;
                touchY_ = p.y;
                touchLastDX_ = 0;
                touchState_ = TouchPinDrag;
                touchVelX_ = 0;
                movePin(0);
            }
        } else if (touchState_ == TouchPinDrag) {
            movePin(dx);
        }
    } else if (type == UIEvent::TouchEnd) {
        if (touchState_ == TouchPinTap)
            setValue(!value_);
        else if (touchState_ == TouchPinDrag)
            setValue(std::abs(touchVelX_) > VelocityThreshold ? (touchVelX_ > 0) == (xOn_ > xOff_)
                                                              : sliderState_ == SliderOn);
        resetTouch();
    } else if (type == UIEvent::TouchCancel) {
        resetTouch();
    }
}

void LuaSliderController::movePin(double d) {
    const double x = MathExt::Sat(pinCaptureX_ + d, std::min(xOff_, xOn_), std::max(xOff_, xOn_));
    pin_->transform().setX(x);
    touchOffsetX_ += d - touchLastDX_;
    touchLastDX_ = d;
    setSliderState(std::abs(x - xOff_) > std::abs(x - xOn_) ? SliderOn : SliderOff);
}

void LuaSliderController::setValue(bool value) {
    if (value == value_)
        return;
    value_ = value;
    pinTargetX_ = value ? xOn_ : xOff_;
    const std::string_view state = value ? SliderOn : SliderOff;
    setSliderState(state);
    call("set_value", Context, Text(state.data()));
}

void LuaSliderController::setSliderState(std::string_view state) {
    if (state == sliderState_)
        return;
    sliderState_ = state;
    call("slider_state", Context, Text(state.data()));
}

void LuaSliderController::evaluate() {
    const std::string_view state = touched_          ? ControllerActive
                                   : !overs_.empty() ? ControllerOver
                                                     : ControllerNormal;
    if (state == controllerState_)
        return;
    controllerState_ = state;
    call("controller_state", Context, Text(state.data()));
}

void LuaSliderController::resetTouch() {
    if (touchState_ != TouchNone) {
        touchState_ = TouchNone;
        touched_ = false;
        evaluate();
    }
    captured_ = -1;
    unlistenRoot();
}

void LuaSliderController::toggle(bool value) {
    resetTouch();
    setValue(value);
}

void LuaSliderController::swap() {
    setValue(!value_);
}

void LuaSliderController::tick(double dt) {
    if (touched_) {
        const double k = std::pow(0.1, dt);
        touchVelX_ = touchVelX_ * k + touchOffsetX_ / std::max(dt, 1.0 / 60) * (1 - k);
        touchOffsetX_ = 0;
        return;
    }
    double x = pin_->transform().x();
    if (x == pinTargetX_)
        return;
    const double k = std::pow(0.01, dt);
    x = x * k + pinTargetX_ * (1 - k);
    const double step = std::abs(xOff_ - xOn_) / AutoscrollTime * dt;
    if (step > std::abs(pinTargetX_ - x))
        x = pinTargetX_;
    else
        x += MathExt::Sign(pinTargetX_ - x) * step;
    pin_->transform().setX(x);
}

}  // namespace kestrel
