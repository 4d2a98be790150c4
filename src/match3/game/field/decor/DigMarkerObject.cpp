/*
 * Draws and moves a pair of cases joined by a rope along one straight side of a cell rectangle.
 * Make sets the angles and random phases, and onAddedToField places the cases, which needs the
 * field's cell size; appear, advance and remove then set Motion going. Its update slides both ends
 * through windup, forward, bounce and backdown, and drives the rope, arrow and shake phases that
 * render reads. What Motion returns goes through apply, which creates the particle effects when a
 * move starts from rest and stops their spawners when it settles.
 */
#include "match3/game/field/decor/DigMarkerObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr double Pi = std::numbers::pi;

double Sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Towards t by at most a.
double Approach(double x, double t, double a) {
    if (std::abs(x - t) < a)
        return t;
    return x + Sign(t - x) * a;
}

double Wrap(double v) {
    // Negative values wrap upwards too: -0.25 gives 0.75. A tiny negative value can round to
    // exactly 1, which the next line turns into 0.
    const double w = v - std::floor(v);
    return w >= 1 ? 0 : w;
}

void DrawInstance(kestrel::Render2D& render, kestrel::DisplayObject& shown) {
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

void DrawAt(kestrel::Render2D& render, kestrel::DisplayObject* shown,
            const kestrel::Matrix2D& matrix) {
    if (!shown)
        return;
    render.pushMatrix(matrix);
    render.render(shown);
    render.popMatrix();
}

}  // namespace

void DigMarkerObject::CasePositions(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    const Side& side, double cellSize, Point& pt1, Point& pt2) {
    const double l = left, t = top, r = right, b = bottom;
    const auto at = [cellSize](double column, double row) {
        return Point{column * cellSize, row * cellSize};
    };
    // pt1 is the left end once the marker is turned back to lie along the bottom, which matches
    // caseAngle_ and the mirrored case in render. For the bottom side with left 0, right 8, bottom
    // 8 and cells of 80 the ends are (-46.4, 680) and (686.4, 680). Sides are compared by address;
    // Make admits just straight ones, so the last branch is the bottom.
    if (&side == &Side::Top) {
        pt1 = at(r + 0.58, t - 0.5);
        pt2 = at(l - 0.58, t - 0.5);
    } else if (&side == &Side::Left) {
        pt1 = at(l - 0.5, t - 0.58);
        pt2 = at(l - 0.5, b + 0.58);
    } else if (&side == &Side::Right) {
        pt1 = at(r + 0.5, b + 0.58);
        pt2 = at(r + 0.5, t - 0.58);
    } else {
        pt1 = at(l - 0.58, b + 0.5);
        pt2 = at(r + 0.58, b + 0.5);
    }
}

void DigMarkerObject::Motion::placeAt(const Point& p1, const Point& p2) {
    pt1 = target1 = p1;
    pt2 = target2 = p2;
}

DigMarkerObject::Motion::Start DigMarkerObject::Motion::startMove(const Point& p1,
                                                                  const Point& p2) {
    if (p1 == target1)
        return Start::Nothing;
    // The direction runs from the old target to the new one, not from where the cases are now,
    // which may be mid-slide or past the target.
    const double dx = (p1.x + p2.x) / 2 - (target1.x + target2.x) / 2;
    const double dy = (p1.y + p2.y) / 2 - (target1.y + target2.y) / 2;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Midpoints that coincide give no direction to slide in, and a move that can never
    // cover its distance would bounce for ever: the cases go to their places at once.
    if (!(length >= StillDistance)) {
        placeAt(p1, p2);
        phase = MovePhaseIdle;
        velocity = 0;
        shakeAmp = 0;
        return Start::Settled;
    }
    Start start = Start::Continue;
    if (phase == MovePhaseIdle) {
        start = Start::MakeEffects;
        phase = MovePhaseWindup;
        time = 0;
        velocity = MoveWindupInitialSpeed;
    } else if (phase == MovePhaseBackdown) {
        // time and velocity are kept: after a move that had its full windup this phase lasts a
        // single update.
        phase = MovePhaseWindup;
    }
    nx = dx / length;
    ny = dy / length;
    target1 = p1;
    target2 = p2;
    return start;
}

