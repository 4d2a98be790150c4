#include "match3/engine/trigger/missile/MissileTargetSearch.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/goal/IGoalCounter.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/trigger/missile/ButterflyRedirect.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvalScore.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileLockState.h"
#include "match3/engine/trigger/missile/MissileRoadWalk.h"
#include "match3/engine/trigger/missile/TargetKinds.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

MissileTargetSearch::KeptWorkCheck MissileTargetSearch::keptWorkCheck;

namespace {

bool SameScore(const EvalScore& a, const EvalScore& b) {
    return a.tag == b.tag && a.targetedCount == b.targetedCount && a.targetsChip == b.targetsChip &&
           a.extraCount == b.extraCount && a.extras == b.extras;
}

}  // namespace

MissileTargetSearch::MissileTargetSearch(Field& field, const MissileLockState& locks)
    : field_(field),
      queries_(field, locks),
      distanceToJam_(field, [this](int32_t r, int32_t c) { return queries_.hasJam(r, c); }),
      distanceToEnergycube_(field,
                            [this](int32_t r, int32_t c) { return queries_.hasEnergycube(r, c); }),
      neighbourScore_(field),
      evaluator_(queries_, context_, neighbourScore_),
      scorer_(queries_, context_, distanceToJam_, distanceToEnergycube_) {}

MissileTargetSearch::~MissileTargetSearch() {
    clearScan();
    for (CellEvaluation* e : spareEvaluations_)
        e->dispose();
}

int32_t MissileTargetSearch::getGoalLevel(std::string_view taskId) const {
    const TaskManager& tasks = field_.taskManager();
    if (tasks.watcherGoals().hasIncompleteTask(taskId))
        return 2;
    if (tasks.watcherPadlocks().hasTask(taskId) || tasks.watcherDrills().hasTask(taskId))
        return 1;
    return 0;
}

int32_t MissileTargetSearch::findMaxAquariumHits() const {
    return field_.taskManager().watcherGoals().countTotalTasks(TaskTypeID::Aquarium);
}

void MissileTargetSearch::scanTargetForSource(const HitSource& hitSource,
                                              EvalScoreBuilder& builder) {
    const MissileLockQueries::CountedLocks counted(queries_);
    scan(hitSource, builder, false);
}

// Inline: asked of every cell with content of a scan that leaves plain chips, and only there.
inline bool MissileTargetSearch::HoldsPlainChipAlone(const EngineCell& cell) {
    const Chip* chip = cell.incomingChip;
    const SubchipCell* node = cell.subchipCell;
    return chip && typeid(*chip) == typeid(NormalChip) && !cell.covers.top && !cell.tiles.top &&
           cell.diamondReachType == 0 && !cell.fossilLink && !(node && node->incoming);
}

