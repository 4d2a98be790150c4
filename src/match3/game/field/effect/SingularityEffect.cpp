/*
 * Runs the effects that spread from a source object to target objects: omni beams and tint drops.
 * The base effect plays start, loop and end particles, while the derived effects add one link per
 * target in startLink and advance and draw those links. The resource set is taken in
 * onAddedToField, so starting phases or links before that produces nothing. Effects and links come
 * from free lists: Make resets a possibly reused instance, and dispose gives it back after
 * detaching it from the objects it listens to. When a source or target is disposed first,
 * onDisposed clears the pointer and the last known position stays in use.
 */
#include "match3/game/field/effect/SingularityEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/atlas/DisplayTemplate.h"
#include "display/render/Render2D.h"
#include "display/texture/TextureProvider.h"
#include "display/texture/TextureResource.h"
#include "error/Error.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The eased share of the way from start to target at path parameter t.
double Ease(double t) {
    // Smooth step: flat at both ends and rising between them, so 0.25 gives 0.0625 * 2.5 = 0.15625
    // and 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

template <class T>
void RequireLive(T* object) {
    // Must run before a dispose touches its fields: giving one instance back twice would let the
    // free list hand it to two users.
    if (!kestrel::FreeList<T>::isLive(object))
        throw kestrel::Error("double free");
}

// Shared by every effect and link, used only within one call.
kestrel::Matrix2D& Scratch() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// An instance of the template when it is a particle effect; anything else is dropped.
ParticlesRef Particles(const kestrel::DisplayTemplate* made) {
    if (!made)
        return {};
    kestrel::DisplayObjectRef object = made->createInstance();
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(object.get());
    // The caller gets an empty reference in this case, so an object of another kind has to be
    // disposed here.
    if (!particles && object)
        object->dispose();
    return particles;
}

void Release(ParticlesRef& particles) {
    if (particles) {
        // Lifts the setAllowDeletion(false) that TintLink::start puts on its flying particles; for
        // the other instances it changes nothing that this code has set.
        particles->setAllowDeletion(true);
        particles->dispose();
        particles.reset();
    }
}

// Advances the instance; drops it once none of its systems is alive. Answers whether it was
// dropped.
bool Advance(ParticlesRef& particles, double dt) {
    // An empty reference answers false, not true. An end phase that made no particles is therefore
    // marked as ended by runEndEffect and not through this answer.
    if (!particles)
        return false;
    particles->update(dt);
    if (!particles->isDead())
        return false;
    Release(particles);
    return true;
}

void DrawAt(kestrel::Render2D& render, kestrel::DisplayObject& object, double x, double y) {
    kestrel::Matrix2D& matrix = Scratch();
    matrix.makeIdentity();
    matrix.translate(x, y);
    render.prerender(&object);
    render.pushMatrix(matrix);
    render.render(&object);
    render.popMatrix();
}

int32_t TextureId(const std::shared_ptr<kestrel::TextureResource>& texture) {
    if (!texture || !texture->getTexture())
        return 0;
    return texture->getTexture()->texture_id();
}

// The drawn position of an object: the translation of its full transform.
void DrawnPosition(FieldObject& object, double& x, double& y) {
    kestrel::Matrix2D& matrix = Scratch();
    object.getConcatenatedMatrix(matrix);
    x = matrix.tx;
    y = matrix.ty;
}

}  // namespace

double OmniLink::VertexAlpha(int32_t type, int32_t i, int32_t n) {
    // The alternate beam fades at both ends. With n = 10 the pairs 0 to 3 give 0, 1/3, 2/3, 1 and
    // the pairs 6 to 10 give 1, 2/3, 1/3, 0, 0. The start is tested first and wins when a short
    // beam makes the two ends overlap.
    if (type == OmniEffectResources::Alternate) {
        if (i < 4)
            return i / 3.0;
        if (i >= n - 4)
            return std::max(0, n - 1 - i) / 3.0;
        return 1;
    }
    // The normal beam fades only at its start: pairs 0 and 1 are clear, 2 and 3 give 1/3 and 2/3,
    // and from 4 on it is opaque up to the target.
    if (i < 4)
        return std::max(0, i - 1) / 3.0;
    return 1;
}

