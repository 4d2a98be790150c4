/*
 * Moves one score pickup along a curve from a point on its field to its target and delivers the
 * score on arrival. Make prepares a pooled object, its pictures and its two animations. Each
 * update then recomputes the geometry, advances the state from Stay through Live and Dying to
 * Dead, and has place combine the position with the animated transforms. arrive hands over the
 * score at the end of Live, and dying waits for the particles to run out. Disposal returns the
 * object to the pool, so a pointer kept across outside calls needs a handle.
 */
#include "match3/game/field/pickup/PickupInstance.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "display/atlas/DisplayCollection.h"
#include "display/particles/ParticleEffectObject.h"
#include "error/Error.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXWait.h"
#include "fx/combinators/FXWrap.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/action/PickupHandle.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupTemplate.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "math/Point2D.h"
#include "math/Transform2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<PickupInstance>& Pool() {
    return kestrel::FreeList<PickupInstance>::Shared();
}

constexpr double DegreesToRadians = std::numbers::pi / 180;

// The point of every conversion, so that an update allocates nothing.
kestrel::Point2D& Scratch() {
    // One point serves all flights, so its x and y must be copied out before anything else
    // converts a point; Make stores the origin before computeGeometry reuses it.
    static kestrel::Point2D point;
    return point;
}

double ScaleOf(kestrel::DisplayObject& node) {
    // An unevenly scaled node counts with the mean of its axes: 1 and 0.5 give 0.75.
    kestrel::Transform2D& t = node.transform();
    return (t.scaleX() + t.scaleY()) / 2;
}

// The product of the scales of node and its ancestors below stop (all of them for null).
double ScaleUpTo(kestrel::DisplayObject* node, kestrel::DisplayObject* stop) {
    double scale = 1;
    // stop itself is left out, so two chains that meet at it can be compared without its scale.
    for (; node && node != stop; node = node->parent())
        scale *= ScaleOf(*node);
    return scale;
}

kestrel::ParticleEffectObject* AsParticles(kestrel::DisplayObject* node) {
    return dynamic_cast<kestrel::ParticleEffectObject*>(node);
}

// Takes the node off the display tree, disposes it and drops the reference. The reference is null
// afterwards, so a second call does nothing.
void Leave(kestrel::DisplayObjectRef& node) {
    if (!node)
        return;
    node->removeFromParent();
    if (!node->disposed())
        node->dispose();
    node.reset();
}

}  // namespace

// Gives the middle point of the quadratic curve: the midpoint of the line, pushed sideways by
// offset times its length. With preferLarger 0 it moves away from centre, otherwise towards it.
// From (0, 0) to (100, 0) with centre (50, 50) and offset 0.2, side is 5000 and the point is (50,
// -20); with preferLarger 1 it is (50, 20).
PickupInstance::Point PickupInstance::ControlPoint(Point start, Point end, Point centre,
                                                   double offset, int32_t preferLarger) {
    const Point mid{(start.x + end.x) / 2, (start.y + end.y) / 2};
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is caught along with zero; neither has a
    // direction to divide by.
    if (!(length > 0))
        return mid;
    const double nx = dy / length;
    const double ny = -dx / length;
    const double a = start.y - end.y;
    const double b = end.x - start.x;
    const double c = start.x * end.y - end.x * start.y;
    // The line's equation at the centre: its sign tells on which side the centre lies, and it is
    // positive on the side opposite to the normal (nx, ny).
    const double side = a * centre.x + b * centre.y + c;
    const double sign = (side < 0) == (preferLarger != 0) ? 1 : -1;
    return {mid.x + sign * nx * offset * length, mid.y + sign * ny * offset * length};
}

// Two power curves that meet at 0.5 when p is 0.5. With both powers 2, p = 0.25 gives 0.125 and p
// = 0.75 gives 0.875.
double PickupInstance::Ease(double p, double powIn, double powOut) {
    if (p < 0.5)
        return std::pow(2 * p, powIn) / 2;
    return 1 - std::pow(2 * (1 - p), powOut) / 2;
}

double PickupInstance::FlightTime(double distance, double startScale, double endScale, double speed,
                                  double extra) {
    const double time = distance / ((startScale + endScale) / 2) / speed + extra;
    // Two zero scales divide by zero; the infinite or NaN result becomes an instant flight, as
    // does a negative time.
    return std::isfinite(time) && time >= 0 ? time : 0;
}