void MissileTargetSearch::scan(const HitSource& hitSource, EvalScoreBuilder& builder,
                               bool leavePlainChips) {
    MissileScanContext& x = context_;
    // A scan left open (a bot that did not clear it) would leave old layers behind.
    if (!x.evaluations.empty())
        clearScan();
    hitSource_ = &hitSource;
    x.hitSource = &hitSource;
    x.goalCounter = &field_.taskManager().counterAll();
    x.goalCounterPrimary = &field_.taskManager().counterPrimary();

    const FieldFrame& frame = field_.activeFrame;
    distanceToJam_.initialize(frame);
    distanceToEnergycube_.initialize(frame);
    // The neighbour field's check of the positions rides on the walk over them below, which
    // reads every cell anyway, when the field allows it (see MissileDistance::checksInWalk).
    const size_t frameArea =
        frame.isEmpty() ? 0
                        : static_cast<size_t>(frame.rows()) * static_cast<size_t>(frame.columns());
    const bool distanceInWalk =
        field_.activeGrid.size() == frameArea && neighbourScore_.checksInWalk(frame);
    if (!distanceInWalk)
        neighbourScore_.initialize(frame);

    x.roadWalkGoalLevel = getGoalLevel(TaskTypeID::Walk);
    x.jamRecieverGoalLevel = getGoalLevel(TaskTypeID::JamReceiver);
    x.energycubeReceiverGoalLevel = getGoalLevel(TaskTypeID::EnergycubeReceiver);
    x.coinGoalLevel = getGoalLevel(TaskTypeID::Coin);
    x.fossilGoalLevel =
        std::max(getGoalLevel(TaskTypeID::FossilFull), getGoalLevel(TaskTypeID::FossilPiece));
    x.diamondGoalLevel = getGoalLevel(TaskTypeID::Diamond);
    x.jamRelatedGoalLevel = std::max(x.jamRecieverGoalLevel, getGoalLevel(TaskTypeID::Jam));
    x.energycubeRelatedGoalLevel =
        std::max(x.energycubeReceiverGoalLevel, getGoalLevel(TaskTypeID::EnergyCube));
    x.aquariumGoalLevel = getGoalLevel(TaskTypeID::Aquarium);
    x.maxAquariumHits = findMaxAquariumHits();
    roadWalkGoalLevel = x.roadWalkGoalLevel;

    x.rowBase = frame.minRow;
    x.colBase = frame.minColumn;
    x.rows = frame.isEmpty() ? 0 : frame.rows();
    x.cols = frame.isEmpty() ? 0 : frame.columns();
    x.characterFood = 0;
    x.characterPath = 0;
    x.neighbourScores.clear();
    score1_.reserveForFrame(x.rows, x.cols);
    score2_.reserveForFrame(x.rows, x.cols);

    const size_t area = static_cast<size_t>(x.rows) * static_cast<size_t>(x.cols);
    // The spare evaluations stand at the positions of the frame of their scan.
    const SpareFrame spareFrame{x.rowBase, x.colBase, x.rows, x.cols};
    if (spareFrame != spareFrame_) {
        for (CellEvaluation* e : spareEvaluations_)
            e->reset();
        spareFrame_ = spareFrame;
    }
    x.evaluations.swap(spareEvaluations_);
    while (x.evaluations.size() > area) {
        x.evaluations.back()->dispose();
        x.evaluations.pop_back();
    }
    while (x.evaluations.size() < area)
        x.evaluations.push_back(CellEvaluation::Make());

    evaluator_.computeDiamondPaths();
    x.liquidGoalLevel = field_.liquidManager().hasIncreaseTarget() ? 2 : 0;

    // Unless a rule of this scan scores cells without layers, such a cell's score is the blank
    // one with its lock count.
    scoredEvery_ = scorer_.scoresLayerlessCells();
    // The road walk reads the blocks of the cells on the road, so with a road goal every cell
    // is evaluated.
    leavePlainChips = leavePlainChips && !scoredEvery_ && x.roadWalkGoalLevel <= 0;
    leftPlainChips_ = leavePlainChips;

    // The cell is known before it is evaluated, so neighbours may flag it. A bare cell is
    // evaluated at once (nothing of the other cells enters its evaluation); the others wait
    // for every cell to be known.
    //
    // An evaluation starts blank, as CellEvaluation::reset leaves it. clearScan resets only
    // what a scan wrote beyond the fields evaluateBareCell writes (and the lock count of the
    // score), so the evaluation of a cell that was bare at the last scan is blank but for
    // those fields, which the bare evaluation writes again. Such a cell with content now is
    // reset first, and so is a position without an active cell whose evaluation names one (a
    // cell bare at the last scan that left the active cells): blank again.
    //
    // The walk goes over the frame's positions, which is the active grid's layout and the
    // neighbour field's: the active cells come in their own order, each with its place there
    // (which indexes the locks counted for the scan). The same walk scans each cell's fossil
    // and tells whether a bank takes coins (a bare cell has no cover), which the evaluations
    // read.
    contentCells_.clear();
    x.hasAcceptingBank = false;
    const std::vector<EngineCell*>& cells = field_.activeCells;
    activeEvaluations_.resize(cells.size());
    if (leavePlainChips) {
        left_.assign(cells.size(), 0);
        plainChipScore_.reset();
        builder.beginClearSpace().withTargetChip().withTopLevels(0).buildTo(plainChipScore_);
    }
    // A field without its grid (cleared) has no active cell either.
    const std::vector<EngineCell*>& grid = field_.activeGrid;
    const size_t positions = grid.size() == area ? area : 0;
    EngineCell* const* slots = grid.data();
    bool keptCosts = true;
    for (size_t at = 0; at < positions; ++at) {
        EngineCell* cell = slots[at];
        CellEvaluation* e = x.evaluations[at];
        if (!cell) {
            if (distanceInWalk)
                keptCosts = keptCosts && neighbourScore_.keepsCost(at, MissileDistance::NoCell);
            if (e->cell)
                e->reset();
            continue;
        }
        const auto place = static_cast<size_t>(cell->activeIndex);
        activeEvaluations_[place] = e;
        if (cell->fossilLink)
            evaluator_.scanFossil(*cell->fossilLink);
        const int32_t neighbourhood = neighbourScore_.atIndex(at);
        if (MissileCellEvaluator::IsBare(*cell)) {
            // Without a cover or a chip the cell is open.
            if (distanceInWalk)
                keptCosts = keptCosts && neighbourScore_.keepsCost(at, 0);
            MissileCellEvaluator::EvaluateBareCell(*cell, *e, queries_.countedAt(place),
                                                   neighbourhood);
            e->score.targetedCount = e->targetedCount;
        } else {
            if (distanceInWalk)
                keptCosts =
                    keptCosts && neighbourScore_.keepsCost(at, MissileDistance::CostOf(cell));
            if (e->cell)
                e->reset();
            e->cell = cell;
            contentCells_.push_back(cell);
            if (cell->covers.top && cell->covers.top->isBank())
                x.hasAcceptingBank = true;
        }
        e->selfNeighbourhood = neighbourhood;
    }
    if (distanceInWalk && !keptCosts) {
        // A cost changed: the walk read the last computation's values, so it reads the fresh
        // ones again where it wrote them (a bare cell's evaluation and every cell's own score).
        neighbourScore_.initialize(frame);
        for (size_t at = 0; at < positions; ++at) {
            EngineCell* cell = slots[at];
            if (!cell)
                continue;
            CellEvaluation* e = x.evaluations[at];
            e->selfNeighbourhood = neighbourScore_.atIndex(at);
            if (MissileCellEvaluator::IsBare(*cell))
                e->neighbourhood = e->selfNeighbourhood;
        }
    }
    for (EngineCell* cell : contentCells_) {
        CellEvaluation* e = evaluationOf(*cell);
        if (leavePlainChips && HoldsPlainChipAlone(*cell)) {
            left_[static_cast<size_t>(cell->activeIndex)] = Left;
            continue;
        }
        evaluator_.evaluateCellContent(*cell, *e, e->selfNeighbourhood);
    }
    MissileRoadWalk::Walk(field_, x, queries_.locks().pendingFood);
    // The rules of jam and energy cubes read the cell and its neighbours; the others read only
    // the evaluation's fields and the scan's values, so two evaluations that read alike there
    // score alike.
    scoresFromFields_ = x.jamRelatedGoalLevel <= 0 && x.energycubeRelatedGoalLevel <= 0;
    scored_.fill(nullptr);
    // Nothing scored any cell yet, and a bare cell has no layer.
    if (scoredEvery_) {
        for (EngineCell* cell : field_.activeCells) {
            CellEvaluation* e = evaluationOf(*cell);
            scorer_.evaluationToScore(*e, e->score, builder);
        }
        return;
    }
    for (EngineCell* cell : contentCells_) {
        if (leavePlainChips && left_[static_cast<size_t>(cell->activeIndex)])
            continue;
        CellEvaluation* e = evaluationOf(*cell);
        if (e->topStack)
            scoreEvaluation(*e, builder);
        else
            e->score.targetedCount = e->targetedCount;
    }
}

