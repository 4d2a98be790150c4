#pragma once
// The standard move comparator: ranks moves by the priorities of a hint configuration.
// Evaluations record no made or used bonus and no goals, so only the Triple and Combo slots
// take part: any swap above any tap, two combos by their kinds, otherwise the slot of each
// swap (Combo for a combo, else Triple).

#include "match3/engine/hint/IMoveComparator.h"

namespace match3 {

class HintConfig;

class HintSuggestion final : public IMoveComparator {
public:
    explicit HintSuggestion(const HintConfig& config) : config_(config) {}
    HintSuggestion(const HintSuggestion&) = delete;
    HintSuggestion& operator=(const HintSuggestion&) = delete;

    int32_t compareSwaps(Match3Engine& engine, const InteractEvaluation& left,
                         const InteractEvaluation& right) override;
    bool isGoalInfoRequired() const override;
    // The ranking reads only the type and the combo of each evaluation.
    bool readsMatchShapes() const override { return false; }

private:
    int32_t scoreOf(const InteractEvaluation& evaluation) const;

    const HintConfig& config_;
};

}  // namespace match3