double OmniLink::PathLength(double sx, double sy, double tx, double ty, double t) {
    // The path is straight and its ease rises on [0, 1]: the chords add up to the distance
    // times the eased parameter.
    return std::hypot(tx - sx, ty - sy) * Ease(t);
}

OmniLink::Range OmniLink::VisibleRange(const OmniConfig& config, double time, double sx, double sy,
                                       double tx, double ty) {
    // The ease is 1 at t = 1, so this is the full distance between the ends.
    const double whole = PathLength(sx, sy, tx, ty, 1);
    // The head runs out to the target: with Appear 0.2, time 0.1 shows the path from 0 to 0.5.
    // With Appear 0 this branch is not entered for times from 0 up, so there is no division by 0.
    if (time < config.Appear)
        return {0, time / config.Appear, -whole * time * config.MaskAutoscroll};
    // The tail catches up with the target: with Disappear 0.25, time 0.9 gives t0 = 1 - 0.1 / 0.25
    // = 0.6. The scroll belongs to the first visible point, so the length already passed is added
    // to it; without that the texture would slide along with the tail. At t0 = 0 the value equals
    // that of the middle phase, so nothing jumps.
    if (time > 1 - config.Disappear) {
        const double t0 = 1 - (1 - time) / config.Disappear;
        const double scroll =
            -whole * (time * config.MaskAutoscroll +
                      (1 - config.Appear - config.Disappear) * config.StayScroll) +
            PathLength(sx, sy, tx, ty, t0);
        return {t0, 1, scroll};
    }
    // In the middle phase the whole path shows and StayScroll adds to the motion, counted from the
    // end of Appear so that the scroll is continuous there.
    return {0, 1,
            -whole * (time * config.MaskAutoscroll + (time - config.Appear) * config.StayScroll)};
}

int32_t OmniLink::BeamVertices(const OmniConfig& config, double time, double sx, double sy,
                               double tx, double ty, Vertex* out) {
    // Writes a strip of Segments + 1 vertex pairs from source to target; out must have room for 2
    // * (Segments + 1) vertices.
    const double dx = tx - sx;
    const double dy = ty - sy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also turns away a NaN distance, and a path this short gives no usable
    // direction for the divisions below.
    if (time >= 1 || !(distance >= MinPathLength))
        return 0;
    const int32_t n = config.Segments;
    const Range range = VisibleRange(config, time, sx, sy, tx, ty);
    // The unit normal of the path: its direction turned by a quarter circle. The two vertices of a
    // pair lie on either side along it.
    const double nx = dy / distance;
    const double ny = -dx / distance;
    double scroll = range.scroll;
    double previousE = 0;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = range.t0 + (range.t1 - range.t0) * i / n;
        const double e = Ease(t);
        const double px = sx + dx * e;
        const double py = sy + dy * e;
        // Along the straight path the chord since the last pair is the distance times the
        // eased step.
        if (i > 0)
            scroll += distance * (e - previousE);
        previousE = e;
        // The beam is widest at the source and narrows towards the target: with ExtensionExp 1 and
        // ExtensionMul 2, t = 0.5 doubles the width. The test on t keeps a rounding error above 1
        // from giving pow a negative base, which yields NaN for a fractional exponent.
        const double widen =
            t <= 1 ? 1 + std::pow(1 - t, config.ExtensionExp) * config.ExtensionMul : 1;
        // This is the distance from the centre line to each edge, so an unwidened beam measures
        // twice Width across.
        const double half = config.Width * widen;
        // Counts texture repeats along the beam: a scroll of 150 over a TextureLength of 100 gives
        // 1.5. Values outside 0 to 1 rely on the repeating sampler that OmniEffect::render sets.
        const double u = scroll / config.TextureLength;
        const double alpha = VertexAlpha(config.Type, i, n);
        out[2 * i] = {px + nx * half, py + ny * half, u, 0, alpha};
        out[2 * i + 1] = {px - nx * half, py - ny * half, u, 1, alpha};
    }
    return 2 * (n + 1);
}