void MissileTargetSearch::evaluateLeftCell(CellEvaluation& evaluation) {
    left_[static_cast<size_t>(evaluation.cell->activeIndex)] = Evaluated;
    evaluation.score.reset();
    evaluator_.evaluateCellContent(*evaluation.cell, evaluation, evaluation.selfNeighbourhood);
    if (evaluation.topStack)
        scoreEvaluation(evaluation, builder_);
    else
        evaluation.score.targetedCount = evaluation.targetedCount;
}

// Inline in the walk of findBestTarget, its one caller, which asks it for every plain chip.
[[gnu::always_inline]] inline bool MissileTargetSearch::scoreLeftCell(CellEvaluation& evaluation,
                                                                      const EvalScore* best) {
    EngineCell& cell = *evaluation.cell;
    const NormalChip& chip = static_cast<const NormalChip&>(*cell.incomingChip);
    if (context_.goalCounter->countGoalsChip(&chip) > 0) {
        evaluateLeftCell(evaluation);
        return true;
    }
    // A plain chip answers false to every question of its layer but whether it takes the hit
    // and its one level. Without a goal the chip's layer gets the rule of clearing space, with
    // nothing above it, or no rule when the locks on the cell take that level; alone in a cell
    // without covers, tiles, subchip, fossil or a diamond's reach, it meets none of the cell's
    // rules (those of jam and energy cubes apply only when every cell is scored) and adds no
    // flag another cell's rule reads. So the score is at most a clearing of space.
    const bool below = best && best->tag > EvalScore::ScoreClearSpace;
    if (below && !keptWorkCheck.enabled)
        return false;
    left_[static_cast<size_t>(cell.activeIndex)] = ScoredAlone;
    const int32_t targeted = queries_.estimateTargeted(&cell);
    EvalScore& score = evaluation.score;
    if (chip.willAcceptHit(field_, *hitSource_) && chip.getLevels() > targeted)
        score = plainChipScore_;
    else
        score.reset();
    score.targetedCount = targeted;
    if (keptWorkCheck.enabled) {
        const EvalScore alone = score;
        evaluateLeftCell(evaluation);
        ++keptWorkCheck.checks;
        if (!SameScore(alone, score) || (below && EvalScore::Compare(score, *best) >= 0))
            ++keptWorkCheck.mismatches;
    }
    return true;
}

