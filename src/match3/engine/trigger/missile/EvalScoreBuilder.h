#pragma once
// Assembles one candidate score from named parts and offers it to a score in the layout of
// the scoring mode: in the alternate mode the neighbourhood outranks the goal, in the
// Ambermoor mode the goal outranks the neighbourhood, and in the end-of-level splash goal
// progress of value 2 gets the two splash tags.

#include <cstdint>

namespace match3 {

class EvalScore;

class EvalScoreBuilder {
public:
    static constexpr int32_t ModeAlt = 1;
    static constexpr int32_t ModeAmbermoor = 2;
    static constexpr int32_t ModeValeSplash = 3;

    static constexpr int32_t GoalNone = 0;
    static constexpr int32_t GoalSecondary = 1;
    static constexpr int32_t GoalLevel = 2;
    static constexpr int32_t GoalPriority = 3;

    void setMode(int32_t mode) { mode_ = mode; }
    int32_t getMode() const { return mode_; }
    void setUsesNeighbourhood(bool flag) { usesNeighbourhood_ = flag; }
    bool usesNeighbourhood() const { return usesNeighbourhood_; }

    EvalScoreBuilder& beginAvoid();
    EvalScoreBuilder& beginClearSpace();
    EvalScoreBuilder& beginProgress(bool priority);
    EvalScoreBuilder& beginSecondaryProgress();

    EvalScoreBuilder& withTargetChip(bool flag = true) {
        targetChip_ = flag;
        return *this;
    }
    EvalScoreBuilder& withGoal(int32_t goal) {
        goal_ = goal;
        return *this;
    }
    EvalScoreBuilder& withGoalAdjusted(int32_t goal, int32_t offset) {
        goal_ = goal;
        goalOffset_ = offset;
        return *this;
    }
    EvalScoreBuilder& withNeighbourhood(int32_t value) {
        neighbourhood_ = value;
        return *this;
    }
    // Only whether anything lies above matters; a sum of levels may pass the 32-bit range.
    EvalScoreBuilder& withTopLevels(int64_t value) {
        topLevels_ = value;
        return *this;
    }
    EvalScoreBuilder& withWeakOrder(int32_t value) {
        weakOrder_ = value;
        return *this;
    }

    void buildTo(EvalScore& score) const;

private:
    EvalScoreBuilder& begin(int32_t type);

    int32_t mode_ = 0;
    bool usesNeighbourhood_ = false;
    int32_t type_ = 0;
    int32_t neighbourhood_ = 0;
    int64_t topLevels_ = 0;
    int32_t goal_ = 0;
    int32_t goalOffset_ = 0;
    int32_t weakOrder_ = 0;
    bool targetChip_ = false;
};

}  // namespace match3
