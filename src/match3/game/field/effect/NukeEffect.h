#pragma once
// The nuke of an omni-omni, tint-omni or super-colour omni explosion: its windup, its explosion
// (with the rings it spawns) and its end, each started once by the presenter. It takes its
// source's place when made and stays on the field until all three were started and what they
// play has ended. Pooled.
//
// Stand-in: each phase runs a named effect on the nuke's own transforms ("NukeWindup",
// "NukeExplosion", "NukeEnd", with the type as text); the particles, rings and shader of the
// nuke resources (sort layer 600) are not drawn yet. The palette phase and the ring shape
// they will draw by are built (PalettePhase, NukeRing).
// Issue 70 builds the rest.

#include <cmath>
#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class NukeConfig;
class NukeRingConfig;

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
};

class NukeEffect final : public FieldObject {
public:
    static constexpr const char* Nuke = "nuke";
    static constexpr const char* Meganuke = "meganuke";
    static constexpr const char* Supernuke = "supernuke";
    static constexpr int32_t Layer = 600;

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

    bool alive() const override;
    const Color* getColor() const override { return color_; }
    const std::string& type() const { return type_; }
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::NukeEffect"; }

private:
    friend class kestrel::FreeList<NukeEffect>;
    NukeEffect() = default;
    ~NukeEffect() override = default;

    void phase(int bit, const char* id);

    const Color* color_ = nullptr;
    std::string type_;
    int started_ = 0;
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