// How large one unit of a appears in the space of b. The ancestors they share cancel out, so both
// chains are multiplied only up to the common one. Without b the whole chain of a counts, and
// without a the answer is 1.
double PickupInstance::RelativeScale(kestrel::DisplayObject* a, kestrel::DisplayObject* b) {
    if (!a)
        return 1;
    if (!b)
        return ScaleUpTo(a, nullptr);
    kestrel::DisplayObject* common = a->getCommonAncestor(b);
    return ScaleUpTo(a, common) / ScaleUpTo(b, common);
}

PickupInstance* PickupInstance::Make(const Request& request, const PickupConfig& config,
                                     const PickupTemplate& pickupTemplate,
                                     IPickupScoreTarget& target, PickupController& controller,
                                     kestrel::DisplayObject* goalIcon) {
    // The object may have flown before, so its fields are written afresh. The container survives
    // from the earlier flight and is put back to position 0, scale 1 and visible.
    PickupInstance* pickup = Pool().Take();
    pickup->field_ = request.field;
    pickup->target_ = &target;
    pickup->controller_ = &controller;
    pickup->config_ = &config;
    pickup->id_ = request.id;
    pickup->color_ = request.color;
    pickup->carriedScore_ = request.score;
    pickup->state_ = StateStay;
    // 1.
    pickup->pickupTransform_.reset();
    pickup->pickupTransform_.bind(pickup);
    pickup->particleTransform_.reset();
    if (!pickup->container_)
        pickup->container_ = kestrel::DisplayObject::Make();
    pickup->container_->transform().setPosition(0, 0);
    pickup->container_->transform().setUniformScale(1);
    pickup->container_->setVisible(true);
    // 2. The start point keeps the content's transform of this moment.
    kestrel::Point2D& p = Scratch();
    p.setXY(request.x, request.y);
    // The origin is kept in the view's space, not the layer's. computeGeometry converts it again
    // on each call, so the start follows a view that moves, while later moves of the content
    // inside the view do not shift it.
    if (request.field && request.field->view)
        request.field->content().localToTarget(request.field->view.get(), p);
    pickup->originX_ = p.x;
    pickup->originY_ = p.y;
    // 3, 4. A score target without a display object leaves the flight to the goal's icon,
    // when there is one on screen.
    pickup->pickupTarget_ = target.getPickupTarget();
    pickup->goalTarget_.reset();
    if (!pickup->pickupTarget_ && goalIcon && goalIcon->parent()) {
        pickup->goalTarget_ = goalIcon;
        pickup->pickupTarget_ = goalIcon;
    }
    // The container has no parent yet, so this first pass yields global coordinates. They serve
    // for the flight time, which the template's callback needs before the pictures exist; the ends
    // are computed again once the container is in the layer.
    pickup->computeGeometry();
    // 5, 6.
    pickup->time_ = 0;
    const double distance =
        std::hypot(pickup->endX_ - pickup->startX_, pickup->endY_ - pickup->startY_);
    pickup->totalTime_ = FlightTime(distance, pickup->startScale_, pickup->endScale_,
                                    config.FlySpeed, config.FlyExtraTime);
    pickup->curX_ = pickup->startX_;
    pickup->curY_ = pickup->startY_;
    pickup->curScale_ = pickup->startScale_;
    pickup->angle_ = 0;
    pickup->k_ = 1;
    // 7.
    const double uniform = kestrel::platform::Platform::random().uniform();
    // The seed lies in 0 to 2147483646; a draw that rounds up to the limit is replaced by 0 below.
    pickup->seed_ = static_cast<int32_t>(std::floor(uniform * 2147483647.0));
    if (pickup->seed_ < 0 || pickup->seed_ >= 2147483647)
        pickup->seed_ = 0;
    // 8.
    PickupTemplate::Result result;
    // The callback may supply symbols, animations, delays and a colour. Whatever it leaves empty
    // is filled from the configuration below, which is also what happens when there is no Lua
    // state.
    if (kestrel::LuaState* lua = config.lua())
        pickupTemplate.runCallback(*lua, pickup->pickupTransform_, pickup->particleTransform_,
                                   pickup->totalTime_, pickup->seed_, request.flag,
                                   request.extraDelay, result);
    // 9.
    const std::string& particleSymbol =
        result.particleSymbol.empty() ? config.ParticleName : result.particleSymbol;
    const std::string& pictureSymbol =
        result.pickupSymbol.empty() ? config.PickupName : result.pickupSymbol;
    // 10, 11.
    if (result.instant)
        pickup->totalTime_ = 0;
    // The wait before the flight contains the start delay: a start delay of 0.1 and a fly delay of
    // 0.2 make flyDelay_ 0.3, the flight being hidden for the first 0.1. Both are set before
    // startAnimation, which reads them.
    pickup->startDelay_ = result.startDelay;
    pickup->flyDelay_ = result.flyDelay + result.startDelay;
    // 12.
    pickup->startAnimation(result.particleFX, config.ParticleFX, pickup->particleTransform_,
                           &pickup->particleFX_);
    // startAnimation has given up the reference it was handed, so the result must not go on
    // holding the pointer.
    result.particleFX = nullptr;
    pickup->startAnimation(result.pickupFX, config.PickupFX, pickup->pickupTransform_,
                           &pickup->pickupFX_);
    result.pickupFX = nullptr;
    // 13.
    uint32_t color = request.color;
    // The colours are combined bit by bit, not multiplied: 0xFF8000 with 0x00FFFF leaves 0x008000.
    if (result.hasParticleColor)
        color &= result.particleColor;
    pickup->color_ = color & 0xFFFFFF;
    // 14.
    kestrel::DisplayCollection* display = controller.resources().display;
    // A picture given by the request wins over the symbol. Where neither yields one, an empty node
    // stands in, so the steps below need no null checks; the trail is treated the same way.
    if (request.visual)
        pickup->picture_ = request.visual;
    else if (display)
        pickup->picture_ = display->create(pictureSymbol);
    if (!pickup->picture_)
        pickup->picture_ = kestrel::DisplayObject::Make();
    pickup->particle_ = display ? display->create(particleSymbol) : kestrel::DisplayObjectRef();
    if (!pickup->particle_)
        pickup->particle_ = kestrel::DisplayObject::Make();
    // color_ holds only the low 24 bits, so the top byte is filled in here.
    pickup->particle_->setColor(0xFF000000u | pickup->color_);
    pickup->container_->appendChild(pickup->picture_.get());
    // 15.
    kestrel::DisplayObject& layer = controller.pickupLayer();
    // Either branch leaves the trail directly beneath the picture's container. Prepending reverses
    // the order of the calls, which is why the container goes first there.
    if (result.spawnBehind) {
        layer.prependChild(pickup->container_.get());
        layer.prependChild(pickup->particle_.get());
    } else {
        layer.appendChild(pickup->particle_.get());
        layer.appendChild(pickup->container_.get());
    }
    // Placed in the layer now: the start in its space is where the flight stands, so the
    // first update sees no move and the heading stays 0 until the flight moves.
    pickup->computeGeometry();
    pickup->curX_ = pickup->startX_;
    pickup->curY_ = pickup->startY_;
    pickup->curScale_ = pickup->startScale_;
    // 16, 17.
    pickup->picture_->setAlpha(0);
    // Nothing shows until place writes the animated alpha in the first update.
    pickup->particle_->setAlpha(0);
    // update counts startDelay_ down and shows both nodes again.
    if (pickup->startDelay_ > 0) {
        pickup->particle_->setVisible(false);
        pickup->container_->setVisible(false);
    }
    return pickup;
}