CellEvaluation* MissileTargetSearch::evaluatedCell(const EngineCell* cell) {
    CellEvaluation* e = getCellEvaluation(cell);
    if (e && leftPlainChips_ && left_[static_cast<size_t>(cell->activeIndex)] != Evaluated)
        evaluateLeftCell(*e);
    return e;
}

bool MissileTargetSearch::scoreReadsCell(const CellEvaluation& evaluation) const {
    // A receiver's rule asks the neighbours' flags and the fossil's rule the cell's fossil.
    if (context_.fossilGoalLevel > 0 && evaluation.cell->fossilLink)
        return true;
    constexpr int32_t receivers =
        EvaluationStack::ContentJamReceiver | EvaluationStack::ContentEnergycubeReceiver;
    for (const EvaluationStack* layer = evaluation.topStack; layer; layer = layer->next) {
        if (layer->has(receivers))
            return true;
    }
    return false;
}

// Asked of every cell the memo holds, and only here, so it is inline.
inline bool MissileTargetSearch::sameScoreInputs(const CellEvaluation& a,
                                                 const CellEvaluation& b) const {
    if (a.neighbourhood != b.neighbourhood || a.targetedCount != b.targetedCount ||
        a.blocks != b.blocks || a.flags != b.flags || a.diamondState != b.diamondState ||
        a.roadBlockedOrder != b.roadBlockedOrder || a.roadFoodReserve != b.roadFoodReserve)
        return false;
    const EvaluationStack* la = a.topStack;
    const EvaluationStack* lb = b.topStack;
    for (; la && lb; la = la->next, lb = lb->next) {
        if (la->content != lb->content || la->blocks != lb->blocks || la->levels != lb->levels ||
            la->passesHit != lb->passesHit)
            return false;
    }
    return !la && !lb;
}

void MissileTargetSearch::scoreEvaluation(CellEvaluation& evaluation, EvalScoreBuilder& builder) {
    if (!scoresFromFields_ || (context_.fossilGoalLevel > 0 && evaluation.cell->fossilLink)) {
        scorer_.evaluationToScore(evaluation, evaluation.score, builder);
        return;
    }
    // The earlier evaluations stand most recently used first. None has a receiver's layer, so
    // neither has one that reads the same.
    for (size_t i = 0; i < scored_.size() && scored_[i]; ++i) {
        const CellEvaluation* earlier = scored_[i];
        if (!sameScoreInputs(*earlier, evaluation))
            continue;
        evaluation.score = earlier->score;
        for (; i > 0; --i)
            scored_[i] = scored_[i - 1];
        scored_[0] = earlier;
        if (keptWorkCheck.enabled) {
            EvalScore fresh;
            scorer_.evaluationToScore(evaluation, fresh, builder);
            ++keptWorkCheck.checks;
            if (!SameScore(fresh, evaluation.score))
                ++keptWorkCheck.mismatches;
        }
        return;
    }
    scorer_.evaluationToScore(evaluation, evaluation.score, builder);
    if (scoreReadsCell(evaluation))
        return;
    for (size_t i = scored_.size() - 1; i > 0; --i)
        scored_[i] = scored_[i - 1];
    scored_[0] = &evaluation;
}

