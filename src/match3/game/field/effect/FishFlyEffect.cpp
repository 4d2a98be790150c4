/*
 * Flies a copy of a chip's picture in two overlapping stages, a spline-driven jump and a Bezier
 * dive. Make takes an object from the pool, rolls the jump's splines and hands the jump's end
 * point and heading to ChoosePath, which picks the target and the curve before the first frame.
 * Each update samples the jump, then from BlendStart on mixes in the dive by a growing weight,
 * leaving position, scale and heading for render. The dive's progress t_ decides whether the
 * flight is alive: at 1 update does nothing more. Dispose returns the object to the pool, so Make
 * has to reset what the last flight left.
 */
#include "match3/game/field/effect/FishFlyEffect.h"

#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "fx/easing/Bezier.h"
#include "fx/easing/Spline.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "math/MathExt.h"
#include "math/Transform2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr double Pi = std::numbers::pi;

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

kestrel::FreeList<FishFlyEffect>& Pool() {
    return kestrel::FreeList<FishFlyEffect>::Shared();
}

// Shared by every flight, used only within one call.
kestrel::Transform2D& Scratch() {
    static kestrel::Transform2D transform;
    return transform;
}

std::shared_ptr<kestrel::Spline> Curve(double v0, double s0, double v1, double s1) {
    return kestrel::SplineSolver::Solve({{0, v0, s0}, {1, v1, s1}});
}

}  // namespace

// The class doubles as a rank in ChoosePath, where the higher number wins, so the middle band (3)
// beats scores above 0.75 (2). Both bounds belong to the middle band: exactly 0.25 and exactly
// 0.75 give 3.
int32_t FishFlyEffect::ClassOf(double score) {
    if (score < 0)
        return 0;
    if (score < 0.25)
        return 1;
    if (score > 0.75)
        return 2;
    return 3;
}

FishFlyEffect::Path FishFlyEffect::ChoosePath(double px, double py, double heading,
                                              const std::vector<Target>& targets) {
    if (targets.empty())
        throw kestrel::Error("a fish flight needs a target point");
    Path best{};
    // Starts below the lowest class, so the first candidate is taken even with class 0 and best is
    // filled whenever there is a target.
    int32_t bestClass = -1;
    int32_t ties = 0;
    for (const bool mirror : {false, true}) {
        const double dx = mirror ? -std::cos(heading) : std::cos(heading);
        const double dy = std::sin(heading);
        // The arrival direction and the control distances carry over from target to target.
        double nx = 0;
        double ny = 1;
        double d1 = 400;
        double d2 = 400;
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target& target = targets[i];
            const double ex = px - target.x;
            const double ey = py - target.y;
            // The point at distance l along the launch is as far from the target as from the start
            // when l = s / k. Launching from (0, 0) along (1, 0) to (100, 100): k = 200, s =
            // 20000, l = 100, so that point is (100, 0).
            const double k = -2 * (ex * dx + ey * dy);
            const double s = ex * ex + ey * ey;
            // A k near zero means the target lies square to the launch or on the start, where the
            // division would blow up; a negative quotient means it lies behind. Both arrive
            // against the launch direction and reuse the control distances of the target before,
            // or 400 at first.
            if (std::abs(k) <= 0.001 || s / k < 0) {
                nx = -dx;
                ny = -dy;
            } else {
                const double l = s / k;
                const double qx = px + l * dx;
                const double qy = py + l * dy;
                const double q = std::hypot(target.x - qx, target.y - qy);
                // A target on the launch ray itself keeps the arrival direction it had.
                if (q > 0) {
                    nx = (target.x - qx) / q;
                    ny = (target.y - qy) / q;
                }
                // Half the distance, at most 400, keeps both control points short of the meeting
                // point. In the example above q = 100, so they are (50, 0) and (100, 50), and the
                // curve arrives along (0, 1).
                d1 = d2 = std::min(q / 2, 400.0);
            }
            Path path{px,
                      py,
                      px + d1 * dx,
                      py + d1 * dy,
                      target.x - d2 * nx,
                      target.y - d2 * ny,
                      target.x,
                      target.y,
                      i,
                      mirror,
                      0};
            const double tx = target.x - px;
            const double ty = target.y - py;
            const double squared = tx * tx + ty * ty;
            // A target on the start point scores 0: it lies nowhere along the launch.
            const double score = squared > 0 ? (tx * dx + ty * dy) / squared : 0;
            path.score = ClassOf(score);
            if (path.score > bestClass) {
                best = path;
                bestClass = path.score;
                ties = 1;
            } else if (path.score == bestClass) {
                if (Uniform() * ties < 1)
                    best = path;
                ++ties;
            }
        }
    }
    return best;
}