// Consumes one reference to the node, be it the template's own or the one startFX returns counted.
// slot must be a member of this flight, since the completion callback writes through it later.
kestrel::FXWrap* PickupInstance::startAnimation(kestrel::FX* given, const std::string& function,
                                                kestrel::PropTransform2D& transform,
                                                kestrel::FXWrap** slot) {
    kestrel::FX* node = given;
    if (!node)
        node = controller_->startFX(function, *this, &transform == &pickupTransform_, totalTime_,
                                    flyDelay_, seed_);
    if (startDelay_ > 0) {
        // The wait is put in front of the node; the sequence then keeps the node alive, so the
        // reference to it is exchanged for one to the sequence.
        kestrel::FX* delayed = kestrel::FXSeq::Make(kestrel::FXWait::Make(startDelay_), node);
        delayed->incRef();
        node->decRef();
        node = delayed;
    }
    kestrel::FXWrap* wrap = controller_->wrapFX(node);
    // The list keeps what it runs, so the local reference can go.
    node->decRef();
    *slot = wrap;
    // The list runs the completion before it lets the wrap go, and dispose interrupts a
    // wrap still running, so the slot never outlives its wrap.
    if (wrap)
        wrap->setCompletionCallback([slot](kestrel::FXWrap* done) {
            // The comparison leaves a slot alone that has been cleared or refilled in the
            // meantime.
            if (*slot == done)
                *slot = nullptr;
        });
    return wrap;
}