double TintLink::Bend(const TintConfig& config, double distance) {
    // A negative base with a fractional exponent, or an overflow, gives a value that is not
    // finite; the bend then falls back to CurveConst alone.
    const double term = std::pow(config.CurveMul * distance, config.CurveExp);
    return config.CurveConst + (std::isfinite(term) ? term : 0);
}

void TintLink::ArcPoint(const TintConfig& config, double ox, double oy, double tx, double ty,
                        double f, double& x, double& y) {
    // A quadratic Bezier curve whose control point is the midpoint moved in y by the bend. From
    // (0, 0) to (100, 0) with a bend of 40, f = 0.5 gives (50, 20): the curve reaches half the
    // bend. f = 0 is the origin and f = 1 the target.
    const double distance = std::hypot(ox - tx, oy - ty);
    const double cx = (ox + tx) / 2;
    const double cy = (oy + ty) / 2 + Bend(config, distance);
    const double g = 1 - f;
    x = g * g * ox + 2 * g * f * cx + f * f * tx;
    y = g * g * oy + 2 * g * f * cy + f * f * ty;
}

// Omni links.

OmniLink* OmniLink::Make(const OmniConfig& config) {
    OmniLink* link = kestrel::FreeList<OmniLink>::Shared().Take();
    // The configuration is held by pointer, not copied, so the resource set has to outlive the
    // link.
    link->config_ = &config;
    link->target_ = nullptr;
    link->originX_ = link->originY_ = 0;
    link->offsetX_ = link->offsetY_ = 0;
    link->targetX_ = link->targetY_ = 0;
    // The path fields are not reset here; this flag keeps render from reading them before the
    // first prerender has filled them.
    link->hasPath_ = false;
    link->time_ = 0;
    link->alive_ = false;
    link->burst_.reset();
    link->burstSpawned_ = false;
    link->burstAlpha_ = 1;
    link->texture_ = 0;
    link->nextSwap_ = 0;
    return link;
}

double OmniLink::swapInterval() const {
    return SwapMinTime + Uniform() * (SwapMaxTime - SwapMinTime);
}

void OmniLink::start(GameField& field, double originX, double originY, FieldObject& target) {
    originX_ = originX;
    originY_ = originY;
    // Read at once, because the angle below needs the target's position before any prerender has
    // run.
    DrawnPosition(target, targetX_, targetY_);
    const double angle =
        std::atan2(targetY_ - originY, targetX_ - originX) + Uniform() * 0.05 * std::numbers::pi;
    // Normal beams start on a ring around the origin, turned slightly off the line to the target
    // so that several beams do not leave from one point. With a CellSize of 100 the radius runs
    // from 38.4 to 48. For the alternate kind it stays 0 and the beam starts at the origin itself.
    double radius = 0;
    if (config_->Type == OmniEffectResources::Normal)
        radius = (Uniform() * 0.2 + 0.8) * field.constants.CellSize * 0.48;
    offsetX_ = std::cos(angle) * radius;
    offsetY_ = std::sin(angle) * radius;
    time_ = 0;
    alive_ = true;
    texture_ = Uniform() > 0.5 ? 1 : 0;
    target_ = &target;
    // Listening is what brings onDisposed, without which target_ could outlive its object.
    target.listen(*this);
    nextSwap_ = swapInterval();
}

void OmniLink::forgetTarget() {
    if (target_) {
        target_->unlisten(*this);
        target_ = nullptr;
    }
}

