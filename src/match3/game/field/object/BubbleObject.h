#pragma once
// A bubble that flies from a chip to a point of the liquid it raises, with a hit effect
// shortly before it arrives; it leaves the field once its flight has ended. Pooled.
//
// Stand-in: the flight is the named effect "BubbleFly" run on the bubble's own transforms
// with its start and its target; the bubble's picture and its hit effect are not drawn yet.
// The path the trail will follow is built (PathPoint).
// Issue 70 builds the rest.

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BubbleObject final : public FieldObject {
public:
    static constexpr double HitTime = 0.397;
    static constexpr double FlyTime = 0.4;
    static constexpr double CurveConst = -3;
    static constexpr double CurveMul = 0;
    static constexpr double CurveExp = 1;

    // The trail's position at flight progress t: a quadratic curve whose control point lies
    // CurveConst cells (plus the distance term) off the midpoint, upwards.
    static void PathPoint(double originX, double originY, double targetX, double targetY,
                          double cellSize, double t, double& x, double& y);
    static void ControlPoint(double originX, double originY, double targetX, double targetY,
                             double cellSize, double& x, double& y);
    // Placed at the source; its flight starts once it is on the field (onAddedToField).
    static BubbleObject* Make(GameField& field, FieldObject& source, double x, double y);

    void onAddedToField(GameField& field) override;
    bool alive() const override { return !flown_ || !fxes().empty(); }
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::BubbleObject"; }

    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }

private:
    friend class kestrel::FreeList<BubbleObject>;
    BubbleObject() = default;
    ~BubbleObject() override = default;

    double targetX_ = 0;
    double targetY_ = 0;
    bool flown_ = false;
};

}  // namespace match3