// Finds both ends, their scales and the control point in the space of the container's parent, so a
// flight keeps its course when the board or the target moves. It starts from the stored origin
// each time, so repeated calls add up no error.
void PickupInstance::computeGeometry() {
    kestrel::DisplayObject* parent = container_ ? container_->parent() : nullptr;
    kestrel::DisplayObject* view = field_ && field_->view ? field_->view.get() : nullptr;
    kestrel::DisplayObject* content = view ? &field_->content() : nullptr;
    kestrel::Point2D& p = Scratch();
    // 1.
    p.setXY(originX_, originY_);
    if (view) {
        if (parent)
            view->localToTarget(parent, p);
        else
            view->localToGlobal(p);
    } else if (parent) {
        // Without a field view the start is a point of the display root.
        parent->globalToLocal(p);
    }
    startX_ = p.x;
    startY_ = p.y;
    // Without a view the start is a point of the root, so the start scale is measured from the
    // root as well.
    if (!content && parent)
        content = parent->root();
    startScale_ = RelativeScale(content, parent);
    // 2. A target without a display object is reached where the flight starts; a goal icon
    // that has left the screen keeps the end where it last stood.
    const bool iconLeft = goalTarget_ && !goalTarget_->parent();
    // Three cases: a target on screen is measured again, a goal icon that has left keeps the
    // values of the last call, and no target at all makes the end equal the start.
    if (pickupTarget_ && !iconLeft) {
        p.setXY(0, 0);
        if (parent)
            pickupTarget_->localToTarget(parent, p);
        else
            pickupTarget_->localToGlobal(p);
        endX_ = p.x;
        endY_ = p.y;
        endScale_ = RelativeScale(pickupTarget_, parent);
    } else if (!pickupTarget_) {
        endX_ = startX_;
        endY_ = startY_;
        endScale_ = startScale_;
    }
    // 4.
    const Point centre = controller_ ? controller_->centre() : Point{0, 0};
    // Computed last, as it needs both ends in the same space.
    const Point mid = ControlPoint({startX_, startY_}, {endX_, endY_}, centre, config_->FlyOffset,
                                   config_->PreferLarger);
    midX_ = mid.x;
    midY_ = mid.y;
}

// Advances the flight by dt seconds of pickup time and places its nodes. The flight may be
// disposed when this returns, because arriving runs the target's code; a caller that goes on using
// it must check a handle, as updateGame does.
void PickupInstance::update(double dt) {
    if (state_ == StateDead)
        return;
    // 1.
    computeGeometry();
    // place compares the new position with this one to find the heading.
    const double previousX = curX_;
    const double previousY = curY_;
    k_ = 1;
    switch (state_) {
        case StateStay:
            // 2. At least one update at the start, even with no wait.
            time_ += dt;
            curX_ = startX_;
            curY_ = startY_;
            curScale_ = startScale_;
            if (time_ >= flyDelay_) {
                // The part of the step beyond the wait is dropped: with a wait of 0.3 and a time
                // of 0.32 the flight still begins at 0, in the next update.
                time_ = 0;
                state_ = StateLive;
            }
            break;
        case StateLive: {
            // 3. An instant flight has no time to divide by: it is over at once.
            time_ += dt;
            const double p = totalTime_ > 0 ? std::min(time_ / totalTime_, 1.0) : 1.0;
            const double e = Ease(p, config_->FlyPowIn, config_->FlyPowOut);
            const double v = 1 - e;
            // The quadratic curve through start, control point and end. At e = 0.5 the weights are
            // 0.25, 0.5 and 0.25, so with start (0, 0), control (50, -20) and end (100, 0) the
            // flight is at (50, -10), half as far out as the control point.
            curX_ = startX_ * v * v + 2 * midX_ * e * v + endX_ * e * e;
            curY_ = startY_ * v * v + 2 * midY_ * e * v + endY_ * e * e;
            curScale_ = startScale_ + (endScale_ - startScale_) * e;
            // place multiplies the animated offsets by this, so they shrink to nothing as the
            // flight closes in and it lands exactly on the target.
            k_ = v;
            if (time_ >= totalTime_) {
                // The target may reset its field, which disposes this flight with the others.
                const PickupHandle self(this);
                arrive();
                if (self.get() != this)
                    return;
            }
            break;
        }
        case StateDying:
            // 4.
            curX_ = endX_;
            curY_ = endY_;
            curScale_ = endScale_;
            k_ = 0;
            dying();
            break;
        default:
            break;
    }
    // 6.
    if (startDelay_ > 0) {
        // Runs in any living state, on the same steps as the wait in StateStay.
        startDelay_ -= dt;
        if (startDelay_ <= 0) {
            if (particle_)
                particle_->setVisible(true);
            if (container_)
                container_->setVisible(true);
        }
    }
    place(previousX, previousY);
}