// Empty targets are refused before the pool is touched, so that error leaves no object taken.
FishFlyEffect* FishFlyEffect::Make(GameField& field, FieldObject& source,
                                   const std::vector<Target>& targets) {
    if (targets.empty())
        throw kestrel::Error("a fish flight needs a target point");
    FishFlyEffect* fish = Pool().Take();
    fish->initializeSimpleObject(Layer);
    fish->releaseView();
    if (ObjectView* picture = source.primaryView()) {
        try {
            fish->view_ =
                kestrel::DisplayObject::Make<FieldObjectViewWrapper>(&field, picture->clone());
        } catch (const std::exception&) {
            // A picture that cannot be copied flies as nothing.
            fish->view_.reset();
        }
    }
    const double a = Uniform() * 2 - 1;
    const double b = Uniform();
    const double c = Uniform() * 2 - 1;
    fish->baseX_ = source.x();
    fish->baseY_ = source.y();
    // The four curves run over phase 0 to 1 and hold offsets, not positions: x and y are added to
    // the base point and scale to 1. With draws from 0 to 1 the jump ends up to 210 pixels to
    // either side and 126 to 238 pixels up, at scale 1.35.
    fish->xSpline_ = Curve(0, 406 * a, 210 * a, 0);
    fish->ySpline_ = Curve(0, -189 * 1.4, (-90 - 80 * b) * 1.4, 0);
    fish->angleSpline_ = Curve(-Pi / 4, 13 * Pi / 18, kestrel::MathExt::DegToRad(-25 + 25 * c), 0);
    fish->scaleSpline_ = Curve(0, 3.1623030506201815, 0.35, -2.8370264834059675);
    fish->flyUpTime_ = 0.45 + Uniform() * (0.8 - 0.45);
    fish->splashed_ = false;
    fish->phase1_ = 0;
    fish->t_ = 0;
    fish->rotation_ = -Pi / 4;
    // The stored trajectory heading and previous point are not cleared; these two flags keep a
    // reused object from reading them.
    fish->hasTrajRotation_ = false;
    fish->hasPrev_ = false;
    fish->scale_ = 1;
    fish->x_ = fish->baseX_;
    fish->y_ = fish->baseY_;
    // Needs the base point and the splines set above, since the jump's end is sampled from them.
    fish->path_ =
        ChoosePath(fish->flyUpEndX(), fish->flyUpEndY(), fish->flyUpEndHeading(), targets);
    const Target& chosen = targets[fish->path_.target];
    fish->splashRow_ = chosen.sideRow;
    fish->splashColumn_ = chosen.sideColumn;
    fish->mirror_ = fish->path_.mirror;
    const Path& p = fish->path_;
    fish->segment_ = kestrel::BezierSegment::Make(p.x0, p.y0, p.x1, p.y1, p.x2, p.y2, p.x3, p.y3);
    fish->length_ = fish->segment_->get_length();
    // A dive of no length (or none that can be measured) has nowhere to go.
    if (!(fish->length_ > 0))
        fish->t_ = 1;
    return fish;
}

double FishFlyEffect::flyUpEndX() const {
    return baseX_ + xSpline_->getSample(1);
}

double FishFlyEffect::flyUpEndY() const {
    return baseY_ + ySpline_->getSample(1);
}

double FishFlyEffect::flyUpEndHeading() const {
    return angleSpline_->getSample(1);
}

