#pragma once
// A copy of a chip's picture that jumps up from its cell and dives along a curve into the
// surface of the liquid the chip raises, where it splashes ("Bubble_water_hit2") 50 pixels
// before the end and shrinks to nothing. The fly-up lasts 0.45 to 0.8 s; over its last fifth
// the drawn position blends into the dive, which runs at 1500 pixels a second, speeding up.
// The dive goes to the target whose class (how far along the launch it lies) is best, the
// launch heading taken as it is and mirrored. It leaves the field when the dive has ended.
// Pooled.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
class BezierSegment;
class Spline;
}  // namespace kestrel

namespace match3 {

class FishFlyEffect final : public SimpleFieldObject {
public:
    using Point = std::pair<double, double>;
    static constexpr int32_t Layer = 549;
    static constexpr double DiveSpeed = 1500;
    static constexpr double SplashBeforeEnd = 50;
    static constexpr double BlendStart = 0.8;

    // A point on a liquid's surface and the side of its cell toward the liquid's edge, as a
    // row and column offset.
    struct Target {
        double x, y;
        int32_t sideRow, sideColumn;
    };

    // The chosen dive: a cubic Bezier from the fly-up's end to the target.
    struct Path {
        double x0, y0, x1, y1, x2, y2, x3, y3;
        size_t target;  // index of the chosen target
        bool mirror;    // the launch direction is mirrored left to right
        int32_t score;  // its class (0 to 3)
    };

    // From the source's position toward one of the targets; refused ("a fish flight needs a
    // target point") without targets. A dive of no length ends the flight at once. The
    // caller adds it to the field.
    static FishFlyEffect* Make(GameField& field, FieldObject& source,
                               const std::vector<Target>& targets);

    // The class of a candidate by its score: 0 below 0, 1 below 0.25, 2 above 0.75, else 3.
    static int32_t ClassOf(double score);
    // Over every target, first with the launch heading `heading` (radians) as it is, then
    // mirrored, takes the candidate of the best class; a tie replaces the chosen one when a
    // random draw u gives u * ties < 1 (so the second of a class always does). From the
    // fly-up's end (px, py); refused ("a fish flight needs a target point") without targets.
    static Path ChoosePath(double px, double py, double heading,
                           const std::vector<Target>& targets);

    void update(double dt) override;
    bool alive() const override { return t_ < 1; }
    // Nothing: the flight draws in field pixels under its own position, scale and heading.
    void prerender() override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    void destroy() override;
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::FishFlyEffect"; }

    double phase1() const { return phase1_; }
    double t() const { return t_; }
    double flyUpTime() const { return flyUpTime_; }
    bool mirror() const { return mirror_; }
    bool splashed() const { return splashed_; }
    double scale() const { return scale_; }
    double rotation() const { return rotation_; }
    double drawnX() const { return x_; }
    double drawnY() const { return y_; }
    double baseX() const { return baseX_; }
    double baseY() const { return baseY_; }
    // The fly-up's end, where the dive starts.
    double flyUpEndX() const;
    double flyUpEndY() const;
    double flyUpEndHeading() const;
    double pathLength() const { return length_; }
    const Path& path() const { return path_; }

private:
    friend class kestrel::FreeList<FishFlyEffect>;
    FishFlyEffect() = default;
    ~FishFlyEffect() override = default;

    void releaseView();

    kestrel::DisplayObjectRef view_;
    std::shared_ptr<kestrel::Spline> xSpline_, ySpline_, angleSpline_, scaleSpline_;
    std::shared_ptr<kestrel::BezierSegment> segment_;
    Path path_{};
    double length_ = 0;
    bool splashed_ = false;
    double flyUpTime_ = 0;
    bool mirror_ = false;
    int32_t splashRow_ = 0;
    int32_t splashColumn_ = 0;
    double phase1_ = 0;
    double t_ = 0;
    double rotation_ = 0;
    double trajRotation_ = 0;
    bool hasTrajRotation_ = false;
    double prevX_ = 0, prevY_ = 0;
    bool hasPrev_ = false;
    double baseX_ = 0, baseY_ = 0;
    double scale_ = 1, x_ = 0, y_ = 0;
};

}  // namespace match3
