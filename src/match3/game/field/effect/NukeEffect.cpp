/*
 * Runs and draws one nuke: three phases that can each hold a particle instance, and the rings the
 * explosion phase adds. Make resets a pooled object, onAddedToField picks the resources of its
 * type, and the start methods build from those, so a phase started earlier is counted but shows
 * nothing. update then advances the palette phase, the particles and the rings, and render draws
 * them about the fixed origin with the palette program switched in. alive weighs the count of
 * started phases against what still plays, and dispose hands the object back to the pool.
 */
#include "match3/game/field/effect/NukeEffect.h"

#include <algorithm>
#include <numbers>

#include "data/Value.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/render/Render2D.h"
#include "display/texture/TextureProvider.h"
#include "display/texture/TextureResource.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/NukePaletteProgram.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Bits of started_, one for each phase, so they must stay distinct powers of two.
constexpr int Windup = 1;
constexpr int Explosion = 2;
constexpr int End = 4;

kestrel::FreeList<NukeEffect>& Pool() {
    return kestrel::FreeList<NukeEffect>::Shared();
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

// Shared by every nuke, used only within one call.
kestrel::Matrix2D& Inverse() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// Keeps the values of the last nuke drawn, so render resets it to identity before translating.
kestrel::Matrix2D& Translation() {
    static kestrel::Matrix2D matrix;
    return matrix;
}

// A missing texture gives 0, the same value render leaves in the palette slot when it is done.
int32_t TextureId(const std::shared_ptr<kestrel::TextureResource>& texture) {
    if (!texture || !texture->getTexture())
        return 0;
    return texture->getTexture()->texture_id();
}

void Draw(kestrel::Render2D& render, kestrel::ParticleEffectObject* particles) {
    if (!particles)
        return;
    render.prerender(particles);
    render.render(particles);
}

}  // namespace

// With speeds 1 and 3 changing between t = 2 and t = 4, t = 3 gives start + 2 + 0.75 + 0.75 =
// start + 3.5, and t = 5 gives start + 2 + 4 + 3 = start + 9.
double NukeEffect::PalettePhase(const NukeConfig& config, double start, double t) {
    const double a1 = config.Autoscroll1;
    const double a2 = config.Autoscroll2;
    const double s = config.AutoscrollChangeStart;
    const double e = config.AutoscrollChangeEnd;
    if (t <= s)
        return start + t * a1;
    if (t <= e) {
        // Here s < t <= e, so the divisor is above 0 even though the config allows both times to
        // be equal.
        const double f = (t - s) / (e - s);
        const double d = t - s;
        return start + s * a1 + (2 - f) * 0.5 * d * a1 + f * 0.5 * d * a2;
    }
    return start + s * a1 + (a1 + a2) * 0.5 * (e - s) + (t - e) * a2;
}

NukeRing::Shape NukeRing::ShapeAt(const NukeRingConfig& ring, int32_t segmentLength, double t) {
    Shape shape{};
    shape.outer = ring.GrowLinear * t + ring.GrowQuad * t * t;
    shape.inner = std::max(0.0, shape.outer - ring.RingWidth);
    shape.middle = (shape.inner + shape.outer) / 2;
    // While the ring is narrower than its full width, only the matching part of the texture is
    // shown instead of squeezing all of it in. With RingWidth 40 and an outer radius of 10, the
    // inner radius is 0 and innerV is 0.25.
    shape.innerV = std::min(1.0, shape.outer / ring.RingWidth);
    shape.pieces = ring.SplitPoints;
    const double angle = 2 * std::numbers::pi / ring.SplitPoints;
    shape.segments = SegmentsPerPiece(ring.SplitPoints, angle, shape.middle, segmentLength);
    return shape;
}