void FishFlyEffect::update(double dt) {
    // Also covers a dive without length, for which Make set t_ to 1, so the divisions by length_
    // below never see zero.
    if (t_ >= 1)
        return;
    phase1_ = std::min(1.0, phase1_ + dt / flyUpTime_);
    x_ = baseX_ + xSpline_->getSample(phase1_);
    y_ = baseY_ + ySpline_->getSample(phase1_);
    scale_ = 1 + scaleSpline_->getSample(phase1_);
    rotation_ = angleSpline_->getSample(phase1_);
    // Up to here the jump alone moves the picture. With a fly-up of 0.5 s the dive starts to run
    // after 0.4 s, while the jump plays its last 0.1 s.
    if (phase1_ < BlendStart)
        return;
    // Reflects the heading left to right, for example -25 degrees to -155. It is repeated on each
    // update because the spline sample above overwrites rotation_.
    if (mirror_)
        rotation_ = std::atan2(std::sin(rotation_), -std::cos(rotation_));
    // The value of t_ at which the splash and the shrinking start. A 500 pixel dive gives 0.9 and
    // lasts a third of a second; one shorter than 50 pixels gives a negative value, so it splashes
    // on its first step.
    const double e = 1 - SplashBeforeEnd / length_;
    t_ += dt / (length_ / DiveSpeed);
    if (t_ >= e) {
        if (!splashed_) {
            // Set before the effect is looked up, so a flight without a field or without the
            // resource does not try again.
            splashed_ = true;
            if (GameField* owner = field(); owner && owner->resources.bubbleBurstHitEffect) {
                EffectObject* splash =
                    owner->createEffect(owner->resources.bubbleBurstHitEffect, Layer);
                splash->placeAt(path_.x3, path_.y3);
                // The quarter turn makes a side facing up, (-1, 0), come out as angle 0 and one
                // facing right, (0, 1), as pi / 2.
                splash->setRotation(std::atan2(splashRow_, splashColumn_) + Pi / 2);
            }
        }
        // Does not build up over frames, as scale_ is sampled afresh above. With a start at 0.9,
        // t_ = 0.95 halves the scale.
        scale_ *= (1 - t_) / (1 - e);
    }
    // Squaring makes the dive start slowly and gain speed: half of its time maps to 0.25.
    const double u = segment_->adjust(t_ * t_);
    const double px = segment_->x(u);
    const double py = segment_->y(u);
    // The dive's share of the drawn position: 0 at phase 0.8, 0.5 at 0.9 and 1 once the jump is
    // over.
    const double w = (phase1_ - BlendStart) / (1 - BlendStart);
    x_ = x_ * (1 - w) + px * w;
    y_ = y_ * (1 - w) + py * w;
    // The heading comes from two successive dive points, so the first dive step has none, and a
    // step too small to give a direction keeps the last one.
    if (hasPrev_ && std::hypot(px - prevX_, py - prevY_) > 0.000001) {
        trajRotation_ = std::atan2(py - prevY_, px - prevX_);
        hasTrajRotation_ = true;
    }
    if (hasTrajRotation_)
        rotation_ += kestrel::MathExt::DeltaAngle(rotation_, trajRotation_) * w;
    prevX_ = px;
    prevY_ = py;
    hasPrev_ = true;
}

void FishFlyEffect::prerender() {
    if (ObjectViewProxy* proxy = view()) {
        proxy->matrix().makeIdentity();
        proxy->setAlpha(1);
    }
}

void FishFlyEffect::render(ObjectViewProxy&, GameField*, kestrel::Render2D& render) {
    if (!view_)
        return;
    kestrel::Transform2D& transform = Scratch();
    transform.setPosition(x_, y_);
    // The unrotated picture counts as heading -pi / 4, the heading the jump starts with, so that
    // heading is drawn at angle 0.
    double angle = rotation_ + Pi / 4;
    double flip = 1;
    // Heading left, the fish is drawn flipped rather than upside down.
    if (std::cos(rotation_) < 0) {
        flip = -1;
        // The vertical flip turns the picture's own heading from -pi / 4 to pi / 4, which takes a
        // quarter turn less to reach the same direction.
        angle -= Pi / 2;
    }
    transform.setRotation(angle);
    transform.setScaleX(scale_);
    transform.setScaleY(scale_ * flip);
    render.pushMatrix(transform.matrix());
    render.prerender(view_.get());
    render.render(view_.get());
    render.popMatrix();
}

void FishFlyEffect::releaseView() {
    if (view_)
        view_->dispose();
    view_.reset();
}

void FishFlyEffect::destroy() {
    releaseView();
    SimpleFieldObject::destroy();
}

// The object goes back to the pool last, since the next Make may take it from then on.
void FishFlyEffect::dispose() {
    if (!kestrel::FreeList<FishFlyEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    segment_.reset();
    xSpline_.reset();
    ySpline_.reset();
    angleSpline_.reset();
    scaleSpline_.reset();
    Pool().Give(this);
}

}  // namespace match3
