#pragma once
// The effect of one omni or tint singularity on the board: three particle phases at its bonus
// (start, loop after a delay, end) and one link per captured chip, an omni beam with its burst
// or a tint drop with its hit. It follows its source until the source is disposed, and ends
// once its end phase has run out and its holder ended (the singularity decayed).
//
// Two ends that would otherwise never come: an end template that yields no particles counts
// as an end phase that has run out, and a holder that ends before the effect was finished
// finishes it.

#include <cstdint>
#include <string>
#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
class DisplayTemplate;
class Render2D;
}  // namespace kestrel

namespace match3 {

class OmniConfig;
class OmniEffect;
class OmniEffectResources;
class SingularityEffectResources;
class SingularityTrigger;
class TintConfig;
class TintEffect;
class TintEffectResources;

using ParticlesRef = kestrel::DisplayRef<kestrel::ParticleEffectObject>;

// The beam of one omni link from its start S (the effect's origin plus the link's offset) to
// its target T: a straight path travelled with eased speed, P(t) = S + (T - S)(3t^2 - 2t^3),
// widest at its start, growing during "Appear", staying, and retracting into the target
// during the last "Disappear" of the link's normalised time. Its burst on the target appears
// at "TargetEffectAppear", stops emitting AlphaHideTime later and fades from
// "TargetEffectDisappear". The link ends at time 1 once its burst is gone. Pooled.
class OmniLink final : public IFieldObjectListener {
public:
    // Paths shorter than this have no direction to draw across: no beam is drawn.
    static constexpr double MinPathLength = 0.001;
    static constexpr double AlphaHideTime = 0.4;
    static constexpr double SwapMinTime = 0.05;
    static constexpr double SwapMaxTime = 0.1;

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
    // The length of the path's parameter range [0, t].
    static double PathLength(double sx, double sy, double tx, double ty, double t);
    static Range VisibleRange(const OmniConfig& config, double time, double sx, double sy,
                              double tx, double ty);
    // Writes the 2 ("Segments" + 1) vertices of the beam at normalised time `time` to `out`
    // (edge 1 with v 0, edge 2 with v 1, pair by pair); nothing from time 1 on or while the
    // path is too short. Answers the number of vertices written.
    static int32_t BeamVertices(const OmniConfig& config, double time, double sx, double sy,
                                double tx, double ty, Vertex* out);

    static OmniLink* Make(const OmniConfig& config);
    // From the origin towards the target's drawn position, the start turned by up to 9
    // degrees and (for the normal kind) pushed out by 0.8 to 1 of 0.48 cells.
    void start(GameField& field, double originX, double originY, FieldObject& target);
    void update(const OmniEffectResources& resources, double dt);
    bool alive() const { return alive_; }
    // The path towards the target's current position, while the target is known.
    void prerender();
    void render(kestrel::Render2D& render, const OmniEffectResources& resources);
    void render_effects(GameField* field, kestrel::Render2D& render,
                        const OmniEffectResources& resources);
    void setOrigin(double x, double y) {
        originX_ = x;
        originY_ = y;
    }
    // Releases the burst and stops listening. A second dispose raises "double free".
    void dispose();

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    double time() const { return time_; }
    int32_t texture() const { return texture_; }
    FieldObject* target() const { return target_; }
    double startX() const { return originX_ + offsetX_; }
    double startY() const { return originY_ + offsetY_; }
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    bool hasPath() const { return hasPath_; }
    const OmniConfig& config() const { return *config_; }
    kestrel::ParticleEffectObject* burst() const { return burst_.get(); }
    double burstAlpha() const { return burstAlpha_; }

private:
    friend class kestrel::FreeList<OmniLink>;
    OmniLink() = default;
    ~OmniLink() override = default;

    void forgetTarget();
    double swapInterval() const;

    const OmniConfig* config_ = nullptr;
    FieldObject* target_ = nullptr;
    double originX_ = 0, originY_ = 0;
    double offsetX_ = 0, offsetY_ = 0;
    double targetX_ = 0, targetY_ = 0;
    // The start and target of the last path computed.
    double pathSX_ = 0, pathSY_ = 0, pathTX_ = 0, pathTY_ = 0;
    bool hasPath_ = false;
    double time_ = 0;
    bool alive_ = false;
    ParticlesRef burst_;
    bool burstSpawned_ = false;
    double burstAlpha_ = 1;
    int32_t texture_ = 0;
    double nextSwap_ = 0;
};

// The drop of one tint link: a quadratic arc from its fixed start O to the target T, bent
// vertically by "CurveConst" + ("CurveMul" D)^"CurveExp" at the midpoint (D = |O - T|). The
// hit comes "HitTime" after the start, whatever the flight: a burst painted in the effect's
// colour and "TintHit" on the target. Pooled.
class TintLink final : public IFieldObjectListener {
public:
    // The bend in pixels; a distance term that is not finite counts as 0.
    static double Bend(const TintConfig& config, double distance);
    // The drop's position at flight progress f.
    static void ArcPoint(const TintConfig& config, double ox, double oy, double tx, double ty,
                         double f, double& x, double& y);

