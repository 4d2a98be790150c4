#pragma once
// The short flight of a burst of bubbles from a chip to a point of the liquid it raises: the
// trail ("Bubbles_drop") travels in 0.4 s along a quadratic curve whose control point lies
// three cells above the midpoint, and the splash ("Bubble_water_hit2") starts at the target
// 0.397 s after the bubble was made, just before the trail arrives. The bubble leaves the
// field once both effects have ended. It draws in field pixels whatever its own transforms.
// Pooled.

#include "display/atlas/DisplayTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BubbleObject final : public SimpleFieldObject {
public:
    static constexpr double HitTime = 0.397;
    static constexpr double FlyTime = 0.4;
    static constexpr double CurveConst = -3;
    static constexpr double CurveMul = 0;
    static constexpr double CurveExp = 1;

    // From the source's current position to (x, y), in field pixels. A template of the field
    // resources that yields no particle effect leaves that effect out (as ended).
    static BubbleObject* Make(GameField& field, FieldObject& source, double x, double y);

    // The trail's position at flight progress t: a quadratic curve whose control point lies
    // CurveConst cells (plus the distance term) off the midpoint, upwards.
    static void PathPoint(double originX, double originY, double targetX, double targetY,
                          double cellSize, double t, double& x, double& y);
    static void ControlPoint(double originX, double originY, double targetX, double targetY,
                             double cellSize, double& x, double& y);

    // The splash when its time has come, the positions, both effects, then the flight.
    void update(double dt) override;
    bool alive() const override;
    void prerender() override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    void destroy() override;
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::BubbleObject"; }

    double originX() const { return originX_; }
    double originY() const { return originY_; }
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    double flyTime() const { return flyTime_; }
    bool flyingAlive() const { return flyingAlive_; }
    bool wasHit() const { return wasHit_; }
    // Where the trail is drawn.
    double trailX() const { return trailX_; }
    double trailY() const { return trailY_; }
    kestrel::ParticleEffectObject* flying() const { return flying_.get(); }
    kestrel::ParticleEffectObject* hit() const { return hit_.get(); }

private:
    friend class kestrel::FreeList<BubbleObject>;
    BubbleObject() = default;
    ~BubbleObject() override = default;

    void releaseEffects();

    double originX_ = 0;
    double originY_ = 0;
    double targetX_ = 0;
    double targetY_ = 0;
    double cellSize_ = 0;
    double flyTime_ = 0;
    bool flyingAlive_ = false;
    double hitTime_ = 0;
    bool wasHit_ = false;
    double trailX_ = 0;
    double trailY_ = 0;
    kestrel::DisplayRef<kestrel::ParticleEffectObject> flying_;
    kestrel::DisplayRef<kestrel::ParticleEffectObject> hit_;
    // The splash's template, kept from the field's resources at creation.
    const kestrel::DisplayTemplate* hitTemplate_ = nullptr;
};

}  // namespace match3