void MissileTargetSearch::clearScan() {
    MissileScanContext& x = context_;
    // Reset now, so that the next scan starts from blank evaluations (each keeping its layers
    // for its next build), bare cells' own fields aside (see scanTargetForSource). A scan takes
    // the spare ones, so while it is open none is spare.
    if (!x.evaluations.empty()) {
        if (scoredEvery_) {
            for (CellEvaluation* e : x.evaluations)
                e->reset();
        } else {
            for (const EngineCell* cell : contentCells_)
                evaluationOf(*cell)->reset();
            for (const EngineCell* cell : x.walks)
                evaluationOf(*cell)->reset();
            for (CellEvaluation* e : x.flagged)
                e->reset();
        }
        spareEvaluations_.swap(x.evaluations);
    }
    contentCells_.clear();
    x.walks.clear();
    x.flagged.clear();
    x.scannedFossils.clear();
    x.goalCounter = nullptr;
    x.goalCounterPrimary = nullptr;
    best_ = nullptr;
}

bool MissileTargetSearch::stopsArrow(EngineCell& cell) const {
    if (Cover* top = cell.covers.top)
        return top->willDisarmArrow(field_);
    return cell.currentChip && cell.currentChip->willDisarmArrow(field_);
}

MissileTargetSearch::Shape MissileTargetSearch::shapeOf(int32_t type) {
    switch (type) {
        case TYPE_ALT_LINE_H:
            return Shape::LineH;
        case TYPE_ALT_LINE_V:
            return Shape::LineV;
        case TYPE_ALT_BOMB:
            return Shape::Bomb;
        default:
            return Shape::Single;
    }
}

void MissileTargetSearch::visitAt(ScoreTuple& tuple, int64_t row, int64_t column,
                                  const EngineCell& centre) const {
    const FieldFrame& frame = field_.activeFrame;
    if (frame.isEmpty() || row < frame.minRow || row > frame.maxRow || column < frame.minColumn ||
        column > frame.maxColumn)
        return;
    EngineCell* cell =
        field_.getActiveCell(static_cast<int32_t>(row), static_cast<int32_t>(column));
    if (!cell)
        return;
    if (CellEvaluation* e = getCellEvaluation(cell))
        tuple.visit(cell, e, &centre);
}

void MissileTargetSearch::visitRay(ScoreTuple& tuple, const EngineCell& centre, int32_t rowStep,
                                   int32_t columnStep, int32_t firstStep) const {
    const int32_t reach = std::max(context_.rows, context_.cols);
    for (int32_t step = firstStep; step <= reach; ++step) {
        const int64_t row = static_cast<int64_t>(centre.row) + int64_t{rowStep} * step;
        const int64_t column = static_cast<int64_t>(centre.column) + int64_t{columnStep} * step;
        const size_t before = tuple.scores.size();
        visitAt(tuple, row, column, centre);
        if (step != 0 && tuple.scores.size() > before && stopsArrow(*tuple.scores.back()->cell))
            return;
    }
}

void MissileTargetSearch::buildTuple(Shape shape, EngineCell& centre, ScoreTuple& tuple) const {
    tuple.reset();
    switch (shape) {
        case Shape::Single:
            // The centre itself: the one active cell at its position, when it is one.
            if (CellEvaluation* e = getCellEvaluation(&centre))
                tuple.visit(&centre, e, &centre);
            break;
        case Shape::Bomb:
            for (int32_t dr = -2; dr <= 2; ++dr) {
                for (int32_t dc = -2; dc <= 2; ++dc)
                    visitAt(tuple, int64_t{centre.row} + dr, int64_t{centre.column} + dc, centre);
            }
            break;
        case Shape::LineH:
            visitRay(tuple, centre, 0, 1, 0);
            visitRay(tuple, centre, 0, -1, 1);
            break;
        case Shape::LineV:
            visitRay(tuple, centre, 1, 0, 0);
            visitRay(tuple, centre, -1, 0, 1);
            break;
    }
    tuple.finalize();
}

