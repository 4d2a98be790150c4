#include "match3/game/field/effect/SingularityEffect.h"

#include <algorithm>
#include <cmath>

#include "error/Error.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The eased share of the way from start to target at path parameter t.
double Ease(double t) {
    return t * t * (3 - 2 * t);
}

template <class T>
void RequireLive(T* effect) {
    if (!kestrel::FreeList<T>::isLive(effect))
        throw kestrel::Error("double free");
}

}  // namespace

double OmniLink::VertexAlpha(int32_t type, int32_t i, int32_t n) {
    if (type == OmniEffectResources::Alternate) {
        if (i < 4)
            return i / 3.0;
        if (i >= n - 4)
            return std::max(0, n - 1 - i) / 3.0;
        return 1;
    }
    if (i < 4)
        return std::max(0, i - 1) / 3.0;
    return 1;
}

double OmniLink::PathLength(double sx, double sy, double tx, double ty, double t, int32_t n) {
    const double dx = tx - sx;
    const double dy = ty - sy;
    double length = 0;
    double previous = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double e = Ease(t * i / n);
        const double step = e - previous;
        length += std::sqrt(dx * step * dx * step + dy * step * dy * step);
        previous = e;
    }
    return length;
}

OmniLink::Range OmniLink::VisibleRange(const OmniConfig& config, double time, double sx, double sy,
                                       double tx, double ty) {
    const int32_t n = config.Segments;
    const double whole = PathLength(sx, sy, tx, ty, 1, n);
    if (time < config.Appear)
        return {0, time / config.Appear, -whole * time * config.MaskAutoscroll};
    if (time > 1 - config.Disappear) {
        const double t0 = 1 - (1 - time) / config.Disappear;
        const double scroll =
            -whole * (time * config.MaskAutoscroll +
                      (1 - config.Appear - config.Disappear) * config.StayScroll) +
            PathLength(sx, sy, tx, ty, t0, n);
        return {t0, 1, scroll};
    }
    return {0, 1,
            -whole * (time * config.MaskAutoscroll + (time - config.Appear) * config.StayScroll)};
}

int32_t OmniLink::BeamVertices(const OmniConfig& config, double time, double sx, double sy,
                               double tx, double ty, Vertex* out) {
    const double dx = tx - sx;
    const double dy = ty - sy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (time >= 1 || !(distance >= MinPathLength))
        return 0;
    const int32_t n = config.Segments;
    const Range range = VisibleRange(config, time, sx, sy, tx, ty);
    const double nx = dy / distance;
    const double ny = -dx / distance;
    double scroll = range.scroll;
    double previousX = 0;
    double previousY = 0;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = range.t0 + (range.t1 - range.t0) * i / n;
        const double e = Ease(t);
        const double px = sx + dx * e;
        const double py = sy + dy * e;
        if (i > 0)
            scroll += std::hypot(px - previousX, py - previousY);
        previousX = px;
        previousY = py;
        const double widen =
            t <= 1 ? 1 + std::pow(1 - t, config.ExtensionExp) * config.ExtensionMul : 1;
        const double half = config.Width * widen;
        const double u = scroll / config.TextureLength;
        const double alpha = VertexAlpha(config.Type, i, n);
        out[2 * i] = {px + nx * half, py + ny * half, u, 0, alpha};
        out[2 * i + 1] = {px - nx * half, py - ny * half, u, 1, alpha};
    }
    return 2 * (n + 1);
}

double TintLink::Bend(const TintConfig& config, double distance) {
    const double term = std::pow(config.CurveMul * distance, config.CurveExp);
    return config.CurveConst + (std::isfinite(term) ? term : 0);
}

void TintLink::ArcPoint(const TintConfig& config, double ox, double oy, double tx, double ty,
                        double f, double& x, double& y) {
    const double distance = std::hypot(ox - tx, oy - ty);
    const double cx = (ox + tx) / 2;
    const double cy = (oy + ty) / 2 + Bend(config, distance);
    const double g = 1 - f;
    x = g * g * ox + 2 * g * f * cx + f * f * tx;
    y = g * g * oy + 2 * g * f * cy + f * f * ty;
}

void SingularityEffect::initializeSingularityEffect(FieldObject& source, const Color* color) {
    initializeFieldObject();
    color_ = color;
    finished_ = false;
    ownerEnded_ = false;
    placeAtPosition(source.x(), source.y());
}

void SingularityEffect::startEffect() {
    runFX(std::string(kind()) + "EffectStart");
}

void SingularityEffect::startLink(FieldObject& chipObject) {
    runFXWithObject(std::string(kind()) + "EffectLink", chipObject);
}

void SingularityEffect::finishEffect() {
    if (finished_)
        return;
    finished_ = true;
    runFX(std::string(kind()) + "EffectFinish");
}

bool SingularityEffect::alive() const {
    return !(finished_ || ownerEnded_) || !fxes().empty();
}

OmniEffect* OmniEffect::Make(FieldObject& source, const SingularityTrigger&, const Color* color) {
    OmniEffect* effect = kestrel::FreeList<OmniEffect>::Shared().Take();
    effect->initializeSingularityEffect(source, color);
    return effect;
}

void OmniEffect::dispose() {
    RequireLive(this);
    FieldObject::dispose();
    kestrel::FreeList<OmniEffect>::Shared().Give(this);
}

TintEffect* TintEffect::Make(FieldObject& source, const SingularityTrigger&, const Color* color) {
    TintEffect* effect = kestrel::FreeList<TintEffect>::Shared().Take();
    effect->initializeSingularityEffect(source, color);
    return effect;
}

void TintEffect::dispose() {
    RequireLive(this);
    FieldObject::dispose();
    kestrel::FreeList<TintEffect>::Shared().Give(this);
}

}  // namespace match3
