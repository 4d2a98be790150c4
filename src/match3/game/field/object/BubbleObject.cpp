/*
 * Steps two particle effects by hand and draws them at positions it works out itself. Make takes
 * an object from the pool and sets it up afresh; each update then starts the splash when due,
 * places the trail on its curve, advances both effects and last of all moves the flight on. render
 * draws the trail where the latest prerender put it and the splash at the target. alive holds
 * until the flight, the splash time and both effects are over, and dispose releases the effects
 * before the object goes back to the pool.
 */
#include "match3/game/field/object/BubbleObject.h"

#include <cmath>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BubbleObject>& Pool() {
    return kestrel::FreeList<BubbleObject>::Shared();
}

// Shared by every bubble, used only within one call.
kestrel::Matrix2D& Scratch() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// A template that makes another kind of display object gives an empty reference, and the object
// made is disposed here, since nobody else would hold it.
kestrel::DisplayRef<kestrel::ParticleEffectObject> Particles(const kestrel::DisplayTemplate* t) {
    if (!t)
        return {};
    kestrel::DisplayObjectRef made = t->createInstance();
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(made.get());
    if (!particles && made)
        made->dispose();
    return particles;
}

void Draw(kestrel::Render2D& render, kestrel::DisplayObject& object, double x, double y) {
    kestrel::Matrix2D& matrix = Scratch();
    matrix.makeIdentity();
    matrix.translate(x, y);
    render.prerender(&object);
    render.pushMatrix(matrix);
    render.render(&object);
    render.popMatrix();
}

}  // namespace

// With origin (0, 0), target (100, 0) and a cell of 50 the control point is (50, -150): y grows
// downwards, and the distance term is 0 while CurveMul is 0. PathPoint at t = 0.5 then gives (50,
// -75), half the height of the control point.
void BubbleObject::ControlPoint(double ox, double oy, double tx, double ty, double cellSize,
                                double& x, double& y) {
    const double distance = std::hypot(tx - ox, ty - oy);
    x = (ox + tx) / 2;
    y = (oy + ty) / 2 + CurveConst * cellSize + std::pow(CurveMul * distance, CurveExp);
}

void BubbleObject::PathPoint(double ox, double oy, double tx, double ty, double cellSize, double t,
                             double& x, double& y) {
    double cx = 0;
    double cy = 0;
    ControlPoint(ox, oy, tx, ty, cellSize, cx, cy);
    const double u = 1 - t;
    x = u * u * ox + 2 * u * t * cx + t * t * tx;
    y = u * u * oy + 2 * u * t * cy + t * t * ty;
}

// A pooled object still has the values of its last flight, so each field that steers the new one
// is written here. flyTime_ is progress from 0 to 1, hitTime_ is seconds.
BubbleObject* BubbleObject::Make(GameField& field, FieldObject& source, double x, double y) {
    BubbleObject* bubble = Pool().Take();
    bubble->initializeSimpleObject(SortLayer::Effect);
    bubble->originX_ = source.x();
    bubble->originY_ = source.y();
    bubble->targetX_ = x;
    bubble->targetY_ = y;
    bubble->cellSize_ = field.constants.CellSize;
    bubble->flyTime_ = 0;
    bubble->flyingAlive_ = true;
    bubble->hitTime_ = 0;
    bubble->wasHit_ = false;
    bubble->trailX_ = bubble->originX_;
    bubble->trailY_ = bubble->originY_;
    bubble->hit_.reset();
    bubble->hitTemplate_ = field.resources.bubbleBurstHitEffect.get();
    bubble->flying_ = Particles(field.resources.bubbleBurstEffect.get());
    // The trail ends by the bubble's rule, not by itself.
    if (bubble->flying_)
        bubble->flying_->setAllowDeletion(false);
    return bubble;
}

void BubbleObject::update(double dt) {
    if (!wasHit_) {
        hitTime_ += dt;
        if (hitTime_ >= HitTime) {
            wasHit_ = true;
            hit_ = Particles(hitTemplate_);
        }
    }
    // The position is taken before the flight advances, so the trail is drawn one step behind:
    // with dt = 0.1 four updates draw progress 0, 0.25, 0.5 and 0.75, and the fifth draws 1.
    prerender();
    if (flying_)
        flying_->update(dt);
    if (hit_)
        hit_->update(dt);
    if (flyingAlive_) {
        flyTime_ += dt / FlyTime;
        if (flyTime_ >= 1) {
            flyTime_ = 1;
            // Only the spawner stops at the target; particles already out live on and keep the
            // object alive until they are gone.
            if (flying_)
                flying_->killSpawner();
            flyingAlive_ = false;
        }
    }
}

bool BubbleObject::alive() const {
    if (flyingAlive_ || (flying_ && !flying_->isDead()))
        return true;
    return !wasHit_ || (hit_ && !hit_->isDead());
}

void BubbleObject::prerender() {
    PathPoint(originX_, originY_, targetX_, targetY_, cellSize_, flyTime_, trailX_, trailY_);
    if (ObjectViewProxy* proxy = view()) {
        proxy->matrix().makeIdentity();
        proxy->setAlpha(1);
    }
}

void BubbleObject::render(ObjectViewProxy&, GameField*, kestrel::Render2D& render) {
    if (flying_)
        Draw(render, *flying_, trailX_, trailY_);
    if (hit_)
        Draw(render, *hit_, targetX_, targetY_);
}

void BubbleObject::releaseEffects() {
    if (flying_) {
        flying_->setAllowDeletion(true);
        flying_->dispose();
        flying_.reset();
    }
    if (hit_) {
        hit_->dispose();
        hit_.reset();
    }
}

void BubbleObject::destroy() {
    // Deletion is allowed again before the base class tears down, undoing the hold set in Make.
    if (flying_)
        flying_->setAllowDeletion(true);
    SimpleFieldObject::destroy();
    releaseEffects();
}

void BubbleObject::dispose() {
    if (!kestrel::FreeList<BubbleObject>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    hitTemplate_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
