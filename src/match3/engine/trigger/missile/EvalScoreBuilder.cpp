/*
 * Collects the parts of one candidate score and, in buildTo, orders them as extras by mode before
 * EvalScore::addScore decides whether the candidate wins. A begin call must come first, since it
 * sets the tag and clears the parts of the previous candidate.
 */
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"

#include "match3/engine/trigger/missile/EvalScore.h"

namespace match3 {

// The mode and the neighbourhood switch survive, so one builder serves many candidates.
EvalScoreBuilder& EvalScoreBuilder::begin(int32_t type) {
    type_ = type;
    neighbourhood_ = 0;
    topLevels_ = 0;
    weakOrder_ = 0;
    goal_ = 0;
    goalOffset_ = 0;
    targetChip_ = false;
    return *this;
}

EvalScoreBuilder& EvalScoreBuilder::beginAvoid() {
    return begin(EvalScore::ScoreAvoid);
}

EvalScoreBuilder& EvalScoreBuilder::beginClearSpace() {
    return begin(EvalScore::ScoreClearSpace);
}

EvalScoreBuilder& EvalScoreBuilder::beginProgress(bool priority) {
    return begin(priority ? EvalScore::ScoreProgressTimeSensitive : EvalScore::ScoreProgress);
}

EvalScoreBuilder& EvalScoreBuilder::beginSecondaryProgress() {
    return begin(EvalScore::ScoreSecondaryProgress);
}

void EvalScoreBuilder::buildTo(EvalScore& score) const {
    const int32_t topClear = topLevels_ > 0 ? 0 : 1;
    const int32_t n = usesNeighbourhood_ ? neighbourhood_ : 0;
    // Doubling leaves room for an offset between two goals: goal 2 with offset 1 gives 5, between
    // the plain 4 and 6.
    const int32_t g = goal_ * 2 + goalOffset_;
    // Negated because a higher extra wins: weak order 1 becomes -1 and beats 3, which becomes -3.
    const int32_t w = -weakOrder_;
    switch (mode_) {
        case ModeAlt:
            score.addScore(type_, n, g, topClear, w, targetChip_);
            return;
        case ModeAmbermoor:
            score.addScore(type_, g, n, topClear, w, targetChip_);
            return;
        case ModeValeSplash:
            if ((type_ == EvalScore::ScoreProgress ||
                 type_ == EvalScore::ScoreProgressTimeSensitive) &&
                g == 2) {
                if (topClear == 0)
                    score.addScore(EvalScore::ScoreValeSplashProgress, n, 1, 0, 0, targetChip_);
                else
                    score.addScore(EvalScore::ScoreValeSplashProgressBlocked, n, 1, 1, w,
                                   targetChip_);
                return;
            }
            score.addScore(type_, g, n, topClear, w, targetChip_);
            return;
        // Without a known mode, such as the initial 0, nothing is offered.
        default:
            return;
    }
}

}  // namespace match3