void OmniLink::update(const OmniEffectResources& resources, double dt) {
    const OmniConfig& config = *config_;
    // time_ is a share of the link's life, not a duration: with Time 2, a dt of 0.1 adds 0.05. The
    // thresholds compared with it are shares too, while nextSwap_ counts in the units of dt.
    time_ += dt / config.Time;
    nextSwap_ -= dt;
    if (nextSwap_ <= 0) {
        texture_ = 1 - texture_;
        nextSwap_ = swapInterval();
    }
    if (burst_) {
        burst_->update(dt);
        // The burst fades by the cube of the remaining share: halfway through AlphaHideTime it
        // stands at 0.125.
        if (time_ >= config.TargetEffectDisappear) {
            const double fade =
                1 - std::min(1.0, (time_ - config.TargetEffectDisappear) / AlphaHideTime);
            burstAlpha_ = fade * fade * fade;
        }
        // Only the spawning stops; the particles already out live on until isDead lets the burst
        // be released.
        if (time_ >= config.TargetEffectAppear + AlphaHideTime)
            burst_->killSpawner();
        if (burst_->isDead())
            Release(burst_);
    }
    // The flag is set even if no particles come of it, so the attempt is made once. Standing after
    // the burst's own update, this leaves a new burst unadvanced until the next call; standing
    // before the end test, it lets a large dt that jumps past 1 still show its burst.
    if (!burstSpawned_ && time_ >= config.TargetEffectAppear) {
        burstSpawned_ = true;
        burst_ = Particles(resources.omni_link_hit.get());
    }
    // The beam is over at 1, but the link stays alive until its burst has died out.
    if (alive_ && time_ >= 1 && !burst_) {
        forgetTarget();
        alive_ = false;
    }
}

void OmniLink::prerender() {
    // Without a target the last path is kept, so the beam goes on pointing at the place where the
    // target was.
    if (!target_)
        return;
    DrawnPosition(*target_, targetX_, targetY_);
    pathSX_ = originX_ + offsetX_;
    pathSY_ = originY_ + offsetY_;
    pathTX_ = targetX_;
    pathTY_ = targetY_;
    hasPath_ = true;
}

void OmniLink::render(kestrel::Render2D& render, const OmniEffectResources& resources) {
    if (!hasPath_ || time_ >= 1)
        return;
    // One buffer serves all links: it is filled and used up within this call. The segment limit
    // checked by OmniConfig::parseData keeps the beam inside it.
    static Vertex vertices[2 * (OmniConfig::MaxSegments + 1)];
    const OmniConfig& config = *config_;
    const int32_t count = BeamVertices(config, time_, pathSX_, pathSY_, pathTX_, pathTY_, vertices);
    if (count == 0)
        return;
    const int32_t n = config.Segments;
    render.setTexture(
        0, TextureId(texture_ == 1 ? resources.omniMaskTexture2 : resources.omniMaskTexture1));
    // The returned value is the index of the first vertex of this polygon, so the triangle indices
    // count from it. Each segment takes two triangles over two neighbouring pairs.
    const int32_t k = render.beginPolygon(count, 2 * n);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t at = k + 2 * i;
        render.addTriangle(at, at + 1, at + 2);
        render.addTriangle(at + 1, at + 2, at + 3);
    }
    // The alpha takes a handful of values along a beam: the colour is packed once for each.
    double alpha = -1;
    for (int32_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // The remembered alpha starts at -1, a value VertexAlpha does not give, so the first
        // vertex sets the colour.
        if (v.alpha != alpha) {
            alpha = v.alpha;
            render.updateCurrentColor(1, 1, 1, alpha, 1);
        }
        render.addVertex(v.x, v.y, v.u, v.v);
    }
}

void OmniLink::render_effects(GameField*, kestrel::Render2D& render, const OmniEffectResources&) {
    if (!burst_)
        return;
    // Drawn even when the beam itself has ended, at the target position that was read last.
    render.pushColor(1, 1, 1, burstAlpha_, 1);
    DrawAt(render, *burst_, targetX_, targetY_);
    render.popColor();
}

void OmniLink::onDisposed(FieldObject& object) {
    if (&object == target_)
        target_ = nullptr;
}

void OmniLink::dispose() {
    // The target is let go before the instance returns to the free list; otherwise it would keep
    // notifying a link that may by then serve another effect.
    RequireLive(this);
    forgetTarget();
    Release(burst_);
    config_ = nullptr;
    kestrel::FreeList<OmniLink>::Shared().Give(this);
}

// Tint links.

TintLink* TintLink::Make(TintEffect& owner, const TintEffectResources& resources) {
    TintLink* link = kestrel::FreeList<TintLink>::Shared().Take();
    // Only the references are set here. The times, flags and positions come from start, which has
    // to run before update or render.
    link->owner_ = &owner;
    link->resources_ = &resources;
    link->target_ = nullptr;
    link->flying_.reset();
    link->hit_.reset();
    return link;
}

