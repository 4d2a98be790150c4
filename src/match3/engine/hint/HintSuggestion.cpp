/*
 * Orders two evaluated moves by a cascade in which the first rule that separates them decides:
 * swap over tap, then combo kinds, then configured priorities. Results are always -1, 0 or 1.
 */
#include "match3/engine/hint/HintSuggestion.h"

#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/move/InteractEvaluation.h"

namespace match3 {

namespace {

int32_t sign(int32_t value) {
    return (value > 0) - (value < 0);
}

}  // namespace

int32_t HintSuggestion::scoreOf(const InteractEvaluation& evaluation) const {
    return config_
        .priority[evaluation.combo ? HintConfig::PriorityCombo : HintConfig::PriorityTriple];
}

int32_t HintSuggestion::compareSwaps(Match3Engine&, const InteractEvaluation& left,
                                     const InteractEvaluation& right) {
    const bool leftTap = left.type == InteractEvaluation::TypeUse;
    const bool rightTap = right.type == InteractEvaluation::TypeUse;
    if (leftTap || rightTap)
        return leftTap == rightTap ? 0 : (leftTap ? -1 : 1);
    // Two swaps without a combo take the same slot.
    if (!left.combo && !right.combo)
        return 0;
    // Priorities play no part between two combos: the higher kinds are compared first, and the
    // lower kinds only break a tie.
    if (left.combo && right.combo) {
        const int32_t higher =
            ChipKind::Compare(left.combo->kindHigher(), right.combo->kindHigher());
        if (higher != 0)
            return sign(higher);
        return sign(ChipKind::Compare(left.combo->kindLower(), right.combo->kindLower()));
    }
    // Exactly one side has a combo here. With the defaults it wins 10 to 1, but a script that sets
    // Combo to 0 makes the plain swap win.
    const int32_t l = scoreOf(left);
    const int32_t r = scoreOf(right);
    return l == r ? 0 : (l > r ? 1 : -1);
}

bool HintSuggestion::isGoalInfoRequired() const {
    return config_.preferGoals;
}

}  // namespace match3