// Removes the picture, stops the spawners and hands over the score. Particles already in the air
// are left to finish, which is what StateDying waits for.
void PickupInstance::arrive() {
    Leave(picture_);
    if (auto* particles = AsParticles(particle_.get()))
        particles->killSpawner();
    else
        // Nothing to die out: a trail that is no particle effect leaves with the picture.
        Leave(particle_);
    // Set before the target is called, so the flight cannot arrive a second time if that call
    // updates it again.
    state_ = StateDying;
    for (const kestrel::DisplayObjectRef& effect : effects_)
        if (auto* particles = AsParticles(effect.get()))
            particles->killSpawner();
    // Last on purpose: the target may dispose this flight, after which no member may be touched.
    if (target_)
        target_->addScoreFromPickup(this, carriedScore_);
}

// Runs on each update after the arrival until the trail and the following effects have died out,
// then marks the flight Dead for updateGame to dispose.
void PickupInstance::dying() {
    bool alive = false;
    if (particle_) {
        auto* particles = AsParticles(particle_.get());
        if (!particles || particles->isDead())
            Leave(particle_);
        else
            alive = true;
    }
    for (kestrel::DisplayObjectRef& effect : effects_) {
        auto* particles = AsParticles(effect.get());
        // Either already released or no particle effect. The latter has no end of its own, so it
        // does not hold the flight back and leaves with the others below.
        if (!particles)
            continue;
        if (particles->isDead() || particles->disposed())
            Leave(effect);
        else
            alive = true;
    }
    if (alive)
        return;
    state_ = StateDead;
    for (kestrel::DisplayObjectRef& effect : effects_)
        Leave(effect);
    effects_.clear();
}

void PickupInstance::place(double previousX, double previousY) {
    // 7. The heading of the previous update.
    if (particle_) {
        kestrel::Transform2D& t = particle_->transform();
        // The trail hangs directly in the layer, so its offsets are multiplied by the flight's
        // scale here; the picture gets the same from its container.
        t.setPosition(curX_ + particleTransform_.x.render() * curScale_ * k_,
                      curY_ + particleTransform_.y.render() * curScale_ * k_);
        t.setScaleX(curScale_ * particleTransform_.scaleX.render());
        // The template's angles are in degrees, the transform's rotation in radians.
        t.setScaleY(curScale_ * particleTransform_.scaleY.render());
        t.setRotation(angle_ + particleTransform_.angle.render() * DegreesToRadians);
        particle_->setAlpha(particleTransform_.alpha.render());
    }
    // 8.
    const double dx = curX_ - previousX;
    const double dy = curY_ - previousY;
    // A flight that stands still keeps its last heading; atan2 of two zeros would turn the trail
    // back to 0.
    if (std::sqrt(dx * dx + dy * dy) > 0.0001)
        angle_ = std::atan2(dy, dx);
    // 9.
    const double offsetX = pickupTransform_.x.render() * k_;
    const double offsetY = pickupTransform_.y.render() * k_;
    if (picture_) {
        // The container carries position and scale, the picture inside it only the animated part.
        // After arrival there is no picture, and the container stays where it was.
        container_->transform().setPosition(curX_, curY_);
        container_->transform().setUniformScale(curScale_);
        kestrel::Transform2D& t = picture_->transform();
        t.setPosition(offsetX, offsetY);
        t.setScaleX(pickupTransform_.scaleX.render());
        t.setScaleY(pickupTransform_.scaleY.render());
        t.setRotation(pickupTransform_.angle.render() * DegreesToRadians);
        picture_->setAlpha(pickupTransform_.alpha.render());
    }
    // 10.
    for (const kestrel::DisplayObjectRef& effect : effects_)
        if (effect)
            effect->transform().setPosition(curX_ + offsetX, curY_ + offsetY);
}

