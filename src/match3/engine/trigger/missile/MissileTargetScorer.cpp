/*
 * Scores one cell at a time from its finished evaluation and the goal levels of the scan.
 * evaluationToScore blanks the score, then passes it with the builder through scoreLayer for the
 * layers from the top down, and last through scoreCell. The number of levels lying above is
 * carried along, because several rules apply only to something still covered. The context is only
 * read here, so the scan must have filled it, hit source included, and set the neighbour flags
 * before any cell is scored.
 */
#include "match3/engine/trigger/missile/MissileTargetScorer.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/DistanceData.h"
#include "match3/engine/trigger/missile/EvalScore.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/engine/trigger/missile/MissileScanContext.h"

namespace match3 {

namespace {

using L = EvaluationStack;

}  // namespace

// The rules are independent, so one layer can offer several candidates. The order matters at one
// point: receivers and diamonds are handled before the unbreakable exit, so they still count when
// their layer takes no hit.
bool MissileTargetScorer::scoreLayer(const CellEvaluation& evaluation, const EvaluationStack& layer,
                                     int64_t t, EvalScore& score, EvalScoreBuilder& builder) {
    const MissileScanContext& x = context_;
    const EngineCell& cell = *evaluation.cell;
    const int32_t n = evaluation.neighbourhood;
    const bool chip = layer.has(L::ContentChip);
    const bool priority = layer.has(L::ContentTimeSensitive);
    // The same scale as MissileTargetSearch::getGoalLevel: 2 for an open goal, 1 for a secondary
    // one, 0 for none. A layer with both bits counts as 2.
    const int32_t goal =
        layer.has(L::ContentGoal) ? 2 : (layer.has(L::ContentSecondaryGoal) ? 1 : 0);

    // With t at 0 nothing lies on the receiver, so there is nothing to uncover and no candidate.
    // The offset is 1 when a neighbour's evaluation has put the open jam flag on this cell.
    if (layer.has(L::ContentJamReceiver) && t > 0) {
        const int32_t offset =
            x.hasNeighborEvaluationFlag(cell, CellEvaluation::FlagHasOpenJam) ? 1 : 0;
        builder.beginProgress(false)
            .withGoalAdjusted(x.jamRecieverGoalLevel, offset)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    if (layer.has(L::ContentEnergycubeReceiver) && t > 0) {
        const int32_t offset =
            x.hasNeighborEvaluationFlag(cell, CellEvaluation::FlagHasOpenEnergycube) ? 1 : 0;
        builder.beginProgress(false)
            .withGoalAdjusted(x.energycubeReceiverGoalLevel, offset)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    if (layer.has(L::ContentDiamond) && t > 0) {
        builder.beginProgress(false)
            .withGoalAdjusted(x.diamondGoalLevel, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    // Layers below are not scored and this layer's levels are not added to t, but scoreCell still
    // runs with the levels counted so far.
    if (layer.has(L::ContentUnbreakable))
        return false;
    if (layer.has(L::ContentContainer)) {
        builder.beginSecondaryProgress()
            .withTargetChip(chip)
            .withGoalAdjusted(goal, 0)
            .withNeighbourhood(n)
            .withTopLevels(t)
            .buildTo(score);
    }
    if (layer.has(L::ContentCover | L::ContentTile | L::ContentChipBadGuy)) {
        builder.beginProgress(priority)
            .withTargetChip(chip)
            .withGoalAdjusted(goal, 0)
            .withNeighbourhood(n)
            .withTopLevels(t)
            .buildTo(score);
    }
    // A bad guy chip has had its candidate with the covers and tiles above; leaving it out here
    // keeps it from also counting as cleared space.
    const bool plainChip = chip && !layer.has(L::ContentChipBadGuy);
    if (plainChip && goal > 0) {
        // In ModeAlt a goal chip counts as secondary progress, and the priority of time-sensitive
        // content is not used.
        EvalScoreBuilder& b = builder.getMode() == EvalScoreBuilder::ModeAlt
                                  ? builder.beginSecondaryProgress()
                                  : builder.beginProgress(priority);
        b.withTargetChip(chip)
            .withGoalAdjusted(goal, 0)
            .withNeighbourhood(n)
            .withTopLevels(t)
            .buildTo(score);
    }
    // Offered for goal chips as well, in addition to their progress candidate. Neither goal level
    // nor neighbourhood is passed.
    if (plainChip) {
        EvalScoreBuilder& b =
            layer.has(L::ContentChipBonus) ? builder.beginAvoid() : builder.beginClearSpace();
        b.withTargetChip(chip).withTopLevels(t).buildTo(score);
    }
    // Food matters only while the open road is longer than the food: food 3 with path 5 qualifies,
    // food 5 with path 5 does not.
    if (layer.has(L::ContentChipFood) && x.roadWalkGoalLevel > 0 &&
        x.characterFood < x.characterPath) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(x.roadWalkGoalLevel, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    if (layer.blocksAny(L::BlockWalkPath) && x.roadWalkGoalLevel > 0 &&
        evaluation.roadBlockedOrder >= 0) {
        // Full goal level only for the first blocked cell, and only if the food falls at most one
        // short. With food 3, a first block at step 4 has reserve -1 and gets offset 0; at step 5
        // it has -2 and gets -1, as does every later block.
        const int32_t offset =
            evaluation.roadFoodReserve >= -1 && evaluation.roadBlockedOrder == 0 ? 0 : -1;
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(x.roadWalkGoalLevel, offset)
            .withNeighbourhood(n)
            .withWeakOrder(evaluation.roadBlockedOrder)
            .buildTo(score);
    }
    if (layer.has(L::ContentChipFish) && x.liquidGoalLevel > 0) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(x.liquidGoalLevel, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    if (layer.blocksAny(L::BlockFall) &&
        evaluation.diamondState == CellEvaluation::DiamondStateDirect) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(x.diamondGoalLevel, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    // The weaker diamond case: one goal level lower, and a single level with nothing above is not
    // enough. One level at the top gives 1 + 0 and is skipped; one level under another gives 1 + 1
    // and counts.
    if (layer.blocksAny(L::BlockFall) &&
        evaluation.diamondState == CellEvaluation::DiamondStateSomewhere && layer.levels + t > 1) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(x.diamondGoalLevel, -1)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    const HitSource& hit = *x.hitSource;
    // Frees jam already on the cell from a layer that stops it spreading, for hits that bring no
    // jam themselves; scoreCell has the opposite case. The level passed is 1 even when the jam
    // goal level is 2.
    if (!hit.jam() && layer.blocksAny(L::BlockJamSpread) && x.jamRelatedGoalLevel > 0 &&
        queries_.hasJam(cell.row, cell.column)) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(1, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    if (!hit.energycube() && layer.blocksAny(L::BlockEnergycubeSpread) &&
        x.energycubeRelatedGoalLevel > 0 && queries_.hasEnergycube(cell.row, cell.column)) {
        builder.beginProgress(false)
            .withTargetChip(chip)
            .withGoalAdjusted(1, 0)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    return true;
}

void MissileTargetScorer::scoreSpread(const CellEvaluation& evaluation, int32_t goalLevel,
                                      int32_t distance, int32_t receiverFlag, EvalScore& score,
                                      EvalScoreBuilder& builder) {
    // Distance 1 becomes order 0 and distance 4 becomes 3. A cell at order 0 with the receiver
    // flag offers two candidates, the first with the goal level adjusted by 1.
    const int32_t d = distance - 1;
    const int32_t n = evaluation.neighbourhood;
    if (evaluation.hasFlag(receiverFlag) && d == 0) {
        builder.beginProgress(false)
            .withGoalAdjusted(goalLevel, 1)
            .withNeighbourhood(n)
            .buildTo(score);
    }
    builder.beginProgress(false).withGoal(goalLevel).withNeighbourhood(n).withWeakOrder(d).buildTo(
        score);
}

void MissileTargetScorer::scoreCell(const CellEvaluation& evaluation, int64_t t, EvalScore& score,
                                    EvalScoreBuilder& builder) {
    const MissileScanContext& x = context_;
    EngineCell& cell = *evaluation.cell;
    const HitSource& hit = *x.hitSource;
    // Only a hit carrying jam can spread it, and only to an unblocked cell without jam. A cell
    // that already has a missile counted on it is left out. The energy cube rule below is built
    // the same way.
    if (x.jamRelatedGoalLevel > 0 && !evaluation.isBlocked(L::BlockJamSpread) && hit.jam() &&
        !queries_.hasJam(cell.row, cell.column) && evaluation.targetedCount == 0) {
        scoreSpread(evaluation, x.jamRelatedGoalLevel, distanceToJam_.queryCell(cell),
                    CellEvaluation::FlagHasNearbyOpenJamReceiver, score, builder);
    }
    if (x.energycubeRelatedGoalLevel > 0 && !evaluation.isBlocked(L::BlockEnergycubeSpread) &&
        hit.energycube() && !queries_.hasEnergycube(cell.row, cell.column) &&
        evaluation.targetedCount == 0) {
        scoreSpread(evaluation, x.energycubeRelatedGoalLevel, distanceToEnergycube_.queryCell(cell),
                    CellEvaluation::FlagHasNearbyOpenEnergycubeReceiver, score, builder);
    }
    const Fossil* fossil = cell.fossilLink;
    // Needs at least one level counted in the walk, and a cell count above 0 for the division
    // below.
    if (evaluation.isBlocked(L::BlockFossil) && fossil && t > 0 && x.fossilGoalLevel > 0 &&
        !fossil->partiallyOutside && fossil->numCells() > 0) {
        // The share of the fossil still hidden, in 72nds; a nearly free fossil ranks first.
        const int64_t r = fossil->blockerLevels * 72 / fossil->numCells();
        // With 4 cells, 1 blocker level gives r = 18 and order -54, 2 give 36 and -36, while 3
        // give 54 and order 0. Past half, all fossils rank alike.
        const int32_t w = r <= 36 ? static_cast<int32_t>(r - 72) : 0;
        builder.beginProgress(false)
            .withGoalAdjusted(x.fossilGoalLevel, 1)
            .withNeighbourhood(evaluation.neighbourhood)
            .withWeakOrder(w)
            .buildTo(score);
    }
}

// Must agree with the two spread rules of scoreCell. A new rule there for cells without layers has
// to be added here too, or evaluationToScore returns before reaching it.
bool MissileTargetScorer::scoresLayerlessCells() const {
    const MissileScanContext& x = context_;
    return (x.jamRelatedGoalLevel > 0 && x.hitSource->jam()) ||
           (x.energycubeRelatedGoalLevel > 0 && x.hitSource->energycube());
}

EvalScore& MissileTargetScorer::evaluationToScore(const CellEvaluation& evaluation,
                                                  EvalScore& score, EvalScoreBuilder& builder) {
    score.reset();
    // Set after the reset and before the early return, so even a blank score carries its lock
    // count.
    score.targetedCount = evaluation.targetedCount;
    if (!evaluation.topStack && !scoresLayerlessCells())
        return score;
    // The levels above the current layer: a sum that may pass the 32-bit range (a chest
    // counts 2147483647), so 64 bits.
    int64_t t = 0;
    for (const EvaluationStack* layer = evaluation.topStack; layer; layer = layer->next) {
        if (!scoreLayer(evaluation, *layer, t, score, builder))
            break;
        // A layer that passes the hit on adds nothing to the depth: with 2 levels on top, then a
        // passing layer, then a chip, the chip is scored with t = 2.
        if (!layer->passesHit)
            t += layer->levels;
    }
    scoreCell(evaluation, t, score, builder);
    return score;
}

// Positive when a ranks above b; the target search replaces its best on such a result and draws
// lots on 0.
int32_t MissileTargetScorer::compareEvaluations(const CellEvaluation& a, const CellEvaluation& b) {
    return EvalScore::Compare(a.score, b.score);
}

}  // namespace match3
