#pragma once
// The nuke of an omni-omni, tint-omni or super-colour omni explosion: its windup, its explosion
// (with the rings it spawns) and its end particles, each started once by the presenter, all
// drawn through the palette program, which tints every pixel by its distance from the nuke's
// centre with a scrolling palette. It stays where its source was when made, and on the field
// until all three were started and what they play has ended. Pooled.

#include <cmath>
#include <cstdint>
#include <string>

#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
class DisplayTemplate;
class Render2D;
}  // namespace kestrel

namespace match3 {

class NukeConfig;
class NukeResources;
class NukeRingConfig;
class NukeEffect;

// The shape of one expanding ring at its time t (seconds since its delay ran out), in pixels
// about the nuke's origin. The ring is drawn in "SplitPoints" pieces of `segments` segments
// each; along a piece the texture runs forward to its middle and back, so pieces meet with
// equal u. The outer edge has v 0.
class NukeRing {
public:
    // Segments of a piece never exceed this, however long the arc or short the segment.
    static constexpr int32_t MaxSegments = 256;

    struct Vertex {
        double x, y, u, v;
    };

    struct Shape {
        double outer;      // R = GrowLinear t + GrowQuad t^2
        double inner;      // r = R - RingWidth, at least 0
        double middle;     // (r + R) / 2
        double innerV;     // min(1, R / RingWidth)
        int32_t pieces;    // "SplitPoints"
        int32_t segments;  // per piece
    };

    static Shape ShapeAt(const NukeRingConfig& ring, int32_t segmentLength, double t);
    // At least 2 segments a piece and 16 a ring (31 / pieces, made even), growing with the
    // arc a piece covers at the middle radius, capped at MaxSegments. A quotient that is not
    // finite counts as 0.
    static int32_t SegmentsPerPiece(int32_t pieces, double pieceAngle, double middle,
                                    int32_t segmentLength);
    // The 2 (segments + 1) vertices of piece k (inner, outer pairs) of a ring turned by
    // `rotation` radians.
    template <class Sink>
    static void PieceVertices(const NukeRingConfig& ring, const Shape& shape, double rotation,
                              int32_t k, Sink&& sink);
    // The texture step along a piece.
    static double TextureStep(const NukeRingConfig& ring, const Shape& shape);
    static void PieceAngles(const Shape& shape, double rotation, int32_t k, double& start,
                            double& end);

    // Turned by a random angle; waits its "Delay" before it grows.
    NukeRing(const NukeRingConfig& config, int32_t segmentLength);
    void update(double dt);
    // Waiting, or younger than "DissapearDelay" + "DissapearTime".
    bool alive() const;
    // Nothing while waiting or once ended.
    void render(kestrel::Render2D& render) const;

    const NukeRingConfig& config() const { return *config_; }
    double rotationOffset() const { return rotationOffset_; }
    double delayTime() const { return delayTime_; }
    double time() const { return time_; }

private:
    const NukeRingConfig* config_;
    int32_t segmentLength_;
    double rotationOffset_;
    double delayTime_;
    double time_ = 0;
};

class NukeEffect final : public SimpleFieldObject {
public:
    static constexpr const char* Nuke = "nuke";
    static constexpr const char* Meganuke = "meganuke";
    static constexpr const char* Supernuke = "supernuke";
    static constexpr int32_t Layer = 600;

    // At the source's current position; a type other than the three raises
    // "unknown nuke type '<type>'".
    static NukeEffect* Make(FieldObject& source, const Color& color, const std::string& type);

    // The palette phase at effect time t from the start phase: the integral of a scroll
    // speed that is "Autoscroll1" up to "AutoscrollChangeStart", moves linearly to
    // "Autoscroll2" by "AutoscrollChangeEnd" and stays there; continuous, also when the two
    // times are equal.
    static double PalettePhase(const NukeConfig& config, double start, double t);

    // A phase started a second time is refused with a warning.
    void startWindup();
    void startExplosion();
    void startEnd();

    // Picks the resources of its type and a random start phase in ["ScrollMin", "ScrollMax").
    void onAddedToField(GameField& field) override;
    // The palette phase, the particles, then the rings; the base update does not run.
    void update(double dt) override;
    void prerender() override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    void destroy() override;

    bool alive() const override;
    const Color* getColor() const override { return color_; }
    const std::string& type() const { return type_; }
    double x() override { return originX_; }
    double y() override { return originY_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    double time() const { return time_; }
    double colorPhaseStart() const { return colorPhaseStart_; }
    double colorPhase() const { return colorPhase_; }
    int32_t allowDecay() const { return allowDecay_; }
    bool ringsAlive() const { return ringsAlive_; }
    const std::vector<NukeRing>& rings() const { return rings_; }
    // None until added to a field whose resources hold the type's set.
    const NukeResources* resources() const { return resources_; }
    kestrel::ParticleEffectObject* windupEffect() const { return windup_.get(); }
    kestrel::ParticleEffectObject* explosionEffect() const { return explosion_.get(); }
    kestrel::ParticleEffectObject* endEffect() const { return end_.get(); }
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::NukeEffect"; }

private:
    friend class kestrel::FreeList<NukeEffect>;
    NukeEffect() = default;
    ~NukeEffect() override = default;

    using Particles = kestrel::DisplayRef<kestrel::ParticleEffectObject>;

    // False when the phase had started before (warned).
    bool phase(int bit, const char* name, const kestrel::DisplayTemplate* made,
               Particles& instance);
    void release();

    const Color* color_ = nullptr;
    std::string type_;
    int started_ = 0;
    int32_t allowDecay_ = 0;
    double originX_ = 0, originY_ = 0;
    double time_ = 0;
    double colorPhaseStart_ = 0, colorPhase_ = 0;
    const NukeResources* resources_ = nullptr;
    Particles windup_, explosion_, end_;
    std::vector<NukeRing> rings_;
    bool ringsAlive_ = false;
};

template <class Sink>
void NukeRing::PieceVertices(const NukeRingConfig& ring, const Shape& shape, double rotation,
                             int32_t k, Sink&& sink) {
    double start = 0;
    double end = 0;
    PieceAngles(shape, rotation, k, start, end);
    const double step = TextureStep(ring, shape);
    const int32_t n = shape.segments;
    for (int32_t j = 0; j <= n; ++j) {
        const double a = j == 0 ? start : (j == n ? end : start + (end - start) * j / n);
        const double u = step * (j <= n / 2 ? j : n - j);
        const double c = std::cos(a);
        const double s = std::sin(a);
        sink(Vertex{shape.inner * c, shape.inner * s, u, shape.innerV});
        sink(Vertex{shape.outer * c, shape.outer * s, u, 0});
    }
}

}  // namespace match3