int32_t NukeRing::SegmentsPerPiece(int32_t pieces, double pieceAngle, double middle,
                                   int32_t segmentLength) {
    // A segmentLength of 0 makes this infinite or NaN, which the next line turns into 0 and so
    // into the minimum count.
    const double quotient = pieceAngle * middle / segmentLength;
    double whole = std::isfinite(quotient) ? std::trunc(quotient) : 0;
    // Clamped while still a double, because converting an out-of-range double to int32_t is
    // undefined.
    whole = std::clamp(whole, 0.0, static_cast<double>(MaxSegments));
    int32_t n = std::max(2, static_cast<int32_t>(whole));
    // Five pieces of 2 segments make only 10, so each gets 31 / 5 = 6 and the ring has 30. A
    // single piece gets 31, which the next step makes 32.
    if (n * pieces < 16)
        n = 31 / pieces;
    // PieceVertices mirrors u at n / 2. An odd count would leave a middle segment with the same u
    // at both ends, so the texture would stand still across it.
    if (n % 2 != 0)
        ++n;
    return std::min(n, MaxSegments);
}

double NukeRing::TextureStep(const NukeRingConfig& ring, const Shape& shape) {
    const double angle = 2 * std::numbers::pi / shape.pieces;
    // Measures a segment's arc at the middle radius in ring widths, then converts by the texture's
    // proportions. An arc of 20 with RingWidth 40, TextureLength 128 and TextureWidth 64 gives 20
    // / 40 / 128 * 64 = 0.25.
    return angle * shape.middle / shape.segments / ring.RingWidth / ring.TextureLength *
           ring.TextureWidth;
}

void NukeRing::PieceAngles(const Shape& shape, double rotation, int32_t k, double& start,
                           double& end) {
    const double angle = 2 * std::numbers::pi / shape.pieces;
    start = rotation + k * angle;
    // The last piece closes the ring exactly.
    end = k + 1 == shape.pieces ? rotation + 2 * std::numbers::pi : rotation + (k + 1) * angle;
}

// Only pointers to the config are kept, so it must outlive the ring. NukeEffect passes elements of
// its resources' own ring list.
NukeRing::NukeRing(const NukeRingConfig& config, int32_t segmentLength)
    : config_(&config),
      segmentLength_(segmentLength),
      rotationOffset_(Uniform() * 2 * std::numbers::pi),
      delayTime_(config.Delay) {}

void NukeRing::update(double dt) {
    if (delayTime_ > 0) {
        delayTime_ -= dt;
        if (delayTime_ <= 0) {
            // Time left over from the delay counts as growth: a delay of 0.1 and a dt of 0.25
            // start the ring at time 0.15. The return below keeps dt from being added a second
            // time.
            time_ = -delayTime_;
            delayTime_ = 0;
        }
        return;
    }
    time_ += dt;
}

bool NukeRing::alive() const {
    return delayTime_ > 0 || time_ < config_->DissapearDelay + config_->DissapearTime;
}

void NukeRing::render(kestrel::Render2D& render) const {
    if (delayTime_ > 0 || !alive())
        return;
    const NukeRingConfig& ring = *config_;
    const Shape shape = ShapeAt(ring, segmentLength_, time_);
    const bool fading = time_ > ring.DissapearDelay;
    // Alpha falls from 1 to 0 over DissapearTime: with a delay of 2 and a time of 4 it is 0.75 at
    // time 3. The alive() check above already excludes a DissapearTime of 0 here, so the division
    // holds.
    if (fading)
        render.pushColor(1, 1, 1, 1 - (time_ - ring.DissapearDelay) / ring.DissapearTime, 1);
    const int32_t texture = TextureId(ring.textureObject);
    const int32_t n = shape.segments;
    for (int32_t k = 0; k < shape.pieces; ++k) {
        render.setTexture(0, texture);
        // The counts must match what follows: 2n triangles, and the n + 1 pairs that PieceVertices
        // emits.
        const int32_t first = render.beginPolygon(2 * (n + 1), 2 * n);
        for (int32_t j = 0; j < n; ++j) {
            const int32_t at = first + 2 * j;
            // Relies on the inner, outer order of PieceVertices: at and at + 1 are the pair of
            // step j, at + 2 and at + 3 that of step j + 1. The two triangles share the edge from
            // at + 1 to at + 2.
            render.addTriangle(at, at + 1, at + 2);
            render.addTriangle(at + 3, at + 1, at + 2);
        }
        PieceVertices(ring, shape, rotationOffset_, k,
                      [&render](const Vertex& v) { render.addVertex(v.x, v.y, v.u, v.v); });
    }
    if (fading)
        render.popColor();
}

