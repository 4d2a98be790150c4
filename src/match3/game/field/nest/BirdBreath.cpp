/*
 * Turns elapsed time into a sine wave that squashes and stretches a transform. make has to come
 * before start, stop or apply, because those write through the layer pointers without a null
 * check. advance touches only the phase, and its result lets the caller choose between apply and
 * stop.
 */
#include "match3/game/field/nest/BirdBreath.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "fx/props/NumberLayer.h"
#include "fx/props/PropTransform2D.h"

namespace match3 {

using kestrel::NumberLayer;

void BirdBreath::make(kestrel::PropTransform2D& view) {
    scaleX_ = view.scaleX.makeLayer(NumberLayer::OP_MUL, 1, 1);
    scaleY_ = view.scaleY.makeLayer(NumberLayer::OP_MUL, 1, 1);
    offsetY_ = view.y.makeLayer(NumberLayer::OP_ADD, 0, 1);
}

void BirdBreath::release() {
    // Each layer is detached and uncounted by now; freezing gives it back to its pool.
    for (NumberLayer* layer : {scaleX_, scaleY_, offsetY_})
        if (layer)
            layer->freeze();
    scaleX_ = scaleY_ = offsetY_ = nullptr;
    breathing_ = false;
    phase_ = 0;
}

void BirdBreath::neutral() {
    scaleX_->setValue(1);
    scaleY_->setValue(1);
    offsetY_->setValue(0);
}

void BirdBreath::start() {
    breathing_ = true;
    phase_ = 0;
    neutral();
}

void BirdBreath::stop() {
    breathing_ = false;
    phase_ = 0;
    neutral();
}

BirdBreath::Step BirdBreath::advance(double dt) {
    const double previous = phase_;
    const double moved = phase_ + dt / Period;
    // Below 2, one subtraction is exactly the remainder; longer steps are rare.
    phase_ = moved < 1 ? moved : moved < 2 ? moved - 1 : std::fmod(moved, 1.0);
    // With Period 2, a dt of 0.1 adds 0.05: 0.98 becomes 0.03 and is Wrapped, 0.48 becomes 0.53
    // and is CrossedHalf.
    if (previous > 0.5 && phase_ < 0.5)
        return Step::Wrapped;
    return (previous < 0.5) != (phase_ < 0.5) ? Step::CrossedHalf : Step::Within;
}

void BirdBreath::apply() {
    const double s = std::sin(2 * std::numbers::pi * phase_) * Power;
    scaleX_->setValue(1 + s);
    scaleY_->setValue(1 / (1 + s));
    // s / (1 + s) is 1 minus the y scale. At phase 0.25, s is 0.015: scales 1.015 and about 0.985,
    // offset about 1.03.
    offsetY_->setValue(OffsetY * s / (1 + s));
}

}  // namespace match3