void TintLink::start(double originX, double originY, FieldObject& target) {
    originX_ = originX;
    originY_ = originY;
    flyTime_ = 0;
    flyingAlive_ = true;
    const Color* color = owner_->getColor();
    // Without a colour the templates at index 0 are used, for the flight as well as for the hit.
    flying_ = Particles(resources_->tintLink[color ? color->get_index() : 0].get());
    if (flying_)
        flying_->setAllowDeletion(false);
    hitTime_ = 0;
    wasHit_ = false;
    target_ = &target;
    readTarget();
    // Puts the drop at the origin until the first update works out its place on the arc.
    dropX_ = originX_;
    dropY_ = originY_;
    target.listen(*this);
}

void TintLink::readTarget() {
    if (target_)
        DrawnPosition(*target_, targetX_, targetY_);
}

void TintLink::update(double dt) {
    const TintConfig& config = resources_->tintConfig;
    if (!wasHit_) {
        hitTime_ += dt;
        // HitTime is a duration counted from the start and independent of FlyTime, so the hit does
        // not wait for the drop to land.
        if (hitTime_ >= config.HitTime) {
            // Set whether or not the target still exists: alive() waits for this flag, and a link
            // whose target is gone would otherwise never end. Such a link shows no hit and runs no
            // "TintHit".
            wasHit_ = true;
            if (FieldObject* target = target_) {
                const Color* color = owner_->getColor();
                hit_ = Particles(resources_->tintHits[color ? color->get_index() : 0].get());
                if (hit_ && color)
                    if (GameField* field = owner_->field())
                        EffectObject::Paint(field->constants, *hit_, *color);
                target->runFX("TintHit");
            }
        }
    }
    // The drop is placed before the particles are updated, so that they advance with its position
    // known, and with flyTime_ as it stood before this step.
    prerender();
    if (flying_)
        flying_->update(dt);
    if (hit_)
        hit_->update(dt);
    if (flyingAlive_) {
        // Here time is a share of FlyTime, the arc parameter of ArcPoint.
        flyTime_ += dt / config.FlyTime;
        if (flyTime_ >= 1) {
            // Held at 1 so that the drop rests on the target, and follows it, while its last
            // particles fade.
            flyTime_ = 1;
            if (flying_)
                flying_->killSpawner();
            flyingAlive_ = false;
        }
    }
}

void TintLink::prerender() {
    readTarget();
    ArcPoint(resources_->tintConfig, originX_, originY_, targetX_, targetY_, flyTime_, dropX_,
             dropY_);
}

bool TintLink::alive() const {
    // A phase that made no particles counts as finished, so missing templates cannot keep a link
    // alive.
    if (flyingAlive_ || (flying_ && !flying_->isDead()))
        return true;
    return !wasHit_ || (hit_ && !hit_->isDead());
}

void TintLink::renderNormal(kestrel::Render2D& render, GameField*) {
    if (flying_)
        DrawAt(render, *flying_, dropX_, dropY_);
    if (hit_)
        DrawAt(render, *hit_, targetX_, targetY_);
}

void TintLink::onDisposed(FieldObject& object) {
    if (&object == target_)
        target_ = nullptr;
}

void TintLink::dispose() {
    RequireLive(this);
    // Detached first, so that the target no longer refers to an instance that is about to be
    // reused.
    if (target_) {
        target_->unlisten(*this);
        target_ = nullptr;
    }
    Release(flying_);
    Release(hit_);
    owner_ = nullptr;
    resources_ = nullptr;
    kestrel::FreeList<TintLink>::Shared().Give(this);
}

// The effect.

void SingularityEffect::initializeSingularityEffect(FieldObject& source,
                                                    const SingularityTrigger& singularity,
                                                    const Color* color) {
    type_ = singularity.type;
    initializeSimpleObject(type_ == SingularityTrigger::TYPE_ALT_OMNI ? SortLayer::AltSingularities
                                                                      : SortLayer::Singularities);
    color_ = color;
    originX_ = source.x();
    originY_ = source.y();
    if (type_ == SingularityTrigger::TYPE_ALT_OMNI)
        originY_ -= AltLift;
    effectStart_.reset();
    effectLoop_.reset();
    effectEnd_.reset();
    loopCountdown_ = 0;
    effectEnded_ = false;
    ownerEnded_ = false;
    finished_ = false;
    source_ = &source;
    // Until the source is disposed, update takes the origin from it; onDisposed ends that.
    source.listen(*this);
}