NukeEffect* NukeEffect::Make(FieldObject& source, const Color& color, const std::string& type) {
    if (type != Nuke && type != Meganuke && type != Supernuke)
        throw kestrel::Error("unknown nuke type '" + type + "'");
    // Taken only after the type check, so a refused type costs the pool nothing. A reused object
    // still holds values of its last use, hence the resets below.
    NukeEffect* nuke = Pool().Take();
    nuke->initializeSimpleObject(Layer);
    // Held by address, so the colour must outlive the nuke's use of it.
    nuke->color_ = &color;
    nuke->type_ = type;
    nuke->started_ = 0;
    nuke->allowDecay_ = 0;
    nuke->originX_ = source.x();
    nuke->originY_ = source.y();
    nuke->time_ = 0;
    nuke->colorPhaseStart_ = nuke->colorPhase_ = 0;
    nuke->resources_ = nullptr;
    nuke->rings_.clear();
    nuke->ringsAlive_ = false;
    return nuke;
}

void NukeEffect::onAddedToField(GameField& owner) {
    SimpleFieldObject::onAddedToField(owner);
    const NukeResources* set = nullptr;
    if (type_ == Nuke)
        set = &owner.resources.nukeEffect;
    else if (type_ == Meganuke)
        set = &owner.resources.meganukeEffect;
    else
        set = &owner.resources.supernukeEffect;
    // With an unloaded set the nuke draws nothing, but its phases are still counted, so it can
    // still end.
    resources_ = set->loaded() ? set : nullptr;
    if (resources_) {
        const NukeConfig& config = resources_->config;
        colorPhaseStart_ = config.ScrollMin + Uniform() * (config.ScrollMax - config.ScrollMin);
        colorPhase_ = colorPhaseStart_;
    }
}

bool NukeEffect::phase(int bit, const char* name, const kestrel::DisplayTemplate* made,
                       Particles& instance) {
    if (started_ & bit) {
        kestrel::Log.warning(LogSender, "The $(type) nuke's phase $(id) started again",
                             kestrel::Record{{"type", type_}, {"id", std::string(name)}});
        return false;
    }
    // Recorded before the template is looked at: alive waits for three starts, and a phase without
    // particles must count as one.
    started_ |= bit;
    ++allowDecay_;
    if (!made)
        return true;
    kestrel::DisplayObjectRef object = made->createInstance();
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(object.get());
    // A template that is no particle effect leaves the phase without an instance.
    if (!particles && object)
        object->dispose();
    instance = particles;
    return true;
}

void NukeEffect::startWindup() {
    phase(Windup, "windup", resources_ ? resources_->windupEffect.get() : nullptr, windup_);
}

void NukeEffect::startExplosion() {
    // A refused restart returns here, so the rings are not added twice.
    if (!phase(Explosion, "explosion", resources_ ? resources_->explosionEffect.get() : nullptr,
               explosion_))
        return;
    if (!resources_)
        return;
    const int32_t segmentLength = resources_->config.segmentLength();
    for (const NukeRingConfig& ring : resources_->config.rings)
        rings_.emplace_back(ring, segmentLength);
    // Set at once, so that alive sees the rings before the next update.
    ringsAlive_ = !rings_.empty();
}

void NukeEffect::startEnd() {
    phase(End, "end", resources_ ? resources_->endEffect.get() : nullptr, end_);
}

void NukeEffect::update(double dt) {
    time_ += dt;
    if (resources_)
        colorPhase_ = PalettePhase(resources_->config, colorPhaseStart_, time_);
    for (Particles* particles : {&windup_, &explosion_, &end_}) {
        if (!*particles)
            continue;
        (*particles)->update(dt);
        if ((*particles)->isDead()) {
            (*particles)->dispose();
            // An emptied reference is how alive learns that this phase has finished playing.
            particles->reset();
        }
    }
    bool any = false;
    for (NukeRing& ring : rings_) {
        // Kept apart from the alive test, whose short circuit would otherwise stop later rings
        // from advancing. Ended rings stay in the list and draw nothing.
        ring.update(dt);
        any = any || ring.alive();
    }
    ringsAlive_ = any;
}

