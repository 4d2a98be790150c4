/*
 * Turns a cell into a list of layers a missile hit would meet, by asking covers, chip and tiles in
 * turn what they hold and block. The diamond walks run over the gravity edges: computeDiamondPaths
 * searches upward from each active cell and marks downward from those that find a source. It must
 * run before evaluateCellContent, which reads those marks. The walks and the garden fill share the
 * scratch list cells_, so none may start while another is still using it. The scan context
 * supplies the frame, goal counters and hit source, and holds the garden memo and the list of
 * scanned fossils.
 */
#include "match3/engine/trigger/missile/MissileCellEvaluator.h"

#include <algorithm>
#include <typeinfo>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/IGoalCounter.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileDistance.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/engine/trigger/missile/MissileLockState.h"
#include "match3/engine/trigger/missile/MissileScanContext.h"
#include "match3/engine/trigger/missile/TargetKinds.h"
#include "match3/level/CellType.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"

namespace match3 {

// Keeps references only, so the queries, the context and the distance must outlive the evaluator.
MissileCellEvaluator::MissileCellEvaluator(MissileLockQueries& queries, MissileScanContext& context,
                                           MissileDistance& neighbourScore)
    : queries_(queries), context_(context), neighbourScore_(neighbourScore) {}

Field& MissileCellEvaluator::field() const {
    return queries_.field();
}

// Row-major index shared by visited_ and the garden memo. With rowBase 2, colBase 1 and 9 columns,
// the cell at row 4, column 3 gets 2 * 9 + 2 = 20. A cell outside the context's frame has no valid
// index.
size_t MissileCellEvaluator::frameIndex(const EngineCell& cell) const {
    return static_cast<size_t>(cell.row - context_.rowBase) * static_cast<size_t>(context_.cols) +
           static_cast<size_t>(cell.column - context_.colBase);
}

void MissileCellEvaluator::scanFossil(Fossil& fossil) {
    std::vector<Fossil*>& scanned = context_.scannedFossils;
    // A fossil spans several cells and may be offered once for each; the list in the context makes
    // the later calls return at once.
    if (std::find(scanned.begin(), scanned.end(), &fossil) != scanned.end())
        return;
    scanned.push_back(&fossil);
    fossil.partiallyOutside = false;
    // Summed in 64 bits, because a few cells with levels near INT32_MAX would overflow 32.
    int64_t sum = 0;
    const FieldFrame& bounds = fossil.bounds();
    for (int32_t r = bounds.minRow; r <= bounds.maxRow; ++r) {
        for (int32_t c = bounds.minColumn; c <= bounds.maxColumn; ++c) {
            EngineCell* cell = field().getAnyCell(r, c);
            if (!cell)
                continue;
            // An inactive cell marks the fossil as partly outside, yet its blocking levels still
            // count. A position without a cell does neither.
            if (!cell->active)
                fossil.partiallyOutside = true;
            sum += queries_.getFossilBlockLevel(*cell);
        }
    }
    fossil.blockerLevels = sum;
}

bool MissileCellEvaluator::isDiamondSource(EngineCell& cell) const {
    Chip* chip = cell.currentChip;
    return chip && chip->isDiamond() && queries_.getChipBlockLevel(cell) == 0 &&
           context_.goalCounter->countGoalsChip(chip) > 0;
}

// A lock lets a filled cell count as if it were emptied, and a decaying chip counts as nothing to
// target. Even then the block level above the chip must be 0.
bool MissileCellEvaluator::passesDiamond(EngineCell& cell) const {
    const bool somethingToTarget =
        cell.covers.top || (cell.currentChip && !cell.currentChip->isDecaying());
    if (!queries_.isTargeted(&cell) && somethingToTarget)
        return false;
    return queries_.getChipBlockLevel(cell) == 0;
}

bool MissileCellEvaluator::searchDiamond(EngineCell& start, bool includeStart) {
    // Gravity edges through empty or targeted cells may form a ring (portals): every cell is
    // looked at once per search. The answer is whether any source is reachable, so the
    // order of the walk does not matter.
    const size_t area = static_cast<size_t>(context_.rows) * static_cast<size_t>(context_.cols);
    // The marks are rebuilt when the frame's area changes; otherwise they carry over from search
    // to search.
    if (visited_.size() != area) {
        visited_.assign(area, 0u);
        visitEpoch_ = 0;
    }
    // Each search has its own epoch, so older marks read as unvisited without clearing the array.
    // 0 means never visited, which is why a wrapped counter clears everything and restarts at 1.
    if (++visitEpoch_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        visitEpoch_ = 1;
    }
    cells_.clear();
    // Weak edges count only when no other kind leads into the cell: with one ordinary and two weak
    // edges, only the ordinary source is pushed; with two weak ones, both are.
    auto pushFeeders = [this](const EngineCell& cell) {
        bool strong = false;
        for (const CellEdge* e = cell.ingoingFirst; e; e = e->nextIngoing)
            strong = strong || e->type != &CellEdgeType::Weak;
        for (const CellEdge* e = cell.ingoingFirst; e; e = e->nextIngoing) {
            if ((e->type != &CellEdgeType::Weak) == strong && e->source)
                cells_.push_back(e->source);
        }
    };
    if (includeStart)
        cells_.push_back(&start);
    else
        pushFeeders(start);
    while (!cells_.empty()) {
        EngineCell* cell = cells_.back();
        cells_.pop_back();
        // Tested before frameIndex is used, since a feeder outside the active cells need not have
        // a place in the frame.
        if (!cell->active || cell->type == &CellType::FallAway)
            continue;
        uint32_t& mark = visited_[frameIndex(*cell)];
        if (mark == visitEpoch_)
            continue;
        mark = visitEpoch_;
        // The source test comes before the passing test, because a cell holding an untargeted
        // diamond would not pass anything on.
        if (isDiamondSource(*cell)) {
            cells_.clear();
            return true;
        }
        if (passesDiamond(*cell))
            pushFeeders(*cell);
    }
    return false;
}

bool MissileCellEvaluator::hasDiamond(EngineCell* cell) {
    return cell && searchDiamond(*cell, true);
}

bool MissileCellEvaluator::hasIncomingDiamond(EngineCell* cell) {
    return cell && searchDiamond(*cell, false);
}

void MissileCellEvaluator::markDiamondReach(EngineCell& start) {
    cells_.clear();
    cells_.push_back(&start);
    while (!cells_.empty()) {
        EngineCell* cell = cells_.back();
        cells_.pop_back();
        // A marked cell has already had its targets pushed, so stopping here loses nothing and
        // also ends rings.
        if (cell->diamondReachType >= DIAMOND_STRONG)
            continue;
        cell->diamondReachType = DIAMOND_STRONG;
        reachMarked_ = true;
        bool strong = false;
        // The same rule as for feeders, now downward: weak edges are followed only when the cell
        // has no other outgoing edge.
        for (const CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing)
            strong = strong || e->type != &CellEdgeType::Weak;
        for (const CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing) {
            if ((e->type != &CellEdgeType::Weak) == strong && e->target)
                cells_.push_back(e->target);
        }
    }
}

void MissileCellEvaluator::computeDiamondPaths() {
    // Clearing comes before the early return below; otherwise marks from an earlier scan would
    // stay once the last diamond has gone. The flag spares the pass while nothing was ever marked.
    if (reachMarked_) {
        for (EngineCell* cell : field().activeCells)
            cell->diamondReachType = 0;
    }
    // Every source of the upward search is a diamond in an active cell: without one, no cell
    // is reached and the walk from every cell can be skipped.
    const std::vector<EngineCell*>& cells = field().activeCells;
    if (std::none_of(cells.begin(), cells.end(), [](const EngineCell* cell) {
            return cell->currentChip && cell->currentChip->isDiamond();
        }))
        return;
    visited_.assign(static_cast<size_t>(context_.rows) * static_cast<size_t>(context_.cols), 0u);
    visitEpoch_ = 0;
    for (EngineCell* cell : cells) {
        // The search has finished with cells_ when it returns, so the marking walk can reuse it.
        if (hasDiamond(cell))
            markDiamondReach(*cell);
    }
}

int32_t MissileCellEvaluator::getNeighbourScore(int32_t row, int32_t column) const {
    return neighbourScore_.query(row, column);
}

int32_t MissileCellEvaluator::evaluateNeighboursGarden(EngineCell& start, const void* group) {
    // The memo is sized on first use and -1 means not computed. A group whose best score is itself
    // -1 is therefore walked again on each request.
    std::vector<int32_t>& memo = context_.neighbourScores;
    if (memo.empty())
        memo.assign(static_cast<size_t>(context_.rows) * static_cast<size_t>(context_.cols), -1);
    if (memo[frameIndex(start)] >= 0)
        return memo[frameIndex(start)];
    // A cover at any depth makes the cell a member, not just the top one.
    auto inGroup = [group](const EngineCell& cell) {
        for (const Cover* c = cell.covers.top; c; c = c->next) {
            if (c->gardenGroup() == group)
                return true;
        }
        return false;
    };
    cells_.clear();
    cells_.push_back(&start);
    int32_t best = -1;
    // cells_ serves as both queue and member list. It grows inside the loop, so it is walked by
    // index; an iterator could be invalidated by push_back.
    for (size_t i = 0; i < cells_.size(); ++i) {
        const EngineCell& cell = *cells_[i];
        best = std::max(best, getNeighbourScore(cell.row, cell.column));
        for (const Side* side : Side::PrimaryCW) {
            EngineCell* next =
                field().getActiveCell(cell.row + side->offsetRow, cell.column + side->offsetColumn);
            if (next && inGroup(*next) &&
                std::find(cells_.begin(), cells_.end(), next) == cells_.end())
                cells_.push_back(next);
        }
    }
    // Every member gets the group's best, so cells scoring 3, -1 and 7 all read 7 and the later
    // ones skip the fill.
    for (const EngineCell* cell : cells_)
        memo[frameIndex(*cell)] = best;
    cells_.clear();
    return best;
}

// Adds the covers from the top and stops at the first unbreakable one, so covers beneath it get no
// layer. The context's hitSource must be set, as it is dereferenced for each cover.
void MissileCellEvaluator::evaluateCovers(EngineCell& cell, CellEvaluation& evaluation,
                                          const void*& garden) {
    Field& f = field();
    for (Cover* c = cell.covers.top; c; c = c->next) {
        int32_t levels = c->getLevels(f);
        bool unbreakable = !c->willAcceptHit(f, *context_.hitSource);
        bool goal = false;
        // Such an aquarium counts as unbreakable when no aquarium goal is left, or when the
        // pending hits already reach the maximum: with a maximum of 3, a third pending hit closes
        // it.
        if (TargetKinds::isInfiniteAquarium(*c) &&
            (context_.aquariumGoalLevel == 0 ||
             queries_.locks().pendingAquariumHits >= context_.maxAquariumHits))
            unbreakable = true;
        // A chest gets INT32_MAX levels whatever getLevels answered, and it is judged by the bank
        // and the coin goal rather than by the goal counter.
        if (c->isChest()) {
            levels = INT32_MAX;
            goal = context_.hasAcceptingBank && context_.coinGoalLevel > 0;
            if (!context_.hasAcceptingBank)
                unbreakable = true;
        } else {
            goal = context_.goalCounter->countGoalsCover(c) > 0;
        }
        if (unbreakable) {
            EvaluationStack* layer = evaluation.addUnbreakableLayer(EvaluationStack::BlockCover);
            const int32_t receiver = c->receiverType();
            if (receiver != Cover::ReceiverNone) {
                const bool jam = receiver == Cover::ReceiverJam;
                layer->content |= jam ? EvaluationStack::ContentJamReceiver
                                      : EvaluationStack::ContentEnergycubeReceiver;
                // Neighbours are told of a receiver only when it is the cell's topmost layer;
                // under another layer it marks just its own content.
                if (evaluation.topStack == layer)
                    context_.setEvaluationFlagForNeighbors(
                        cell, jam ? CellEvaluation::FlagHasNearbyOpenJamReceiver
                                  : CellEvaluation::FlagHasNearbyOpenEnergycubeReceiver);
            }
        }
        // Read before the return below, so an unbreakable garden cover still gives the cell its
        // group's score.
        if (const void* group = c->gardenGroup())
            garden = group;
        if (unbreakable)
            return;
        int32_t content = EvaluationStack::ContentCover;
        if (goal)
            content |= EvaluationStack::ContentGoal;
        if (c->isTimeSensitive(levels))
            content |= EvaluationStack::ContentTimeSensitive;
        evaluation.addLayer(levels, content, EvaluationStack::BlockCover);
    }
}

template <class ChipType>
void MissileCellEvaluator::evaluateChipOf(ChipType& chip, CellEvaluation& evaluation) {
    Field& f = field();
    // The chip starts with the fall bit, 4. One that can't swap and isn't decaying adds 1, and one
    // covering a fossil adds 2, so both together give 7.
    int32_t blocks = EvaluationStack::BlockFall;
    if (!chip.canSwap() && !chip.isDecaying())
        blocks |= EvaluationStack::BlockWalkPath;
    if (chip.isCoveringFossil(f))
        blocks |= EvaluationStack::BlockFossil;
    if (!chip.willAcceptHit(f, *context_.hitSource)) {
        evaluation.addUnbreakableLayer(blocks);
        return;
    }
    const int32_t levels = chip.getLevels();
    int32_t content = EvaluationStack::ContentChip;
    // The primary counter is asked only after the general one has counted the chip. A chip known
    // to the general counter alone becomes a secondary goal.
    if (context_.goalCounter->countGoalsChip(&chip) > 0) {
        content |= context_.goalCounterPrimary->countGoalsChip(&chip) > 0
                       ? EvaluationStack::ContentGoal
                       : EvaluationStack::ContentSecondaryGoal;
    }
    // Time sensitivity takes precedence: a food chip that is also time-sensitive gets no food bit
    // and keeps its goal bit even while a road walk goal remains.
    if (chip.isTimeSensitive(levels)) {
        content |= EvaluationStack::ContentTimeSensitive;
    } else if (chip.isFood()) {
        content |= EvaluationStack::ContentChipFood;
        // The walking character eats food; hitting it is no progress of its own.
        if (context_.roadWalkGoalLevel > 0)
            content &= ~(EvaluationStack::ContentGoal | EvaluationStack::ContentSecondaryGoal);
    }
    bool passes = false;
    // A bad guy stops the hit and blocks both kinds of spread; other chips let the hit through to
    // the layers below.
    if (chip.isBadGuy()) {
        content |= EvaluationStack::ContentChipBadGuy;
        blocks |= EvaluationStack::BlockJamSpread | EvaluationStack::BlockEnergycubeSpread;
    } else {
        passes = true;
    }
    if (TargetKinds::isBonusChip(chip))
        content |= EvaluationStack::ContentChipBonus;
    if (chip.isDiamond())
        content |= EvaluationStack::ContentDiamond;
    if (chip.isWaterFish())
        content |= EvaluationStack::ContentChipFish;
    if (chip.isContainer())
        content |= EvaluationStack::ContentContainer;
    evaluation.addLayer(levels, content, blocks)->passesHit = passes;
}

// Inline: evaluateCellContent, its only caller, asks it of every cell with content.
inline void MissileCellEvaluator::evaluateChip(EngineCell& cell, CellEvaluation& evaluation) {
    // The incoming chip is evaluated, whereas the diamond walks look at currentChip.
    Chip* chip = cell.incomingChip;
    if (!chip)
        return;
    // Most chips of a board are plain ones, whose kind is final: asked through it, the
    // questions below are the same calls, resolved without the virtual dispatch (those the
    // kind inherits inline fold to their constants).
    if (typeid(*chip) == typeid(NormalChip))
        evaluateChipOf(static_cast<NormalChip&>(*chip), evaluation);
    else
        evaluateChipOf(*chip, evaluation);
}

void MissileCellEvaluator::evaluateTiles(EngineCell& cell, CellEvaluation& evaluation) {
    Field& f = field();
    for (Tile* t = cell.tiles.top; t; t = t->next) {
        // The bits build up with the layer number: layer 5 blocks 2, layer 6 blocks 2 + 1 = 3, and
        // layer 7 blocks 3 + 16 = 19.
        int32_t blocks = EvaluationStack::BlockFossil;
        if (t->getLayer() > 5)
            blocks |= EvaluationStack::BlockWalkPath;
        if (t->getLayer() > 6)
            blocks |= EvaluationStack::BlockJamSpread;
        // Set before the hit test, so a jam tile that refuses the hit is still flagged.
        if (t->isJamTile())
            evaluation.flags |= CellEvaluation::FlagHasOpenJam;
        if (!t->willAcceptHit(f, *context_.hitSource)) {
            // A tile that refuses the hit but lets it pass adds no layer at all. In both cases the
            // loop goes on to the tiles below, unlike the covers.
            if (!t->willHitPassThrough(f))
                evaluation.addUnbreakableLayer(blocks);
            continue;
        }
        int32_t content = EvaluationStack::ContentTile;
        if (context_.goalCounter->countGoalsTile(t) > 0)
            content |= EvaluationStack::ContentGoal;
        evaluation.addLayer(t->getLevels(), content, blocks);
    }
}

void MissileCellEvaluator::evaluateCellContent(EngineCell& cell, CellEvaluation& evaluation,
                                               int32_t neighbourScore) {
    if (IsBare(cell)) {
        EvaluateBareCell(cell, evaluation, queries_.estimateTargeted(&cell), neighbourScore);
        return;
    }
    evaluation.cell = &cell;
    evaluation.targetedCount = queries_.estimateTargeted(&cell);
    // Most cells with content hold a chip alone: the steps of the covers and the tiles, and
    // the overtargeting of a top cover, are asked only of a cell that has some.
    if (cell.covers.top && queries_.isOvertargeted(cell))
        evaluation.addUnbreakableLayer(EvaluationStack::BlockAll);
    const void* garden = nullptr;
    if (cell.covers.top)
        evaluateCovers(cell, evaluation, garden);
    evaluateChip(cell, evaluation);
    // The group's score replaces the cell's own only if a garden cover was met before the covers
    // ended.
    evaluation.neighbourhood = garden ? evaluateNeighboursGarden(cell, garden) : neighbourScore;
    const SubchipCell* node = cell.subchipCell;
    if (node && node->incoming && node->incoming->isEnergycube())
        evaluation.flags |= CellEvaluation::FlagHasOpenEnergycube;
    if (cell.tiles.top)
        evaluateTiles(cell, evaluation);
    if (cell.diamondReachType != 0) {
        // The cell's own diamond is left out: direct means that a counted one can reach it from
        // its feeders now. Any other marked cell gets the weaker state.
        evaluation.diamondState = hasIncomingDiamond(&cell) ? CellEvaluation::DiamondStateDirect
                                                            : CellEvaluation::DiamondStateSomewhere;
    }
    // Both steps work on the finished evaluation, so they come after the last layer has been
    // added.
    evaluation.propagateBlocks();
    evaluation.skipTargetedLevels();
}

}  // namespace match3