// Adds an effect at the flight's present place. AttachFollow stores it in effects_, so place moves
// it along and dying or dispose releases it. AttachAlign leaves it where it was put; if it is a
// particle effect, it is allowed to be deleted by itself.
void PickupInstance::createParticle(const std::string& name, int32_t attachMode, int32_t order) {
    // Checked first, so a wrong mode changes nothing. The update by 0 that follows brings the
    // container to the current position before its matrix is copied.
    if (attachMode != AttachAlign && attachMode != AttachFollow)
        throw kestrel::Error("Unknown attach mode: " + std::to_string(attachMode));
    // 1.
    update(0);
    // 2.
    if (!field_ || !field_->resources.builder)
        return;
    kestrel::DisplayObjectRef effect = field_->resources.builder->createEffect(name);
    if (!effect)
        return;
    effect->transform().setMatrix(container_->transform().matrix());
    // 3.
    kestrel::DisplayObject* parent = container_->parent();
    if (parent) {
        // In front means directly after the container among its siblings, so the effect does not
        // cover flights that are drawn later; any other order puts it directly behind the
        // container.
        if (order == OrderFront) {
            if (kestrel::DisplayObject* next = container_->nextSibling())
                parent->addChildBefore(effect.get(), next);
            else
                parent->appendChild(effect.get());
        } else {
            parent->addChildBefore(effect.get(), container_.get());
        }
    }
    // 4.
    if (attachMode == AttachFollow)
        effects_.push_back(std::move(effect));
    else if (auto* particles = AsParticles(effect.get()))
        particles->setAllowDeletion(true);
}

// Takes over the new picture and disposes the old one. A null effect leaves the flight without a
// picture, which place allows for.
void PickupInstance::replaceEffect(kestrel::DisplayObjectRef effect) {
    Leave(picture_);
    picture_ = std::move(effect);
    if (picture_ && container_)
        container_->appendChild(picture_.get());
}

void PickupInstance::releaseParticle() {
    Leave(particle_);
}

// Ends the flight at once without delivering its score and returns the object to the pool. It must
// be called once per flight: a second call throws rather than release an object that may already
// be reused.
void PickupInstance::dispose() {
    if (!kestrel::FreeList<PickupInstance>::isLive(this))
        throw kestrel::Error("double free");
    if (controller_)
        controller_->erasePickup(this);
    // The container is only detached, not disposed: Make uses it again for the object's next
    // flight.
    if (container_)
        container_->removeFromParent();
    releaseParticle();
    Leave(picture_);
    // The slots point into this object, so no wrap may keep running once it is back in the pool.
    // Each slot is emptied before the interrupt, so a completion callback run by it finds nothing
    // to clear.
    for (kestrel::FXWrap** slot : {&pickupFX_, &particleFX_}) {
        kestrel::FXWrap* wrap = *slot;
        if (!wrap)
            continue;
        *slot = nullptr;
        if (controller_)
            controller_->fxList().interrupt(wrap);
    }
    for (kestrel::DisplayObjectRef& effect : effects_)
        Leave(effect);
    effects_.clear();
    field_ = nullptr;
    target_ = nullptr;
    pickupTarget_ = nullptr;
    goalTarget_.reset();
    controller_ = nullptr;
    config_ = nullptr;
    id_.clear();
    state_ = StateDead;
    pickupTransform_.reset();
    pickupTransform_.bind(nullptr);
    // This transform was never bound to the flight; the one given to Lua checks the pool's
    // generation instead, as set up in PickupController::startFX.
    particleTransform_.reset();
    // Must stay last: from here on the object may be taken for another flight.
    Pool().Give(this);
}

}  // namespace match3
