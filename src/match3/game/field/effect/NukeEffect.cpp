#include "match3/game/field/effect/NukeEffect.h"

#include <algorithm>
#include <numbers>

#include "data/Value.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/field/effect/NukeResources.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr int Windup = 1;
constexpr int Explosion = 2;
constexpr int End = 4;

kestrel::FreeList<NukeEffect>& Pool() {
    return kestrel::FreeList<NukeEffect>::Shared();
}

}  // namespace

double NukeEffect::PalettePhase(const NukeConfig& config, double start, double t) {
    const double a1 = config.Autoscroll1;
    const double a2 = config.Autoscroll2;
    const double s = config.AutoscrollChangeStart;
    const double e = config.AutoscrollChangeEnd;
    if (t <= s)
        return start + t * a1;
    if (t <= e) {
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
    shape.innerV = std::min(1.0, shape.outer / ring.RingWidth);
    shape.pieces = ring.SplitPoints;
    const double angle = 2 * std::numbers::pi / ring.SplitPoints;
    shape.segments = SegmentsPerPiece(ring.SplitPoints, angle, shape.middle, segmentLength);
    return shape;
}

int32_t NukeRing::SegmentsPerPiece(int32_t pieces, double pieceAngle, double middle,
                                   int32_t segmentLength) {
    const double quotient = pieceAngle * middle / segmentLength;
    double whole = std::isfinite(quotient) ? std::trunc(quotient) : 0;
    whole = std::clamp(whole, 0.0, static_cast<double>(MaxSegments));
    int32_t n = std::max(2, static_cast<int32_t>(whole));
    if (n * pieces < 16)
        n = 31 / pieces;
    if (n % 2 != 0)
        ++n;
    return std::min(n, MaxSegments);
}

double NukeRing::TextureStep(const NukeRingConfig& ring, const Shape& shape) {
    const double angle = 2 * std::numbers::pi / shape.pieces;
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

NukeEffect* NukeEffect::Make(FieldObject& source, const Color& color, const std::string& type) {
    NukeEffect* nuke = Pool().Take();
    nuke->initializeFieldObject();
    nuke->color_ = &color;
    nuke->type_ = type;
    nuke->started_ = 0;
    nuke->placeAtPosition(source.x(), source.y());
    return nuke;
}

void NukeEffect::phase(int bit, const char* id) {
    if (started_ & bit) {
        kestrel::Log.warning(LogSender, "The $(type) nuke's phase $(id) started again",
                             kestrel::Record{{"type", type_}, {"id", std::string(id)}});
        return;
    }
    started_ |= bit;
    runFXWithString(id, type_);
}

void NukeEffect::startWindup() {
    phase(Windup, "NukeWindup");
}

void NukeEffect::startExplosion() {
    phase(Explosion, "NukeExplosion");
}

void NukeEffect::startEnd() {
    phase(End, "NukeEnd");
}

bool NukeEffect::alive() const {
    return started_ != (Windup | Explosion | End) || !fxes().empty();
}

void NukeEffect::dispose() {
    if (!kestrel::FreeList<NukeEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    type_.clear();
    color_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