void MissileTargetSearch::buildTupleForType(int32_t type, EngineCell& centre,
                                            ScoreTuple& tuple) const {
    buildTuple(shapeOf(type), centre, tuple);
}

int32_t MissileTargetSearch::compareTuples(const ScoreTuple& a, const ScoreTuple& b) {
    const int32_t na = a.totalCells();
    const int32_t nb = b.totalCells();
    if (na == 0 || nb == 0)
        return na > nb ? 1 : (na < nb ? -1 : 0);
    if (na == 1 && nb == 1)
        return MissileTargetScorer::compareEvaluations(*a.selfScore, *b.selfScore);
    const int32_t n = std::max(na, nb);
    auto at = [](const ScoreTuple& t, int32_t i) -> const EvalScore& {
        return i < t.totalCells() ? t.scores[static_cast<size_t>(i)]->score : EvalScore::Zero;
    };
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += at(a, i).getTagHitScore() - at(b, i).getTagHitScore();
    if (sum != 0)
        return sum > 0 ? 1 : -1;
    if (a.neighbourhood != b.neighbourhood)
        return a.neighbourhood > b.neighbourhood ? 1 : -1;
    for (int32_t i = 0; i < n; ++i) {
        if (const int32_t c = EvalScore::Compare(at(a, i), at(b, i)))
            return c;
    }
    const EvalScore& selfA = a.selfScore ? a.selfScore->score : EvalScore::Zero;
    const EvalScore& selfB = b.selfScore ? b.selfScore->score : EvalScore::Zero;
    return EvalScore::Compare(selfA, selfB);
}

EngineCell* MissileTargetSearch::findBestTarget(Shape shape) {
    ScoreTuple* best = &score1_;
    ScoreTuple* scratch = &score2_;
    best->reset();
    EngineCell* chosen = nullptr;
    int32_t count = 0;
    EngineRNG& rng = field_.engine().rng();
    if (shape == Shape::Single) {
        // A single cell's tuple is its own evaluation or nothing, and two of them compare as
        // compareTuples compares them; the best tuple is built once, for the first cell with
        // the best score, as the walk below would leave it.
        //
        // Every active cell has its evaluation in the scan, which names the cell, in the order
        // of the active cells: the walk reads those alone.
        //
        // A plain chip the scan left scores at most a clearing of space unless it is a goal:
        // once the best has a higher tag, it neither wins nor ties, so it takes no draw and
        // needs no score (see scoreLeftCell).
        //
        // The walk draws from a copy of the generator, which stays in registers, and hands its
        // state back at the end: scoring a cell the scan left evaluates it and draws nothing.
        const EvalScore* bestScore = nullptr;
        EngineCell* bestCell = nullptr;
        EngineRNG draws = rng;
        for (size_t place = 0; place < activeEvaluations_.size(); ++place) {
            CellEvaluation* e = activeEvaluations_[place];
            if (leftPlainChips_ && left_[place] == Left && !scoreLeftCell(*e, bestScore))
                continue;
            // compareEvaluations, inline: it is asked for every cell of every search.
            const int32_t c = bestScore ? EvalScore::Compare(e->score, *bestScore) : 1;
            if (c < 0)
                continue;
            if (c > 0) {
                bestScore = &e->score;
                bestCell = e->cell;
                count = 0;
            }
            ++count;
            if (draws.nextInt(count) == 0)
                chosen = e->cell;
        }
        rng = draws;
        if (bestCell) {
            evaluatedCell(bestCell);
            buildTuple(shape, *bestCell, *best);
        }
        best_ = best;
        return chosen;
    }
    for (EngineCell* cell : field_.activeCells) {
        buildTuple(shape, *cell, *scratch);
        const int32_t c = compareTuples(*scratch, *best);
        if (c > 0) {
            std::swap(best, scratch);
            count = 0;
        }
        if (c >= 0) {
            ++count;
            if (rng.nextInt(count) == 0)
                chosen = cell;
        }
    }
    best_ = best;
    return chosen;
}

