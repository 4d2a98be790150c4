/*
 * Keeps a drill's count, spin and run in step with its view. Make copies the cover's values into a
 * pooled object. pickup launches flights and records them, and addScoreFromPickup lowers the count
 * and refuels the spin. activate freezes the registration and starts the dead effect, and the tag
 * "drill" sets the run going. From then on update shifts the container, steps the spin and hands
 * its phase to the view. dispose ends the flights still recorded before the object goes back to
 * the pool.
 */
#include "match3/game/field/tile/drill/DrillObject.h"

#include <cmath>

#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/padlock/PadlockTaskOverlay.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/tile/drill/DrillView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DrillObject>& Pool() {
    return kestrel::FreeList<DrillObject>::Shared();
}

constexpr double TicksPerSecond = 10000;

}  // namespace

// The states are checked one after another, so a single call can pass from one into the next. With
// small steps the 0.25 s of a burst run out inside the 0.3 s ramp, but the ramp does not look at
// the fuel: it ends at 6 * 0.3 / 2 = 0.9 turns, the roll goes on to turn 1, and the slow-down
// starts there.
double DrillObject::Spin::update(double t) {
    // 2. Refuelling.
    if (fuel > 0) {
        if (state == STATE_IDLE) {
            state = STATE_SPEEDING_UP;
            stateTime = 0;
            phase = 0;
        } else if (state == STATE_SLOWING_DOWN) {
            // The speed falls from 6 to 2 over the slow-down, and the next line maps that range
            // onto the ramp's time. At stateTime 0.3 v is 4, so the ramp resumes at (4 - 2) / 4 *
            // 0.3 = 0.15. The phase is kept, so the bit does not jump.
            const double v = MIN_SPEED_SLOWDOWN +
                             (1 - stateTime / SLOW_DOWN_TIME) * (FULL_SPEED - MIN_SPEED_SLOWDOWN);
            stateTime = (v - MIN_SPEED_SPEEDUP) / (FULL_SPEED - MIN_SPEED_SPEEDUP) * SPEED_UP_TIME;
            state = STATE_SPEEDING_UP;
        }
    }
    // 3. A speed growing linearly from 0 to full.
    if (state == STATE_SPEEDING_UP) {
        const double t0 = stateTime;
        stateTime += t;
        const double t1 = std::min(SPEED_UP_TIME, stateTime);
        // The area under the speed line between t0 and t1: the mean speed times the time. t1 is
        // capped at the ramp's end, so no time beyond it is counted here.
        phase += FULL_SPEED * (t0 + t1) / SPEED_UP_TIME * (t1 - t0) / 2;
        if (stateTime >= SPEED_UP_TIME) {
            stateTime -= SPEED_UP_TIME;
            t = 0;
            state = STATE_ROLLING;
        }
    }
    // 4. Without fuel the roll ends at the first whole turn.
    if (state == STATE_ROLLING) {
        stateTime += t;
        const double before = std::floor(phase);
        phase += t * FULL_SPEED;
        if (fuel <= 0 && std::floor(phase) != before) {
            // Only the time past the whole turn enters the slow-down: a phase of 3.3 leaves 0.3 /
            // 6 = 0.05 s.
            t = std::fmod(phase, 1.0) / FULL_SPEED;
            stateTime = 0;
            state = STATE_SLOWING_DOWN;
        }
    }
    // 5. Four more turns, counted from 0.
    if (state == STATE_SLOWING_DOWN) {
        stateTime += t;
        if (stateTime >= SLOW_DOWN_TIME) {
            state = STATE_IDLE;
            // The curve below ends at 6 - 2 = 4 whole turns, so going back to 0 leaves the bit at
            // the same angle.
            phase = 0;
        } else {
            const double u = stateTime / SLOW_DOWN_TIME;
            phase = 6 * u - 2 * u * u;
        }
    }
    // 6.
    fuel -= t;
    return t;
}

DrillObject* DrillObject::Make(CoverDrillCore& cover) {
    const Color* color = cover.color ? cover.color->visualColor : nullptr;
    DrillView* view = DrillView::Make(color, cover.side, cover.count);
    DrillObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    // A pooled object still holds the values of its last use, so they are set anew here. The
    // target is not among them, as onRemovedFromField releases it.
    object->cover_ = &cover;
    object->side_ = cover.side;
    object->count_ = cover.count;
    object->spin_ = Spin();
    object->running_ = false;
    object->runningTime_ = 0;
    object->registered_ = cover.isRegistered();
    view->registered = object->registered_;
    object->activated_ = false;
    object->pickups_.clear();
    return object;
}

DrillView* DrillObject::drillView() const {
    return static_cast<DrillView*>(view());
}