void NukeEffect::prerender() {
    // Drawn in the field's space at the origin, whatever its own transforms.
    if (ObjectViewProxy* proxy = view()) {
        // The position comes from the translation that render pushes, so the proxy must not add
        // one.
        proxy->matrix().makeIdentity();
        proxy->setAlpha(1);
    }
}

void NukeEffect::render(ObjectViewProxy&, GameField* owner, kestrel::Render2D& render) {
    if (!resources_ || !resources_->gradientProgram)
        return;
    const NukeConfig& config = resources_->config;
    // The clip pass writes fragment constant 0 and switches programs: it goes first.
    render.validate_clipping();
    kestrel::Matrix2D& inverse = Inverse();
    // Taken before the translation is pushed, so it leads back to the field's space, where the
    // centre is the origin passed in constant 7.
    render.getCurrentMatrix().invert(inverse);
    kestrel::RenderDevice& device = render.device();
    constexpr int32_t slot = NukePaletteProgram::PaletteSlot;
    render.setTexture(slot, TextureId(resources_->paletteTexture));
    device.set_sampler_state(slot, kestrel::RenderDevice::WRAP_REPEAT,
                             kestrel::RenderDevice::FILTER_NEAREST,
                             kestrel::RenderDevice::MIPFILTER_NONE);
    // The shader raises the squared distance to the third value, hence the 2: with Exp 2 and
    // distance 4, 16^(1/4) = 2, the same as 4^(1/2).
    device.set_fragment_constant(0, colorPhase_, config.Mul, 1 / (2 * config.Exp), 0);
    // The half picks the middle of a palette column: UseColor 2 gives 2.5 / 8 = 0.3125.
    device.set_fragment_constant(1, 0, 0,
                                 (config.UseColor + 0.5) / NukePaletteProgram::PaletteColumns, 0);
    // The last component must stay 0, as the vertex shader copies it into the unused parts of the
    // distance vector.
    device.set_vertex_constant(4, inverse.a, inverse.b, inverse.tx, 0);
    device.set_vertex_constant(5, inverse.c, inverse.d, inverse.ty, 0);
    // The 1 is the homogeneous coordinate that makes tx and ty of the inverse take effect.
    device.set_vertex_constant(6, 0, 0, 0, 1);
    const double cell = owner ? owner->constants.CellSize : GameConstants::DefaultCellSize;
    device.set_vertex_constant(7, originX_, originY_, 1 / cell, 0);
    const int32_t previous = device.set_program(resources_->gradientProgram->program_id());
    kestrel::Matrix2D& translation = Translation();
    translation.makeIdentity();
    translation.translate(originX_, originY_);
    render.pushMatrix(translation);
    Draw(render, windup_.get());
    Draw(render, explosion_.get());
    Draw(render, end_.get());
    for (const NukeRing& ring : rings_)
        ring.render(render);
    render.popMatrix();
    render.setTexture(slot, 0);
    device.set_program(previous);
}

bool NukeEffect::alive() const {
    // phase refuses repeats, so a count of 3 means that each phase has started. Until then the
    // nuke stays, even with nothing playing.
    return allowDecay_ < 3 || windup_ || explosion_ || end_ || ringsAlive_;
}

void NukeEffect::release() {
    for (Particles* particles : {&windup_, &explosion_, &end_})
        if (*particles) {
            (*particles)->dispose();
            // Emptied as well as disposed, so a second release finds nothing to dispose.
            particles->reset();
        }
    rings_.clear();
    ringsAlive_ = false;
}

void NukeEffect::destroy() {
    SimpleFieldObject::destroy();
    release();
}

void NukeEffect::dispose() {
    if (!kestrel::FreeList<NukeEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    type_.clear();
    color_ = nullptr;
    resources_ = nullptr;
    // Comes last, since from here on the pool may hand the object to another Make.
    Pool().Give(this);
}

}  // namespace match3