MissileTargetSearch::Found MissileTargetSearch::findDirectTarget() {
    Found found;
    EngineCell* chosen = findBestTarget(Shape::Single);
    if (!chosen)
        return found;
    found.cell = chosen;
    if (const auto* butterfly = dynamic_cast<const CoverButterfly*>(chosen->covers.top)) {
        found.cover = ButterflyRedirect::Find(field_, queries_, *chosen, *butterfly);
        if (found.cover)
            return found;
    }
    const CellEvaluation* self = best_ ? best_->selfScore : nullptr;
    if (self && self->score.targetsChip) {
        found.chip = chosen->incomingChip;
    } else {
        found.cover = chosen->covers.top;
    }
    return found;
}

const MissileTarget* MissileTargetSearch::findTargetForSource(const HitSource& hitSource,
                                                              int32_t type,
                                                              EngineCell* prevTarget) {
    // The search books and releases no lock.
    const MissileLockQueries::CountedLocks counted(queries_);
    const Match3EnginePreset* preset = field_.engine().preset();
    builder_.setMode(field_.getValeSplashPhase() != 0 ? EvalScoreBuilder::ModeValeSplash
                     : preset                         ? preset->scoreBuilderMode()
                                                      : EvalScoreBuilder::ModeAmbermoor);
    builder_.setUsesNeighbourhood(type == TYPE_NORMAL || type == TYPE_ALT_NORMAL);
    // Only the search for a single cell leaves plain chips to the walk: it alone reads scores
    // cell by cell (see findBestTarget).
    const Shape shape = shapeOf(type);
    scan(hitSource, builder_, shape == Shape::Single);
    if (keptWorkCheck.enabled) {
        // The neighbour field the scan kept against one computed from this board, and the
        // score each active cell's evaluation took from it.
        const FieldFrame& frame = field_.activeFrame;
        MissileDistance fresh(field_);
        fresh.initialize(frame);
        const size_t positions = frame.isEmpty() ? 0
                                                 : static_cast<size_t>(frame.rows()) *
                                                       static_cast<size_t>(frame.columns());
        // A field without its grid has no active cell.
        const bool hasGrid = field_.activeGrid.size() == positions;
        ++keptWorkCheck.checks;
        for (size_t at = 0; at < positions; ++at) {
            if (fresh.atIndex(at) != neighbourScore_.atIndex(at) ||
                (hasGrid && field_.activeGrid[at] &&
                 context_.evaluations[at]->selfNeighbourhood != fresh.atIndex(at))) {
                ++keptWorkCheck.mismatches;
                break;
            }
        }
    }

    Found found;
    switch (type) {
        case TYPE_ALT_LINE_H:
            found.cell = findBestTarget(Shape::LineH);
            break;
        case TYPE_ALT_LINE_V:
            found.cell = findBestTarget(Shape::LineV);
            break;
        case TYPE_ALT_BOMB:
            found.cell = findBestTarget(Shape::Bomb);
            break;
        default:
            found = findDirectTarget();
            break;
    }
    EngineCell* targetCell = found.cell;
    if (found.cover)
        targetCell = found.cover->cell;
    else if (found.chip)
        targetCell = found.chip->targetCell;
    if (!targetCell) {
        clearScan();
        return nullptr;
    }
    if (prevTarget) {
        // Only a strictly higher tag replaces the current target. A previous target that
        // left the active frame has no score here, so the search chooses afresh.
        if (const CellEvaluation* previous = evaluatedCell(prevTarget)) {
            const CellEvaluation* next = evaluatedCell(targetCell);
            const int32_t nextTag = next ? next->score.tag : EvalScore::NoScore;
            if (previous->score.tag >= nextTag) {
                clearScan();
                return nullptr;
            }
        }
    }
    clearScan();
    target_.reset();
    target_.cell = targetCell;
    target_.chip = found.chip;
    target_.cover = found.cover;
    return &target_;
}

}  // namespace match3
