#pragma once
// The effect of one omni or tint singularity on the board: started when the singularity
// spawns, linked to each chip it acts on, finished at its end action. It takes its source's
// place when made and ends on its own once it was finished, or once its holder ended, and
// what it plays has ended.
//
// Stand-in: its phases run named effects on its own transforms ("<Kind>EffectStart",
// "<Kind>EffectLink" with the linked chip's object, "<Kind>EffectFinish"); the loop and end
// particles and the links of the effect resources are not drawn yet. The shapes the links
// will draw by are built (OmniLink's beam, TintLink's arc).
// Issue 70 builds the rest.

#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class OmniConfig;
class SingularityTrigger;
class TintConfig;

// The beam of one omni link from its start S (the effect's origin plus the link's offset) to
// its target T: a straight path travelled with eased speed, P(t) = S + (T - S)(3t^2 - 2t^3),
// widest at its start, growing during "Appear", staying, and retracting into the target
// during the last "Disappear" of the link's normalised time.
class OmniLink {
public:
    // Paths shorter than this have no direction to draw across: no beam is drawn.
    static constexpr double MinPathLength = 0.001;

    struct Vertex {
        double x, y, u, v, alpha;
    };

    // The part of the path shown at normalised time `time` and the scroll (pixels) the mask
    // starts with, for a path of length `length` (the sum of its `Segments` chords).
    struct Range {
        double t0, t1, scroll;
    };

    // The alpha of vertex pair i of n segments: the normal beam (type 1) fades in over its
    // first pairs, the alternate beam (type 2) at both ends, its start taking precedence.
    static double VertexAlpha(int32_t type, int32_t i, int32_t n);
    // The chord sum of the path's parameter range [0, t] in n steps.
    static double PathLength(double sx, double sy, double tx, double ty, double t, int32_t n);
    static Range VisibleRange(const OmniConfig& config, double time, double sx, double sy,
                              double tx, double ty);
    // Writes the 2 ("Segments" + 1) vertices of the beam at normalised time `time` to `out`
    // (edge 1 with v 0, edge 2 with v 1, pair by pair); nothing from time 1 on or while the
    // path is too short. Answers the number of vertices written.
    static int32_t BeamVertices(const OmniConfig& config, double time, double sx, double sy,
                                double tx, double ty, Vertex* out);
};

// The drop of one tint link: a quadratic arc from its fixed start O to the target T, bent
// vertically by "CurveConst" + ("CurveMul" D)^"CurveExp" at the midpoint (D = |O - T|).
class TintLink {
public:
    // The bend in pixels; a distance term that is not finite counts as 0.
    static double Bend(const TintConfig& config, double distance);
    // The drop's position at flight progress f.
    static void ArcPoint(const TintConfig& config, double ox, double oy, double tx, double ty,
                         double f, double& x, double& y);
};

class SingularityEffect : public FieldObject {
public:
    void startEffect();
    void startLink(FieldObject& chipObject);
    // The loop stops and the end plays; a second finish does nothing.
    void finishEffect();
    // The holder of the effect ended (the singularity decayed).
    void onOwnerEnded() { ownerEnded_ = true; }

    bool alive() const override;
    const Color* getColor() const override { return color_; }
    bool finished() const { return finished_; }
    bool ownerEnded() const { return ownerEnded_; }

protected:
    SingularityEffect() = default;
    ~SingularityEffect() override = default;

    void initializeSingularityEffect(FieldObject& source, const Color* color);
    // "Omni" or "Tint": the stem of the phases' effect ids.
    virtual const char* kind() const = 0;

private:
    const Color* color_ = nullptr;
    bool finished_ = false;
    bool ownerEnded_ = false;
};

// The omni's and the alternate omni's singularity. Pooled.
class OmniEffect final : public SingularityEffect {
public:
    static OmniEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);
    void dispose() override;
    std::string className() const override { return "match3::OmniEffect"; }

protected:
    friend class kestrel::FreeList<OmniEffect>;
    OmniEffect() = default;
    ~OmniEffect() override = default;

    const char* kind() const override { return "Omni"; }
};

// The tint's singularity. Pooled.
class TintEffect final : public SingularityEffect {
public:
    static TintEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);
    void dispose() override;
    std::string className() const override { return "match3::TintEffect"; }

protected:
    friend class kestrel::FreeList<TintEffect>;
    TintEffect() = default;
    ~TintEffect() override = default;

    const char* kind() const override { return "Tint"; }
};

}  // namespace match3