DigMarkerObject::Motion::Start DigMarkerObject::Motion::appear() {
    // Needs the cases in place already: it pulls them back against the side's direction by
    // AppearDistance, then slides them to where they stood. The forward phase is set at once, so
    // an appearing marker has no windup.
    const Point final1 = pt1, final2 = pt2;
    pt1.x -= zoneNx * AppearDistance;
    pt1.y -= zoneNy * AppearDistance;
    pt2.x -= zoneNx * AppearDistance;
    pt2.y -= zoneNy * AppearDistance;
    target1 = pt1;
    target2 = pt2;
    const Start start = startMove(final1, final2);
    if (start != Start::Settled) {
        phase = MovePhaseForward;
        velocity = MoveAppearVelocity;
    }
    return start;
}

DigMarkerObject::Motion::Start DigMarkerObject::Motion::remove() {
    // Reckoned from the present places rather than the targets, so a marker removed in mid-slide
    // leaves from where it is seen.
    return startMove(Point{pt1.x + zoneNx * DisappearDistance, pt1.y + zoneNy * DisappearDistance},
                     Point{pt2.x + zoneNx * DisappearDistance, pt2.y + zoneNy * DisappearDistance});
}

bool DigMarkerObject::Motion::update(double dt) {
    bool ended = false;
    if (phase != MovePhaseIdle) {
        const double ddx = (target1.x + target2.x) / 2 - (pt1.x + pt2.x) / 2;
        const double ddy = (target1.y + target2.y) / 2 - (pt1.y + pt2.y) / 2;
        double d = std::sqrt(ddx * ddx + ddy * ddy);
        // d is signed along the direction of travel: with the target at 100, the middle at 103 and
        // n pointing right, d is -3.
        if (ddx * nx + ddy * ny < 0)
            d = -d;
        const auto step = [&]() {
            const double along = velocity * dt;
            pt1.x += nx * along;
            pt1.y += ny * along;
            pt2.x += nx * along;
            pt2.y += ny * along;
            d -= along;
        };
        switch (phase) {
            case MovePhaseWindup:
                velocity += MoveWindupAccel * dt;
                step();
                time += dt;
                if (time >= MoveWindupTime)
                    phase = MovePhaseForward;
                break;
            case MovePhaseForward: {
                // The speed from which braking at MoveAccel still reaches the target at
                // MoveOvershootVel, by v*v = u*u + 2*a*d. Were these 1000 and 100, a distance of
                // 120 would allow sqrt(10000 + 240000) = 500. max keeps a negative d out of the
                // root.
                const double wanted =
                    std::min(MoveMaxVel, std::sqrt(MoveOvershootVel * MoveOvershootVel +
                                                   2 * std::max(0.0, d) * MoveAccel));
                velocity = Approach(velocity, wanted, MoveAccel * dt);
                step();
                if (d <= 0)
                    phase = MovePhaseBounce;
                break;
            }
            case MovePhaseBounce: {
                // Past the target d is negative, so the wanted speed points back; the cases run
                // on, slow, turn and cross the target again before d > 0 ends the phase.
                const double wanted = Sign(d) * std::sqrt(MoveBounceVel * MoveBounceVel +
                                                          2 * std::abs(d) * MoveBounceAccel);
                velocity = Approach(velocity, wanted, MoveBounceAccel * dt);
                step();
                if (d > 0)
                    phase = MovePhaseBackdown;
                break;
            }
            default: {
                const double wanted = Sign(d) * std::sqrt(MoveBackdownVel * MoveBackdownVel +
                                                          2 * std::abs(d) * MoveBackdownAccel);
                velocity = Approach(velocity, wanted, MoveBackdownAccel * dt);
                step();
                // Coming out of a bounce the cases still move away from the target, so being near
                // is not enough: without the velocity test the move could end on entry. They rest
                // where this step left them and are not snapped to the target.
                if (d <= 1 && velocity > 0) {
                    phase = MovePhaseIdle;
                    velocity = 0;
                    ended = true;
                }
                break;
            }
        }
        double s = velocity * VelocityToSpeedMultiplier;
        // The root flattens the swing and keeps the sign: 4 gives 2 and -4 gives -2, so sliding
        // back also runs the phases backwards.
        s = Sign(s) * std::sqrt(std::abs(s));
        ropePhase += dt * RopeSpeed * s;
        arrowPhase += dt * ArrowSpeed * s;
        // Left unwrapped, unlike the other two: drawCase multiplies it by 1.3 inside a cosine, and
        // a wrap at 1 would make the shake jump.
        shakePhase += dt * ShakeSpeed * s;
        shakeAmp = s;
    }
    // Runs at rest too, so the rope and arrows keep drifting between moves.
    ropePhase = Wrap(ropePhase + dt * RopeDefaultSpeed);
    arrowPhase = Wrap(arrowPhase + dt * ArrowDefaultSpeed);
    return ended;
}

