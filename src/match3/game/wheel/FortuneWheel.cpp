/*
 * Simulates a whole prize-wheel spin in the constructor and afterwards only replays it. The
 * constructor feeds the pins to model_, stores the resulting track in data_ and hooks the node
 * under the wheel image. From then on doOwnUpdate and advanceToFinish move the playback time, once
 * spinning_ is set, and show copies the track's current values onto the scene nodes.
 */
#include "match3/game/wheel/FortuneWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "error/Error.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// A held reference can outlive its node's disposal by the owner, so both conditions are tested
// before a node is touched.
bool Usable(const kestrel::DisplayObjectRef& node) {
    return node && !node->disposed();
}

}  // namespace

FortuneWheel::FortuneWheel(kestrel::DisplayObject& wheelImage, kestrel::DisplayObject& arrowImage,
                           kestrel::DisplayObject& pinContainer,
                           const std::vector<kestrel::DisplayObject*>& pins) {
    // Null pins are refused first because the disposed test below dereferences every pin.
    if (pins.size() != PinCount ||
        std::any_of(pins.begin(), pins.end(), [](kestrel::DisplayObject* pin) { return !pin; }))
        throw kestrel::Error("expected 7 pins");
    const bool disposed = wheelImage.disposed() || arrowImage.disposed() ||
                          pinContainer.disposed() ||
                          std::any_of(pins.begin(), pins.end(),
                                      [](kestrel::DisplayObject* pin) { return pin->disposed(); });
    if (disposed)
        throw kestrel::Error("the wheel's nodes must not be disposed");

    // Adding in PinAngles order makes model_.angles[i] the angle of pins[i]. The table runs
    // clockwise from the top, so the model's sorted pin indices, and hence its sectors, match
    // positions_ as well.
    for (double angle : PinAngles)
        model_.addPin(angle);
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    // A draw of 0.5 gives 3.5, cut to k = 3; the min keeps k at 6 even if the product rounds up to
    // 7.
    const int32_t k = std::min(static_cast<int32_t>(random.uniform() * PinCount), PinCount - 1);
    const double speed = 20 + 20 * random.uniform();
    data_ = model_.precompute(TwoPi / PinCount * k, speed);

    arrow_ = &arrowImage;
    container_ = &pinContainer;
    // The pins stand at 290 - 50 = 240 from the centre. Pin 1, at 6 degrees, lands near (238.7,
    // -25.1), above the centre because y grows downwards.
    const double place = WheelModel::radius - WheelModel::pinOffset;
    for (size_t i = 0; i < pins.size(); ++i) {
        const double a = model_.angles[i];
        positions_.emplace_back(std::cos(a) * place, std::sin(a) * place);
        kestrel::Transform2D& transform = pins[i]->transform();
        transform.setPosition(positions_[i].x, positions_[i].y);
        transform.setRotation(a + Pi / 2);
    }
    arrowImage.transform().setY(-(WheelModel::radius + WheelModel::arrowOffset));
    // Last: once the wheel image holds the node, nothing may fail any more.
    wheelImage.appendChild(this);
    show();
}

void FortuneWheel::setReward(int32_t idx, kestrel::DisplayObject& icon) {
    if (idx < 0 || idx >= PinCount)
        throw kestrel::RangeError("sector must be 0 to 6");
    if (icon.disposed())
        throw kestrel::Error("a disposed reward icon cannot be placed");
    const kestrel::Point2D& from = positions_[static_cast<size_t>(idx)];
    const kestrel::Point2D& to = positions_[static_cast<size_t>((idx + 1) % PinCount)];
    // Both pins are equally far from the centre, so their sum points along the bisector without
    // any angle wrapping; sector 6 pairs pin 6 with pin 0.
    const double direction = std::atan2(from.y + to.y, from.x + to.x);
    kestrel::Transform2D& transform = icon.transform();
    transform.setPosition(std::cos(direction) * RewardDistance,
                          std::sin(direction) * RewardDistance);
    transform.setRotation(direction + Pi / 2);
}

void FortuneWheel::advanceToFinish() {
    if (!spinning_)
        return;
    data_.advanceToFinish();
    show();
}

// A frame of 1/60 s moves the track on by two recorded frames, so 600 frames play in five seconds.
void FortuneWheel::doOwnUpdate(double dt) {
    if (!spinning_)
        return;
    // The track plays at double speed.
    data_.advance(2 * dt);
    show();
}

// The arrow's recorded deflection is never negative; the minus sign tilts it against the wheel's
// turn.
void FortuneWheel::show() {
    const double rotation = data_.getWheelRotation();
    if (kestrel::DisplayObject* wheel = parent(); wheel && !wheel->disposed())
        wheel->transform().setRotation(rotation);
    if (Usable(container_))
        container_->transform().setRotation(rotation);
    if (Usable(arrow_))
        arrow_->transform().setRotation(-data_.getArrowRotation());
}

void FortuneWheel::dispose() {
    arrow_.reset();
    container_.reset();
    kestrel::DisplayObject::dispose();
}

}  // namespace match3