void SingularityEffect::onAddedToField(GameField& field) {
    SimpleFieldObject::onAddedToField(field);
}

ParticlesRef SingularityEffect::phase(const kestrel::DisplayTemplate* made) {
    ParticlesRef particles = Particles(made);
    const SingularityEffectResources* resources = getResources();
    // Painting needs a colour, a set that asks for it and a field for the constants. An omni
    // effect passes no colour, so its phases stay unpainted.
    if (particles && color_ && resources && resources->paint_effects)
        if (GameField* owner = field())
            EffectObject::Paint(owner->constants, *particles, *color_);
    return particles;
}

void SingularityEffect::runStartEffect() {
    // A previous instance is released first, so running a phase again restarts it and leaves
    // nothing behind.
    Release(effectStart_);
    if (const SingularityEffectResources* resources = getResources())
        effectStart_ = phase(resources->get_start_effect(color_).get());
}

void SingularityEffect::runLoopEffect() {
    Release(effectLoop_);
    if (const SingularityEffectResources* resources = getResources())
        effectLoop_ = phase(resources->get_loop_effect(color_).get());
}

void SingularityEffect::runEndEffect() {
    Release(effectEnd_);
    if (const SingularityEffectResources* resources = getResources())
        effectEnd_ = phase(resources->get_end_effect(color_).get());
    // An end that plays nothing has run out at once.
    if (!effectEnd_)
        effectEnded_ = true;
}

void SingularityEffect::startEffect() {
    // The delay comes from the resource set, so the effect must already be on the field; before
    // that the delay is 0 and no start particles appear.
    loopCountdown_ = loopDelay();
    runStartEffect();
}

void SingularityEffect::startLink(FieldObject&) {}

void SingularityEffect::finishLoopEffect() {
    // The loop is not cut off: its remaining particles run out in update, which then releases
    // them.
    if (effectLoop_)
        effectLoop_->killSpawner();
}

void SingularityEffect::finishEffect() {
    // More than one path leads here, among them onOwnerEnded; the flag keeps the end phase from
    // playing twice.
    if (finished_)
        return;
    finished_ = true;
    finishLoopEffect();
    runEndEffect();
}

void SingularityEffect::onOwnerEnded() {
    // The end particles alone do not finish the effect: alive() also waits for this flag.
    ownerEnded_ = true;
    finishEffect();
}

void SingularityEffect::update(double dt) {
    if (source_) {
        originX_ = source_->x();
        originY_ = source_->y();
    }
    // With a delay of 0.5 and a dt of 0.2 the countdown goes 0.3, 0.1, -0.1 and the loop starts in
    // the third update; below 0 this branch is closed. If the effect has been finished by then,
    // the loop does not start at all.
    if (loopCountdown_ >= 0) {
        loopCountdown_ -= dt;
        if (loopCountdown_ <= 0 && !finished_ && !effectEnded_ && !effectEnd_)
            runLoopEffect();
    }
    Advance(effectStart_, dt);
    Advance(effectLoop_, dt);
    // The answer is true only in the step that drops the end particles, and this is where a played
    // end is recorded.
    if (Advance(effectEnd_, dt))
        effectEnded_ = true;
}

void SingularityEffect::prerender() {
    if (ObjectViewProxy* proxy = view()) {
        // The particles and links are drawn at field positions of their own, so the view must add
        // no transform.
        proxy->matrix().makeIdentity();
        proxy->setAlpha(1);
    }
}

bool SingularityEffect::alive() const {
    return !(effectEnded_ && ownerEnded_);
}

