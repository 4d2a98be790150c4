/*
 * Keeps the best candidate offered to a score and turns a finished score into a hit value or one
 * comparable number.
 */
#include "match3/engine/trigger/missile/EvalScore.h"

#include <algorithm>

namespace match3 {

// A fresh score carries NoScore, so the tag is set to make this one rank as a miss.
const EvalScore EvalScore::Zero = [] {
    EvalScore zero;
    zero.tag = ScoreMiss;
    return zero;
}();

void EvalScore::addScore(int32_t newTag, int32_t extra1, int32_t extra2, int32_t extra3,
                         int32_t extra4, bool chip) {
    const std::array<int32_t, ExtraCount> candidate{extra1, extra2, extra3, extra4};
    bool better = newTag > tag;
    if (newTag == tag) {
        for (int32_t i = 0; i < ExtraCount; ++i) {
            const int32_t current = extra(i);
            if (candidate[static_cast<size_t>(i)] != current) {
                better = candidate[static_cast<size_t>(i)] > current;
                break;
            }
        }
    }
    if (!better)
        return;
    tag = newTag;
    targetsChip = chip;
    extras = candidate;
    extraCount = ExtraCount;
}

int32_t EvalScore::getTagHitScore() const {
    if (tag < 0 || tag >= static_cast<int32_t>(TagToHitScore.size()))
        return 0;
    return TagToHitScore[static_cast<size_t>(tag)];
}

// Each extra becomes one base-21 digit from 0 to 20, so earlier extras outweigh later ones. Tag 5
// with first extra 2 starts 40 * 21 + 12 = 852. Extras beyond 10 tie.
double EvalScore::toNumericScore() const {
    if (tag < 0 || tag >= static_cast<int32_t>(TagToNumericScore.size()))
        return 0;
    double n = TagToNumericScore[static_cast<size_t>(tag)];
    for (int32_t i = 0; i < ExtraCount; ++i)
        n = n * 21 + (std::clamp(extra(i), -10, 10) + 10);
    return n;
}

}  // namespace match3