// Sides are told apart by address, and a null side also answers "bottom".
const char* DrillObject::sideId() const {
    if (side_ == &Side::Right)
        return "right";
    if (side_ == &Side::Top)
        return "top";
    if (side_ == &Side::Left)
        return "left";
    return "bottom";
}

void DrillObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    pickupTarget_ = kestrel::DisplayObject::Make();
    field.padlockTasks->appendChild(pickupTarget_.get());
}

void DrillObject::onRemovedFromField() {
    if (pickupTarget_) {
        pickupTarget_->removeFromParent();
        if (!pickupTarget_->disposed())
            pickupTarget_->dispose();
        pickupTarget_.reset();
    }
    CellLayerObject::onRemovedFromField();
}

PickupInstance* DrillObject::pickup(const PickupInstance::Request& request) {
    PickupInstance* flight = nullptr;
    GameField* f = field();
    // The target does not follow the drill by itself, so it is moved to the drill's present place
    // before each launch.
    if (pickupTarget_)
        pickupTarget_->transform().setPosition(x(), y());
    if (f && f->pickupController)
        flight = f->pickupController->pickup(request, *this);
    if (!flight) {
        // No flight will bring this score in, so it counts now; the null pickup means there is
        // nothing to forget.
        addScoreFromPickup(nullptr, request.score);
        return nullptr;
    }
    pickups_.push_back(PickupHandle(flight));
    return flight;
}

void DrillObject::forget(PickupInstance* pickup) {
    for (size_t i = 0; i < pickups_.size(); ++i)
        if (pickups_[i].get() == pickup) {
            pickups_.erase(pickups_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

size_t DrillObject::flightsOnTheirWay() const {
    size_t n = 0;
    for (const PickupHandle& handle : pickups_)
        n += handle.get() != nullptr;
    return n;
}

void DrillObject::addScoreFromPickup(PickupInstance* pickup, int32_t score) {
    // Dropped from the list first, so that dispose does not end a flight that has already
    // delivered its score.
    if (pickup)
        forget(pickup);
    // The count is not clamped: 3 needed less a score of 5 gives -2, which counts as used up.
    count_ -= score;
    if (DrillView* view = drillView())
        view->updateCount(count_);
    if (field())
        runFXWithNumberAndString("DrillShake", 0, sideId());
    // Fuel is set, not added, so quick arrivals do not pile up and the negative value left by an
    // idle spin is forgotten. Infinite fuel stays infinite whatever step is taken off, so that
    // roll does not end.
    spin_.refuel(count_ <= 0);
}

void DrillObject::activate() {
    activated_ = true;
    if (field())
        setDeadFX(runFXWithNumberAndString("DrillActivate", 0, sideId()));
    if (DrillView* view = drillView())
        view->setSortLayer(SortLayer::DrillFlying);
}

void DrillObject::updateRegistration(bool registered) {
    if (activated_)
        return;
    registered_ = registered;
    if (DrillView* view = drillView())
        view->registered = registered;
}

void DrillObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag == "drill") {
        running_ = true;
        return;
    }
    CellLayerObject::notifyTag(tag, action);
}

void DrillObject::update(double dt) {
    double t = dt;
    // 1. The run, by the line arrows' travel law in whole ticks.
    if (running_ && field() && side_) {
        const TimeDragEquation& travel = field()->requireEngine().constants().LineArrowDragEq;
        const auto distance = [&travel](double seconds) {
            const double ticks = std::floor(seconds * TicksPerSecond);
            return travel.sampleDistance(static_cast<int32_t>(ticks),
                                         static_cast<int32_t>(TicksPerSecond)) /
                   TicksPerSecond;
        };
        // The step is the difference of two total distances, so steps add up to the same path at
        // any frame rate and the rounding to ticks does not build up. From 0.5 s with a step of
        // 0.25 s it samples ticks 5000 and 7500.
        const double step =
            (distance(runningTime_ + t) - distance(runningTime_)) * field()->constants.CellSize;
        if (kestrel::PropTransform2D* container = containerTransform()) {
            container->x.setBase(container->x.base() + side_->offsetColumn * step);
            container->y.setBase(container->y.base() + side_->offsetRow * step);
        }
        runningTime_ += t;
    }
    // 2 to 6.
    t = spin_.update(t);
    if (DrillView* view = drillView())
        view->phase = spin_.phase * 14;
    CellLayerObject::update(t);
}

void DrillObject::dispose() {
    if (!kestrel::FreeList<DrillObject>::isLive(this))
        throw kestrel::Error("double free");
    // A flight the layer disposed meanwhile, or one reused for another flight, is not ours.
    std::vector<PickupHandle> flights;
    // Emptied before any flight is disposed, so a call back into forget cannot change the list
    // being walked.
    flights.swap(pickups_);
    for (const PickupHandle& handle : flights)
        if (PickupInstance* flight = handle.get())
            flight->dispose();
    destroy();
    cover_ = nullptr;
    side_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