void SingularityEffect::renderEffects(kestrel::Render2D& render) {
    const SingularityEffectResources* resources = getResources();
    double x = originX_;
    double y = originY_;
    // Every colour but Super is shifted by the set's offset; an effect without a colour is shifted
    // as well.
    if (color_ != &Color::Super && resources) {
        x += resources->effect_offset_x;
        y += resources->effect_offset_y;
    }
    kestrel::Matrix2D& matrix = Scratch();
    matrix.makeIdentity();
    matrix.translate(x, y);
    render.pushMatrix(matrix);
    // Drawn from back to front: the end lies lowest and the start on top.
    for (ParticlesRef* particles : {&effectEnd_, &effectLoop_, &effectStart_})
        if (*particles) {
            render.prerender(particles->get());
            render.render(particles->get());
        }
    render.popMatrix();
}

void SingularityEffect::onDisposed(FieldObject& object) {
    if (&object == source_)
        source_ = nullptr;
}

void SingularityEffect::destroy() {
    if (source_) {
        source_->unlisten(*this);
        source_ = nullptr;
    }
    SimpleFieldObject::destroy();
    Release(effectStart_);
    Release(effectLoop_);
    Release(effectEnd_);
}

// Omni.

OmniEffect* OmniEffect::Make(FieldObject& source, const SingularityTrigger& singularity,
                             const Color* color) {
    OmniEffect* effect = kestrel::FreeList<OmniEffect>::Shared().Take();
    // The omni phases take no colour; the colour is the omni's own.
    effect->initializeSingularityEffect(source, singularity, nullptr);
    effect->omniColor_ = color;
    effect->resources_ = nullptr;
    effect->links_.clear();
    // Starts true so that the effect is not taken for finished before the first update or
    // prerender has counted its links.
    effect->linksAlive_ = true;
    return effect;
}

void OmniEffect::onAddedToField(GameField& owner) {
    SingularityEffect::onAddedToField(owner);
    const OmniEffectResources& set = singularityType() == SingularityTrigger::TYPE_ALT_OMNI
                                         ? owner.resources.altOmniEffect
                                         : owner.resources.omniEffect;
    // A set that did not load counts as none: no links are made and no phase particles appear, yet
    // the effect still runs to its end.
    resources_ = set.loaded() ? &set : nullptr;
}

const SingularityEffectResources* OmniEffect::getResources() const {
    return resources_;
}

double OmniEffect::loopDelay() const {
    // Taken from the first configuration, whichever one the single links use.
    return resources_ ? resources_->config1.LoopEffectDelay : 0;
}

void OmniEffect::startLink(FieldObject& chipObject) {
    GameField* owner = field();
    if (!resources_ || !owner)
        return;
    // Each link draws one of the two configurations at random, so beams of one effect can differ
    // in look and timing.
    const OmniConfig& config = Uniform() > 0.5 ? resources_->config1 : resources_->config2;
    OmniLink* link = OmniLink::Make(config);
    link->start(*owner, originX(), originY(), chipObject);
    links_.push_back(link);
}

void OmniEffect::update(double dt) {
    SingularityEffect::update(dt);
    bool any = false;
    for (OmniLink* link : links_) {
        // The base update has just read the source's position; passing it on lets the beams follow
        // a moving source.
        link->setOrigin(originX(), originY());
        // The set can be dereferenced here because startLink adds links only when there is one.
        link->update(*resources_, dt);
        any = any || link->alive();
    }
    // Finished links stay in the list until releaseLinks; only this flag tells that none is
    // running any more.
    linksAlive_ = any;
}

void OmniEffect::prerender() {
    SingularityEffect::prerender();
    bool any = false;
    for (OmniLink* link : links_) {
        link->prerender();
        any = any || link->alive();
    }
    linksAlive_ = any;
}

bool OmniEffect::alive() const {
    return linksAlive_ || SingularityEffect::alive();
}

void OmniEffect::render(ObjectViewProxy&, GameField* owner, kestrel::Render2D& render) {
    if (resources_) {
        kestrel::RenderDevice& device = render.device();
        // The beams' u runs below 0 and above 1, so the texture has to repeat. The previous
        // sampler state is put back afterwards, so that later drawing is not affected.
        const int32_t previous = device.set_sampler_state(0, kestrel::RenderDevice::WRAP_REPEAT,
                                                          kestrel::RenderDevice::FILTER_LINEAR,
                                                          kestrel::RenderDevice::MIPFILTER_NONE);
        for (OmniLink* link : links_)
            link->render(render, *resources_);
        device.restore_sampler_state(0, previous);
    }
    renderEffects(render);
    // A second pass over the links, so that the bursts lie above the beams and the phase
    // particles.
    if (resources_)
        for (OmniLink* link : links_)
            link->render_effects(owner, render, *resources_);
}