DigMarkerObject* DigMarkerObject::Make(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       const Side& side) {
    if (!side.straight)
        throw kestrel::Error("a dig marker needs a straight side, not " + std::string(side.id));
    DigMarkerObject* object = kestrel::FreeList<DigMarkerObject>::Shared().Take();
    object->initializeSimpleObject(SortLayer::DigMarker);
    object->side_ = &side;
    object->left_ = left;
    object->top_ = top;
    object->right_ = right;
    object->bottom_ = bottom;
    Motion& m = object->motion_;
    m = Motion();
    m.zoneNx = side.offsetColumn;
    m.zoneNy = side.offsetRow;
    object->ropeAngle_ = side.offsetRow != 0 ? 0 : Pi / 2;
    object->caseAngle_ = &side == &Side::Top     ? Pi
                         : &side == &Side::Left  ? Pi / 2
                         : &side == &Side::Right ? -Pi / 2
                                                 : 0;
    auto& random = kestrel::platform::Platform::random();
    m.ropePhase = random.uniform();
    m.arrowPhase = random.uniform();
    m.shakePhase = random.uniform();
    return object;
}

int32_t DigMarkerObject::particleEffects() const {
    int32_t n = 0;
    for (const auto& effect : effects_)
        n += effect ? 1 : 0;
    return n;
}

void DigMarkerObject::onAddedToField(GameField& field) {
    SimpleFieldObject::onAddedToField(field);
    Point p1, p2;
    CasePositions(left_, top_, right_, bottom_, *side_, field.constants.CellSize, p1, p2);
    motion_.placeAt(p1, p2);
}

void DigMarkerObject::disposeEffects() {
    for (auto& effect : effects_)
        if (kestrel::DisplayObjectRef gone = std::move(effect))
            if (!gone->disposed())
                gone->dispose();
}

void DigMarkerObject::makeEffects() {
    disposeEffects();
    GameField* owner = field();
    if (!owner)
        return;
    const DigMarkerResources& pictures = owner->resources.dig_marker;
    // Slots 0 and 1 hold sparks, 2 and 3 shine; render gives the even slots to the first case and
    // the odd ones to the second.
    for (int32_t i = 0; i < 4; ++i) {
        const auto& made = i < 2 ? pictures.sparks_effect : pictures.shine_effect;
        if (made)
            effects_[i] = made->createInstance();
    }
}

// Settling stops just the spawners, so live particles can finish; update drops each effect once it
// is dead. Continue and Nothing change nothing.
void DigMarkerObject::apply(Motion::Start start) {
    if (start == Motion::Start::MakeEffects)
        makeEffects();
    else if (start == Motion::Start::Settled)
        for (auto& effect : effects_)
            if (auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(effect.get()))
                particles->killSpawner();
}

void DigMarkerObject::appear() {
    apply(motion_.appear());
    runFX("DigMarkerAppear");
}

void DigMarkerObject::advance(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const double cellSize = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    Point p1, p2;
    CasePositions(left, top, right, bottom, *side_, cellSize, p1, p2);
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    apply(motion_.startMove(p1, p2));
}

void DigMarkerObject::remove() {
    apply(motion_.remove());
    onEngineDropsRef();
    setDeadFX(runFX("DigMarkerRemove"));
}

void DigMarkerObject::update(double dt) {
    SimpleFieldObject::update(dt);
    for (auto& effect : effects_) {
        if (!effect)
            continue;
        effect->update(dt);
        auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(effect.get());
        if (effect->disposed() || (particles && particles->everUpdated() && particles->isDead())) {
            kestrel::DisplayObjectRef gone = std::move(effect);
            if (!gone->disposed())
                gone->dispose();
        }
    }
    if (motion_.update(dt))
        apply(Motion::Start::Settled);
}

