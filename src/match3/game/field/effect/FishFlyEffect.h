#pragma once
// A fish clone of a chip that flies up and then to one of the points of the liquid it
// raises; it leaves the field once its flight has ended. Pooled.
//
// Stand-in: the flight is the named effect "FishFly" run on the fish's own transforms with
// its start and the first target point; the fish picture and its fly-up are not drawn yet.
// The choice of the path into the liquid is built (ChoosePath).
// Issue 70 builds the rest.

#include <utility>
#include <vector>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class FishFlyEffect final : public FieldObject {
public:
    using Point = std::pair<double, double>;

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

    // The class of a candidate by its score: 0 below 0, 1 below 0.25, 2 above 0.75, else 3.
    static int32_t ClassOf(double score);
    // Over every target, first with the launch heading `heading` (radians) as it is, then
    // mirrored, takes the candidate of the best class; a tie replaces the chosen one when a
    // random draw u gives u * ties < 1 (so the second of a class always does). From the
    // fly-up's end (px, py); refused ("a fish flight needs a target point") without targets.
    static Path ChoosePath(double px, double py, double heading,
                           const std::vector<Target>& targets);

    // Placed at the source; refused ("a fish flight needs a target point") without targets.
    // Its flight starts once it is on the field.
    static FishFlyEffect* Make(GameField& field, FieldObject& source,
                               const std::vector<Point>& targets);

    void onAddedToField(GameField& field) override;
    bool alive() const override { return !flown_ || !fxes().empty(); }
    // A second dispose raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::FishFlyEffect"; }

    const std::vector<Point>& targets() const { return targets_; }

private:
    friend class kestrel::FreeList<FishFlyEffect>;
    FishFlyEffect() = default;
    ~FishFlyEffect() override = default;

    std::vector<Point> targets_;
    bool flown_ = false;
};

}  // namespace match3
