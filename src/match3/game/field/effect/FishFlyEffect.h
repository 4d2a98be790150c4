#pragma once
// A fish clone of a chip that flies up and then to one of the points of the liquid it
// raises; it leaves the field once its flight has ended. Pooled.
//
// Stand-in: the flight is the named effect "FishFly" run on the fish's own transforms with
// its start and the first target point; the fish picture and the choice among the points are
// not made yet.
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
