#pragma once
// What score pickups fly to on the match screen: a score bar that shows "current/target" and
// takes each arriving score.
//
// A score bar without scripts, for the field's own tests and speed figures: the pickup target
// is a bare display object and the shown text is kept as a string. The match screen's bar is
// PlayerScoreBar, whose table the scripts draw.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"

namespace match3 {

class ScoreBarTarget final : public IPickupScoreTarget {
public:
    explicit ScoreBarTarget(int32_t target);
    ~ScoreBarTarget() override;
    ScoreBarTarget(const ScoreBarTarget&) = delete;
    ScoreBarTarget& operator=(const ScoreBarTarget&) = delete;

    void addScoreFromPickup(PickupInstance* pickup, int32_t score) override;
    kestrel::DisplayObject* getPickupTarget() override { return root_.get(); }
    void setPosition(double x, double y);
    void onTargetChanged(int32_t target) { target_ = target; }
    void dispose();

    // "current/target".
    std::string text() const;
    int32_t current() const { return current_; }
    int32_t target() const { return target_; }

private:
    kestrel::DisplayObjectRef root_;
    int32_t current_ = 0;
    int32_t target_ = 0;
};

}  // namespace match3
