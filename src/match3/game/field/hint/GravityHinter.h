#pragma once
// The gravity provider of the hint scheduler: on boards whose pieces do not simply fall
// straight down (or whose level asks for it) arrows travel wave by wave from the cells where
// pieces enter the board along the edges they fall by, one wave every GravityHintTravelTime.
// A cell is marked again only after GravityHintJoinInterval further waves, so a gravity loop
// longer than that keeps waving; otherwise the hint ends GravityHintChangeTime after the first
// wave that marks nothing, and plays once per wait.

#include <cstdint>
#include <map>
#include <vector>

#include "match3/game/field/hint/HintProvider.h"

namespace match3 {

class CellEdge;
class EngineCell;

class GravityHinter final : public HintProvider {
public:
    explicit GravityHinter(Hinter& owner) : HintProvider(owner) {}

    // Decides whether the board gets a gravity hint and collects the wave's first cells.
    void initialize() override;
    bool hasHint() const override { return nonStandardGravity_; }
    double getFirstDelay() const override;
    double getPostDelay() const override;
    bool update(double dt) override;
    // The arrows already made play out by themselves.
    void discard() override;

    bool nonStandardGravity() const { return nonStandardGravity_; }
    bool disposing() const { return disposing_; }
    int32_t waveIndex() const { return waveIndex_; }
    const std::vector<EngineCell*>& roots() const { return roots_; }

private:
    // Marks the cells of the next wave; false when it marked nothing.
    bool spawnWave();
    static bool TargetShows(const CellEdge& edge);

    bool nonStandardGravity_ = false;
    double timer_ = 0;
    int32_t waveIndex_ = 0;
    bool disposing_ = false;
    std::map<const EngineCell*, int32_t> cells_;
    std::vector<EngineCell*> roots_;
};

}  // namespace match3