void DigMarkerObject::drawCase(kestrel::Render2D& render, GameField& field, const Point& at,
                               double phase, bool mirrored, kestrel::DisplayObject* sparks,
                               kestrel::DisplayObject* shine) {
    const DigMarkerResources& pictures = field.resources.dig_marker;
    const double amp = ShakeOffset * motion_.shakeAmp;
    // Mirroring comes before the turn, so the case flips in its own frame. The phase argument
    // keeps the two cases from shaking in step.
    kestrel::Matrix2D frame;
    if (mirrored)
        frame.scale(-1, 1);
    frame.rotate(caseAngle_);
    frame.translate(at.x + std::sin(2 * Pi * motion_.shakePhase + phase) * amp,
                    at.y + std::cos(2 * Pi * 1.3 * motion_.shakePhase + phase) * amp);
    render.pushMatrix(frame);
    if (sparks)
        DrawInstance(render, *sparks);
    if (pictures.background)
        render.render(pictures.background.get());
    for (int32_t k = 0; k < 2; ++k) {
        // The two arrows act as one flow: the first goes from the middle out by ArrowTravel as its
        // t rises, the second comes in from the other end as its t falls. At phase 0.25 they have
        // t 0.25 and 0.75; when the phase wraps, the second has reached the middle just where the
        // first sets off.
        const double t = k == 0 ? motion_.arrowPhase : 1 - motion_.arrowPhase;
        kestrel::Matrix2D arrow;
        arrow.scale(1,
                    (1 - std::pow(t, ArrowScalePower)) + ArrowScale * std::pow(t, ArrowScalePower));
        arrow.translate(0, (k == 0 ? 1 : -1) * ArrowTravel * std::pow(t, ArrowOffsetPower));
        DrawAt(render, pictures.arrow.get(), arrow);
    }
    if (pictures.foreground)
        render.render(pictures.foreground.get());
    if (shine)
        DrawInstance(render, *shine);
    render.popMatrix();
}

void DigMarkerObject::render(ObjectViewProxy&, GameField* field, kestrel::Render2D& render) {
    if (!field)
        return;
    const bool unclipped = field->isPrimary() && field->content().isClipping();
    int32_t previous = 0;
    if (unclipped) {
        render.set_custom_stencil(true);
        // While the field clips its content, the stencil test is made to pass for the whole
        // marker. The old actions are put back at the end, so a return added in between would
        // leave the device changed.
        previous = render.device().set_stencil_actions(
            kestrel::RenderDevice::COMPARE_ALWAYS, kestrel::RenderDevice::STENCIL_KEEP,
            kestrel::RenderDevice::STENCIL_KEEP, kestrel::RenderDevice::STENCIL_KEEP);
    }
    const DigMarkerResources& pictures = field->resources.dig_marker;
    const Point& p1 = motion_.pt1;
    const Point& p2 = motion_.pt2;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
    kestrel::Matrix2D shadow;
    shadow.scale(2 * d, 1);
    // Shifted before the turn, so on a vertical marker the offset goes sideways.
    shadow.translate(0, 20);
    shadow.rotate(ropeAngle_);
    shadow.translate((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    DrawAt(render, pictures.shadow.get(), shadow);
    // With segments of 40, phase 0.25 and d 100 the pieces sit at 10, 50 and 90. A phase wrapping
    // from 1 to 0 moves them by one whole segment, so the rope shows no jump.
    if (kestrel::DisplayObject* rope = pictures.rope.get())
        for (double s = motion_.ropePhase * RopeSegmentLength; s < d; s += RopeSegmentLength) {
            kestrel::Matrix2D piece;
            piece.rotate(ropeAngle_);
            piece.translate(p1.x + ux * s, p1.y + uy * s);
            DrawAt(render, rope, piece);
        }
    drawCase(render, *field, p1, 0, true, effects_[0].get(), effects_[2].get());
    drawCase(render, *field, p2, 1, false, effects_[1].get(), effects_[3].get());
    if (unclipped) {
        render.device().reset_stencil_actions(previous);
        render.set_custom_stencil(false);
    }
}

void DigMarkerObject::destroy() {
    SimpleFieldObject::destroy();
    disposeEffects();
}

void DigMarkerObject::dispose() {
    if (!kestrel::FreeList<DigMarkerObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    side_ = nullptr;
    kestrel::FreeList<DigMarkerObject>::Shared().Give(this);
}

}  // namespace match3