void OmniEffect::releaseLinks() {
    for (OmniLink* link : links_)
        link->dispose();
    links_.clear();
}

void OmniEffect::dispose() {
    RequireLive(this);
    // Links point into the resource set and listen to field objects, so they go first; the
    // instance itself is given back last.
    releaseLinks();
    FieldObject::dispose();
    resources_ = nullptr;
    omniColor_ = nullptr;
    kestrel::FreeList<OmniEffect>::Shared().Give(this);
}

// Tint.

TintEffect* TintEffect::Make(FieldObject& source, const SingularityTrigger& singularity,
                             const Color* color) {
    TintEffect* effect = kestrel::FreeList<TintEffect>::Shared().Take();
    effect->initializeSingularityEffect(source, singularity, color);
    effect->resources_ = nullptr;
    effect->links_.clear();
    return effect;
}

void TintEffect::onAddedToField(GameField& owner) {
    SingularityEffect::onAddedToField(owner);
    resources_ = owner.resources.tintEffect.loaded() ? &owner.resources.tintEffect : nullptr;
}

const SingularityEffectResources* TintEffect::getResources() const {
    return resources_;
}

double TintEffect::loopDelay() const {
    // A Super tint starts its loop without the configured delay.
    if (getColor() == &Color::Super)
        return 0;
    return resources_ ? resources_->tintConfig.LoopEffectDelay : 0;
}

void TintEffect::startLink(FieldObject& chipObject) {
    if (!resources_)
        return;
    TintLink* link = TintLink::Make(*this, *resources_);
    const bool super = getColor() == &Color::Super;
    // Drops start beside the source by a fixed offset, except for Super, where they start at the
    // origin itself.
    link->start(originX() + (super ? 0 : DropOffsetX), originY() + (super ? 0 : DropOffsetY),
                chipObject);
    links_.push_back(link);
}

void TintEffect::update(double dt) {
    SingularityEffect::update(dt);
    // Removes finished links in place and keeps the order: if the first of three is dead, the
    // other two move to slots 0 and 1 and the list shrinks to 2. A link is tested before its
    // update, so one that ends in this step is removed in the next.
    size_t kept = 0;
    for (size_t i = 0; i < links_.size(); ++i) {
        TintLink* link = links_[i];
        if (link->alive()) {
            link->update(dt);
            links_[kept++] = link;
        } else {
            link->dispose();
        }
    }
    links_.resize(kept);
}

bool TintEffect::alive() const {
    return SingularityEffect::alive() || !links_.empty();
}

void TintEffect::finishLoopEffect() {
    // The spawner is stopped first; in addition the systems with the name below vanish at once and
    // do not run out.
    SingularityEffect::finishLoopEffect();
    if (!effectLoop_)
        return;
    // This refers to the effect's own list, so it is compacted in place and keeps no pointer to a
    // disposed system.
    std::vector<kestrel::ParticleSystemInstance*>& systems = effectLoop_->getSystems();
    size_t kept = 0;
    for (kestrel::ParticleSystemInstance* system : systems) {
        if (system->name() == "Tintbody_orange")
            system->dispose();
        else
            systems[kept++] = system;
    }
    systems.resize(kept);
}

void TintEffect::render(ObjectViewProxy&, GameField* owner, kestrel::Render2D& render) {
    // The phases come first, so the drops and hits are drawn over them.
    renderEffects(render);
    for (TintLink* link : links_)
        link->renderNormal(render, owner);
}

void TintEffect::releaseLinks() {
    for (TintLink* link : links_)
        link->dispose();
    links_.clear();
}

void TintEffect::dispose() {
    RequireLive(this);
    // The links hold pointers to this effect and its resources, so they must be gone before the
    // effect is reset and reused.
    releaseLinks();
    FieldObject::dispose();
    resources_ = nullptr;
    kestrel::FreeList<TintEffect>::Shared().Give(this);
}

}  // namespace match3