    static TintLink* Make(TintEffect& owner, const TintEffectResources& resources);
    // A drop template that yields no particles flies nothing: the link still hits.
    void start(double originX, double originY, FieldObject& target);
    void update(double dt);
    void prerender();
    bool alive() const;
    void renderNormal(kestrel::Render2D& render, GameField* field);
    // A second dispose raises "double free".
    void dispose();

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    double flyTime() const { return flyTime_; }
    bool flyingAlive() const { return flyingAlive_; }
    bool wasHit() const { return wasHit_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    double dropX() const { return dropX_; }
    double dropY() const { return dropY_; }
    FieldObject* target() const { return target_; }
    kestrel::ParticleEffectObject* flying() const { return flying_.get(); }
    kestrel::ParticleEffectObject* hit() const { return hit_.get(); }

private:
    friend class kestrel::FreeList<TintLink>;
    TintLink() = default;
    ~TintLink() override = default;

    void readTarget();

    TintEffect* owner_ = nullptr;
    const TintEffectResources* resources_ = nullptr;
    FieldObject* target_ = nullptr;
    double originX_ = 0, originY_ = 0;
    double targetX_ = 0, targetY_ = 0;
    double dropX_ = 0, dropY_ = 0;
    double flyTime_ = 0;
    bool flyingAlive_ = false;
    ParticlesRef flying_;
    double hitTime_ = 0;
    bool wasHit_ = false;
    ParticlesRef hit_;
};

class SingularityEffect : public SimpleFieldObject, public IFieldObjectListener {
public:
    // Type 2's origin starts this far above its source, until the first update.
    static constexpr double AltLift = 48.7;

    void startEffect();
    // Nothing in the base.
    virtual void startLink(FieldObject& chipObject);
    // The loop stops and the end plays; a second finish does nothing.
    void finishEffect();
    // The holder of the effect ended (the singularity decayed); an effect not yet finished
    // finishes now, so that it can end.
    void onOwnerEnded();

    void onAddedToField(GameField& field) override;
    void update(double dt) override;
    void prerender() override;
    bool alive() const override;
    double x() override { return originX_; }
    double y() override { return originY_; }
    const Color* getColor() const override { return color_; }
    bool finished() const { return finished_; }
    bool ownerEnded() const { return ownerEnded_; }
    bool effectEnded() const { return effectEnded_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    int32_t singularityType() const { return type_; }
    FieldObject* source() const { return source_; }
    kestrel::ParticleEffectObject* effectStart() const { return effectStart_.get(); }
    kestrel::ParticleEffectObject* effectLoop() const { return effectLoop_.get(); }
    kestrel::ParticleEffectObject* effectEnd() const { return effectEnd_.get(); }
    // None until the effect is on a field whose resources hold its set.
    virtual const SingularityEffectResources* getResources() const = 0;
    virtual double loopDelay() const = 0;

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}
    void destroy() override;

protected:
    SingularityEffect() = default;
    ~SingularityEffect() override = default;

    void initializeSingularityEffect(FieldObject& source, const SingularityTrigger& singularity,
                                     const Color* color);
    void runStartEffect();
    void runLoopEffect();
    void runEndEffect();
    virtual void finishLoopEffect();
    void renderEffects(kestrel::Render2D& render);
    ParticlesRef phase(const kestrel::DisplayTemplate* made);

    ParticlesRef effectLoop_;

private:
    const Color* color_ = nullptr;
    int32_t type_ = 0;
    double originX_ = 0, originY_ = 0;
    ParticlesRef effectStart_;
    ParticlesRef effectEnd_;
    double loopCountdown_ = 0;
    bool effectEnded_ = false;
    bool ownerEnded_ = false;
    bool finished_ = false;
    FieldObject* source_ = nullptr;
};

// The omni's and the alternate omni's singularity: a beam and a burst per link. The phases
// take no colour. Pooled.
class OmniEffect final : public SingularityEffect {
public:
    static OmniEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);

    void onAddedToField(GameField& field) override;
    // The first configuration when a draw exceeds 0.5, else the second.
    void startLink(FieldObject& chipObject) override;
    void update(double dt) override;
    void prerender() override;
    bool alive() const override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    const SingularityEffectResources* getResources() const override;
    double loopDelay() const override;
    const Color* omniColor() const { return omniColor_; }
    const std::vector<OmniLink*>& links() const { return links_; }
    void dispose() override;
    std::string className() const override { return "match3::OmniEffect"; }

protected:
    friend class kestrel::FreeList<OmniEffect>;
    OmniEffect() = default;
    ~OmniEffect() override = default;

private:
    void releaseLinks();

    const OmniEffectResources* resources_ = nullptr;
    const Color* omniColor_ = nullptr;
    std::vector<OmniLink*> links_;
    bool linksAlive_ = true;
};

// The tint's singularity: a drop and a hit per link, by the effect's colour. Pooled.
class TintEffect final : public SingularityEffect {
public:
    // The drops start this far from the origin, the phases are drawn this far from it,
    // except for the super colour.
    static constexpr double DropOffsetX = 20;
    static constexpr double DropOffsetY = -30;

    static TintEffect* Make(FieldObject& source, const SingularityTrigger& singularity,
                            const Color* color);

    void onAddedToField(GameField& field) override;
    void startLink(FieldObject& chipObject) override;
    void update(double dt) override;
    bool alive() const override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    const SingularityEffectResources* getResources() const override;
    double loopDelay() const override;
    const TintEffectResources* tintResources() const { return resources_; }
    const std::vector<TintLink*>& links() const { return links_; }
    void dispose() override;
    std::string className() const override { return "match3::TintEffect"; }

protected:
    friend class kestrel::FreeList<TintEffect>;
    TintEffect() = default;
    ~TintEffect() override = default;

    // Also takes every "Tintbody_orange" system out of the loop at once.
    void finishLoopEffect() override;

private:
    void releaseLinks();

    const TintEffectResources* resources_ = nullptr;
    std::vector<TintLink*> links_;
};

}  // namespace match3
