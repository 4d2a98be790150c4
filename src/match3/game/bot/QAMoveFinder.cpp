/*
 * Rates the swaps and uses possible on a match-3 field and remembers the best. start measures the
 * board, process then rates the moves of one active cell per call until it returns true, and
 * getBestMove or getRandomMove hands out a move. evaluateInteraction marks the cells a move would
 * hit, adds their values from a score map to totalScore, scales the shares of bonuses and combos,
 * and corrects for super chips and growing blockers. The visit helpers share totalScore, the
 * visited marks and the current map, so their order within a rating matters.
 */
#include "match3/game/bot/QAMoveFinder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellEdgeType.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/match/Bonus.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/engine/trigger/missile/EvalScore.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "random/JavaLCG.h"

namespace match3 {

namespace {

// The candidate record of every QA finder; a rating runs to its end inside one step.
// Never destroyed: the shapes it holds at exit belong to a free list that may already be gone.
InteractEvaluation*& scratch() {
    // Returned as a reference to the pointer because keepBest exchanges the record itself. Every
    // finder uses this one slot, so two ratings must not run at the same time.
    static InteractEvaluation* record = new InteractEvaluation();
    return record;
}

struct Offset {
    int32_t row;
    int32_t column;
};
// The scan's neighbour order.
constexpr Offset kScan[] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
// Straight sides in the order right, bottom, left, top.
constexpr Offset kSides[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
// Parallel to kSides: entry k names the side that kSides[k] steps across. Reordering one table
// without the other would pair cells with the wrong borders.
const Side* const kSideOf[] = {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top};

// The chips of two cells exchanged while a swap is rated, and back whatever happens.
class TemporarySwap {
public:
    // The exchange is undone by making it a second time, so nothing else may move the chips of
    // these two cells while the object lives.
    TemporarySwap(EngineCell& a, EngineCell& b) : a_(a), b_(b) { a_.swapTemporary(b_); }
    ~TemporarySwap() { a_.swapTemporary(b_); }
    // A copy would exchange the chips once more in its own destructor and leave the board swapped.
    TemporarySwap(const TemporarySwap&) = delete;
    TemporarySwap& operator=(const TemporarySwap&) = delete;

private:
    EngineCell& a_;
    EngineCell& b_;
};

// Converting a double outside the int32_t range is undefined in C++, hence the tests before the
// cast. NaN gives 0, 3e9 gives 2147483647, and values in range lose their fraction, so 45.7 gives
// 45.
int32_t toInt32(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool isKind(const ChipKind* kind, const ChipKind& expected) {
    return kind == &expected;
}

constexpr int32_t HoldsNone = 0;
constexpr int32_t HoldsExposed = 1;
constexpr int32_t HoldsCovered = 2;
constexpr int32_t GumTile = 0;
constexpr int32_t GrassTile = 1;

// Whether the cell holds a simple blocker of the type, and whether another cover lies above it.
int32_t coverHold(const EngineCell& cell, int32_t type) {
    bool otherAbove = false;
    // Walks from the top cover down and stops at the first one of the type. Chocolate under
    // another cover is reported as HoldsCovered, chocolate on top as HoldsExposed.
    for (const Cover* cover = cell.covers.top; cover; cover = cover->next) {
        const auto* bound = dynamic_cast<const CoverBound*>(cover);
        if (bound && bound->type == type)
            return otherAbove ? HoldsCovered : HoldsExposed;
        otherAbove = true;
    }
    return HoldsNone;
}

// Whether the cell holds a gum or grass tile, covered when the cell has a cover or a bad guy.
int32_t tileHold(const EngineCell& cell, int32_t kind) {
    for (const Tile* tile = cell.tiles.top; tile; tile = tile->next) {
        const bool found = kind == GumTile ? dynamic_cast<const TileEngineGum*>(tile) != nullptr
                                           : dynamic_cast<const TileEngineGrass*>(tile) != nullptr;
        if (!found)
            continue;
        // Other tiles in the stack do not count as covering; only a cover on the cell or a bad guy
        // chip in it does.
        const bool covered =
            cell.covers.hasAny() || (cell.currentChip && cell.currentChip->isBadGuy());
        return covered ? HoldsCovered : HoldsExposed;
    }
    return HoldsNone;
}

}  // namespace

// Bonuses are compared by address, so only the shared instances match. Both bomb bonuses fold into
// one id, and null or any other bonus gives BonusNone.
int32_t QAMoveFinder::BonusToID(const Bonus* bonus) {
    if (bonus == &Bonus::SquareMine)
        return BonusMine;
    if (bonus == &Bonus::FourLineVertical)
        return BonusLineH;
    if (bonus == &Bonus::FourLineHorizontal)
        return BonusLineV;
    if (bonus == &Bonus::CrossBomb || bonus == &Bonus::CornerBomb)
        return BonusBomb;
    if (bonus == &Bonus::FiveOmni)
        return BonusOmni;
    if (bonus == &Bonus::EnclaveTint)
        return BonusTint;
    return BonusNone;
}

// Rough likelihood that a partner bonus of this kind turns up; scoreMadeOpportunity uses it as a
// weight. The six real bonuses add up to 0.96. The 1 for BonusNone has no effect there, since a
// pair with BonusNone scores 0.
double QAMoveFinder::BonusMakingChance(int32_t id) {
    switch (id) {
        case BonusNone:
            return 1;
        case BonusMine:
        case BonusLineH:
        case BonusLineV:
        case BonusBomb:
            return 0.2;
        case BonusOmni:
            return 0.1;
        case BonusTint:
            return 0.06;
        default:
            return 0;
    }
}

// The numeric worth of a single progress point on the scale of the missile scores, so that a hit
// plate can be added to cell values directly.
double QAMoveFinder::ProgressValue() {
    EvalScore score;
    score.reset();
    score.addScore(EvalScore::ScoreProgress);
    return score.toNumericScore();
}

// The hit source describes an imagined swap match and carries the predict flag. It is reused by
// the target scans and by the cover tests for coloured cells.
QAMoveFinder::QAMoveFinder() : bestSoFar_(new InteractEvaluation()) {
    hitSource_.sourceId = HitSource::ID_SWAP_MATCH;
    hitSource_.colorMask = 0;
    hitSource_.tag = 0;
    hitSource_.flags = HitSource::FLAG_PREDICT;
    hitSource_.origin = nullptr;
}

// bestSoFar_ may by now be a record that began as the shared scratch one, because keepBest trades
// the two. Ownership follows the pointer, so deleting what the finder holds at the end is right.
QAMoveFinder::~QAMoveFinder() {
    clearMoves();
    delete bestSoFar_;
}

// The finder owns the moves it made. all_ and scores_ run in parallel, entry for entry, and must
// be emptied together.
void QAMoveFinder::clearMoves() {
    for (EngineMove* move : all_)
        move->dispose();
    all_.clear();
    scores_.clear();
}

// Keeps plain pointers to the field, its engine and the generator, so these must outlive the run.
// Starting again disposes the moves of the previous run, which ends the life of pointers handed
// out by getBestMove.
void QAMoveFinder::start(Field& field, kestrel::JavaLCG& rng, IMoveComparator&) {
    rng_ = &rng;
    field_ = &field;
    engine_ = &field.engine();
    hasAny_ = false;
    index_ = 0;
    candidates_ = 0;
    bestScore_ = 0;
    bestIndex_ = -1;
    clearMoves();
    pureBuilt_ = false;
    jamBuilt_ = false;
    scoreSource_ = nullptr;
    orderSource_ = nullptr;
    from_ = to_ = nullptr;
    // Depths must come before any score map, as computeScore reads topology_. The maps themselves
    // are built at first use, which the two cleared flags force anew for each run.
    computeDepths();
    buildFeatures();
    visitedValue_.assign(field.activeCells.size(), 0);
    visitedStack_.clear();
    scoreStack_.clear();
}

// The move stays owned by the finder; null means that no valid move has been rated yet.
EngineMove* QAMoveFinder::getBestMove() const {
    return hasAny_ && bestIndex_ >= 0 ? all_[static_cast<size_t>(bestIndex_)] : nullptr;
}

EngineMove* QAMoveFinder::getRandomMove(kestrel::JavaLCG& rng) const {
    if (all_.empty())
        return nullptr;
    return all_[static_cast<size_t>(rng.nextInt(static_cast<int32_t>(all_.size())))];
}

// Handles one cell per call so that the work can be spread over steps. It returns true when no
// cell is left or start was never called. As all four directions are tried from every cell, two
// neighbours are rated twice, once from each side.
bool QAMoveFinder::process() {
    if (!field_ || index_ >= field_->activeCells.size())
        return true;
    EngineCell& cell = *field_->activeCells[index_];
    SwapManager& swaps = field_->swapManager();
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    for (const Offset& offset : kScan) {
        EngineCell* neighbour = field_->getActiveCell(r + offset.row, c + offset.column);
        if (!neighbour)
            continue;
        if (!swaps.evaluateSwap(r, c, neighbour->row, neighbour->column, scratch()).valid)
            continue;
        // Pushed before keepBest, which takes the last index of all_ as the index of the move
        // being rated.
        all_.push_back(InteractMoveSwap::Make(r, c, neighbour->row, neighbour->column));
        // The rating starts from the depths of the cells involved, so of two otherwise equal moves
        // the one further below the generators wins.
        totalScore = depth(cell) + depth(*neighbour);
        {
            // The rating reads colours and chips from the cells as they would lie after the swap.
            // The inner scope puts the chips back before the next neighbour is tried, for which
            // evaluateSwap needs the real board.
            const TemporarySwap exchange(cell, *neighbour);
            evaluateInteraction(cell, *neighbour, *scratch());
        }
        keepBest(scratch());
    }
    if (swaps.evaluateUse(r, c, scratch()).valid) {
        all_.push_back(InteractMoveUse::Make(r, c));
        totalScore = depth(cell);
        evaluateInteraction(cell, cell, *scratch());
        keepBest(scratch());
    }
    ++index_;
    return false;
}

// Records the score of the newest move and decides whether it becomes the best. The first move is
// kept whatever its score, so a negative total can still win when nothing better follows.
void QAMoveFinder::keepBest(InteractEvaluation*& record) {
    const double v = totalScore;
    scores_.push_back(v);
    bool keep = false;
    if (!hasAny_ || v > bestScore_) {
        keep = true;
        candidates_ = 0;
    } else if (v == bestScore_) {
        ++candidates_;
        keep = rng_->nextInt(candidates_) == 0;
    }
    hasAny_ = true;
    if (!keep)
        return;
    // Trading pointers keeps the winning evaluation without copying it; the old best record
    // becomes the scratch record for the next move.
    std::swap(record, bestSoFar_);
    bestIndex_ = static_cast<int32_t>(all_.size()) - 1;
    bestScore_ = v;
}

// Depth below the generators: 0 when fed by a generator or without an active incoming edge,
// else 1 + the mean depth of the sources. Walked with an explicit stack; an edge back into a
// cell still being walked (a gravity cycle, as portals can close) adds 0.
void QAMoveFinder::computeDepths() {
    // Uses activeIndex as the position in activeCells, here and in the other per-cell arrays, so
    // both must agree for every active cell.
    const std::vector<EngineCell*>& cells = field_->activeCells;
    topology_.assign(cells.size(), 0);
    // State 0 is unseen, 1 is on the stack and 2 is finished with its depth known.
    std::vector<uint8_t> state(cells.size(), 0);
    std::vector<EngineCell*> stack;
    // Gives the cell's position, or -1 for null, for an inactive cell and for one whose index does
    // not lead back to it, so a foreign cell cannot index the arrays.
    const auto slot = [&](const EngineCell* cell) -> int32_t {
        return cell && cell->active && cell->activeIndex >= 0 &&
                       static_cast<size_t>(cell->activeIndex) < cells.size() &&
                       cells[static_cast<size_t>(cell->activeIndex)] == cell
                   ? cell->activeIndex
                   : -1;
    };
    for (EngineCell* root : cells) {
        if (state[static_cast<size_t>(root->activeIndex)] == 2)
            continue;
        stack.push_back(root);
        state[static_cast<size_t>(root->activeIndex)] = 1;
        while (!stack.empty()) {
            EngineCell* cell = stack.back();
            bool pushed = false;
            // Pushes one unseen source at a time and comes back to this cell later. A cell gets
            // its depth only when no source is left unseen.
            for (CellEdge* e = cell->ingoingFirst; e && !pushed; e = e->nextIngoing) {
                if (!e->isActive(*field_) || !e->source || e->generator())
                    continue;
                const int32_t s = slot(e->source);
                if (s >= 0 && state[static_cast<size_t>(s)] == 0) {
                    state[static_cast<size_t>(s)] = 1;
                    stack.push_back(e->source);
                    pushed = true;
                }
            }
            if (pushed)
                continue;
            int64_t sum = 0;
            int64_t count = 0;
            bool fed = false;
            for (CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
                if (!e->isActive(*field_))
                    continue;
                // One generator is enough: the cell counts as fed and gets depth 0 however deep
                // its other sources lie.
                if (!e->source || e->generator()) {
                    fed = true;
                    break;
                }
                ++count;
                const int32_t s = slot(e->source);
                if (s >= 0 && state[static_cast<size_t>(s)] == 2)
                    sum += topology_[static_cast<size_t>(s)];
            }
            const size_t i = static_cast<size_t>(cell->activeIndex);
            // The mean is an integer division: sources of depth 2 and 3 give 1 + 5 / 2 = 3. A
            // source that is not finished is still in count, so it pulls the mean down.
            topology_[i] = fed || count == 0 ? 0 : static_cast<int32_t>(1 + sum / count);
            state[i] = 2;
            stack.pop_back();
        }
    }
}

int32_t QAMoveFinder::depth(const EngineCell& cell) const {
    const int32_t i = cell.activeIndex;
    return i >= 0 && static_cast<size_t>(i) < topology_.size() ? topology_[static_cast<size_t>(i)]
                                                               : 0;
}

// Notes once per run what lies on the board, so that each rating can skip the scans for blockers
// that are absent. Super cells under a cover are left out, and nest pieces are listed one by one
// with their cells.
void QAMoveFinder::buildFeatures() {
    chocolate_ = hotlava_ = grass_ = gum_ = false;
    superCells_.clear();
    nests_.clear();
    const EngineColor* super = engine_->colors().getSuperColor();
    for (EngineCell* cell : field_->activeCells) {
        if (!cell->covers.hasAny() && GetColor(cell) == super)
            superCells_.push_back(cell);
        for (Cover* cover = cell->covers.top; cover; cover = cover->next) {
            if (auto* nest = dynamic_cast<CoverNestPiece*>(cover))
                nests_.emplace_back(cell, nest);
            if (const auto* bound = dynamic_cast<const CoverBound*>(cover)) {
                chocolate_ = chocolate_ || bound->type == CoverBound::TYPE_CHOCOLATE;
                hotlava_ = hotlava_ || bound->type == CoverBound::TYPE_HOTLAVA;
                gum_ = gum_ || bound->type == CoverBound::TYPE_GUM;
            }
        }
        for (const Tile* tile = cell->tiles.top; tile; tile = tile->next) {
            gum_ = gum_ || dynamic_cast<const TileEngineGum*>(tile) != nullptr;
            grass_ = grass_ || dynamic_cast<const TileEngineGrass*>(tile) != nullptr;
        }
    }
}

// Weighs what a bonus may bring later, from 0 in the last three moves to 1 while at least as many
// moves are left as were played. With 10 left at turn 20 it is 10 / (10 + 20 - 3), about 0.37. The
// denominator stays positive, since m is at least 4 and t greater than m there.
double QAMoveFinder::futureFactor() const {
    const int32_t m = engine_->movesLeft;
    const int32_t t = engine_->turn();
    if (m <= 3)
        return 0;
    if (m < t)
        return static_cast<double>(m) / (static_cast<double>(m) + t - 3);
    return 1;
}

// Builds the asked map at its first use and keeps it until the next start. The order list of the
// same map is filled along with it.
const std::vector<double>& QAMoveFinder::map(Map which) {
    if (which == Map::Jam) {
        if (!jamBuilt_) {
            computeScore(jamScore_, jamOrder_, true);
            jamBuilt_ = true;
        }
        return jamScore_;
    }
    if (!pureBuilt_) {
        computeScore(pureScore_, pureOrder_, false);
        pureBuilt_ = true;
    }
    return pureScore_;
}

double QAMoveFinder::value(Map which, const EngineCell& cell) {
    const std::vector<double>& values = map(which);
    const int32_t i = cell.activeIndex;
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0;
}

// Fills one value per active cell plus the list of cells from best to worst. The value is the
// missile targeting score, plus the squared depth, spread over the neighbours.
void QAMoveFinder::computeScore(std::vector<double>& out, std::vector<int32_t>& order, bool jam) {
    EvalScoreBuilder builder;
    const int32_t moves = engine_->movesLeft;
    builder.setMode(moves <= 3                ? EvalScoreBuilder::ModeValeSplash
                    : moves > engine_->turn() ? EvalScoreBuilder::ModeAlt
                                              : EvalScoreBuilder::ModeAmbermoor);
    builder.setUsesNeighbourhood(false);
    const int32_t both = HitSource::FLAG_JAM | HitSource::FLAG_ENERGYCUBE;
    // hitSource_ serves both maps, so the pure map has to clear the two flags that the jam map
    // sets.
    hitSource_.flags = jam ? (hitSource_.flags | both) : (hitSource_.flags & ~both);

    const std::vector<EngineCell*>& cells = field_->activeCells;
    MissileTargetSearch& search = field_->missileLauncher().search;
    search.scanTargetForSource(hitSource_, builder);
    out.assign(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellEvaluation* evaluation = search.getCellEvaluation(cells[i]);
        const double numeric = evaluation ? evaluation->score.toNumericScore() : 0;
        const double d = topology_[i];
        // Negative scores count as 0, so a bad target does not eat up the depth bonus; depth 3
        // adds 9.
        out[i] = std::max(0.0, numeric) + d * d;
    }
    // Must follow the loop above, which still reads the evaluations of the scan.
    search.clearScan();

    // Three passes give each cell a quarter, an eighth and a twelfth of its straight neighbours'
    // values. Reading from a copy keeps a pass independent of the cell order. For two lone
    // neighbours worth 80 and 0 the passes give 80 and 20, then 82.5 and 30, then 85 and 36.875.
    std::vector<double> previous;
    for (int32_t pass = 0; pass < 3; ++pass) {
        previous = out;
        const double share = 0.25 / (pass + 1);
        for (size_t i = 0; i < cells.size(); ++i) {
            for (const Offset& side : kSides) {
                const EngineCell* n =
                    field_->getActiveCell(cells[i]->row + side.row, cells[i]->column + side.column);
                if (n)
                    out[i] += previous[static_cast<size_t>(n->activeIndex)] * share;
            }
        }
    }

    std::vector<int64_t> cut(cells.size(), 0);
    order.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        // The limit keeps the cast within int64_t. Only whole numbers are compared, so 7.9 and 7.1
        // tie, and a cell worth less than 1 does not enter the list.
        cut[i] = out[i] >= 9.0e18 ? std::numeric_limits<int64_t>::max()
                                  : static_cast<int64_t>(std::max(0.0, out[i]));
        if (cut[i] > 0)
            order.push_back(static_cast<int32_t>(i));
    }
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const int64_t va = cut[static_cast<size_t>(a)];
        const int64_t vb = cut[static_cast<size_t>(b)];
        // The cell index breaks ties, which makes the order the same on every run although
        // std::sort is not stable.
        return va != vb ? va > vb : a < b;
    });
}

// Sets the values and the order together, because visitHighest takes a cell from the one and its
// score from the other. map comes first, as it fills the order on first use.
void QAMoveFinder::useMap(Map which) {
    scoreSource_ = &map(which);
    orderSource_ = which == Map::Jam ? &jamOrder_ : &pureOrder_;
}

// One source of jam or energy cubes among the cells is enough to rate the hits with the jam map,
// since the move would carry that effect along.
void QAMoveFinder::chooseMap(std::initializer_list<const EngineCell*> cells) {
    bool jam = false;
    for (const EngineCell* cell : cells)
        jam = jam || cell->isJamSource(*field_) || cell->isEnergycubeSource(*field_);
    useMap(jam ? Map::Jam : Map::Pure);
}

void QAMoveFinder::chooseMap(const std::vector<EngineCell*>& cells) {
    bool jam = false;
    for (const EngineCell* cell : cells)
        jam = jam || cell->isJamSource(*field_) || cell->isEnergycubeSource(*field_);
    useMap(jam ? Map::Jam : Map::Pure);
}

// Begins a rating with no cell or border counted and no map chosen. Helpers that find no map fall
// back to the pure one.
void QAMoveFinder::clearVisits() {
    std::fill(visitedValue_.begin(), visitedValue_.end(), 0);
    visitedBorders_.clear();
    scoreSource_ = nullptr;
}

bool QAMoveFinder::isVisited(const EngineCell& cell) const {
    const int32_t i = cell.activeIndex;
    return i >= 0 && static_cast<size_t>(i) < visitedValue_.size() &&
           visitedValue_[static_cast<size_t>(i)] != 0;
}

// Marks the cell and adds its value without asking whether it was counted before, so callers that
// want it counted once test isVisited first. The cell must be an active one, as its index is used
// unchecked.
void QAMoveFinder::visitCell(EngineCell& cell) {
    if (!scoreSource_)
        useMap(Map::Pure);
    const size_t i = static_cast<size_t>(cell.activeIndex);
    visitedValue_[i] = 1;
    totalScore += (*scoreSource_)[i] + VisitBase;
}

void QAMoveFinder::visitIndirectCell(EngineCell* cell) {
    if (cell && !isVisited(*cell))
        visitCell(*cell);
}

// The insert comes first, so a border is asked once per rating, even if its plate did not respond
// that time. direct selects the response to a match over the border instead of the one to a hit on
// the cell.
void QAMoveFinder::visitBorder(EngineBorder* border, bool direct) {
    if (!border || !visitedBorders_.insert(border).second)
        return;
    const Plate* plate = border->plate();
    if (!plate)
        return;
    if (direct ? plate->willRespondToMatchOver(*field_) : plate->willRespondToCellHit(*field_))
        totalScore += ProgressValue();
}

// For cells that belong to a match or are used. A border counts only when the cells on both sides
// are hit: with A visited before B, A finds B unvisited and adds nothing, then B finds A and
// counts the border once.
void QAMoveFinder::visitDirectCell(EngineCell& cell) {
    if (isVisited(cell))
        return;
    visitCell(cell);
    for (size_t k = 0; k < 4; ++k) {
        EngineBorder* border = field_->getAnyBorder(cell.row, cell.column, *kSideOf[k]);
        const EngineCell* across =
            field_->getActiveCell(cell.row + kSides[k].row, cell.column + kSides[k].column);
        if (border && across && isVisited(*across))
            visitBorder(border, true);
    }
}

// Counts the neighbour only if something in it would respond, to a match of the source's colour or
// to a splash. Its borders are looked at from the side of cells already visited, as a hit and not
// as a match.
void QAMoveFinder::visitNeighbourCell(const EngineCell& source, EngineCell* cell, bool match) {
    if (!cell || isVisited(*cell))
        return;
    if (match ? !cell->willRespondToNearMatch(*field_, GetColor(&source))
              : !cell->willRespondToSuperchargeSplash(*field_, 0))
        return;
    for (size_t k = 0; k < 4; ++k) {
        const EngineCell* across =
            field_->getActiveCell(cell->row + kSides[k].row, cell->column + kSides[k].column);
        if (across && isVisited(*across))
            visitBorder(field_->getAnyBorder(cell->row, cell->column, *kSideOf[k]), false);
    }
    visitCell(*cell);
}

void QAMoveFinder::visitNeighbours(const EngineCell& cell, bool match) {
    for (const Offset& side : kSides)
        visitNeighbourCell(
            cell, field_->getActiveCell(cell.row + side.row, cell.column + side.column), match);
}

// Stands for an effect that picks its own target. Since the chosen cell is marked, a second call
// takes the next best one, and when every listed cell is visited nothing is added.
void QAMoveFinder::visitHighest() {
    if (!scoreSource_)
        useMap(Map::Pure);
    for (const int32_t i : *orderSource_) {
        if (visitedValue_[static_cast<size_t>(i)] == 0) {
            visitCell(*field_->activeCells[static_cast<size_t>(i)]);
            return;
        }
    }
}

// Visits outwards from the given position, which itself is left out. The position may lie outside
// the frame, as visitBombLine passes rows and columns next to its cell.
void QAMoveFinder::visitLineAt(int32_t row, int32_t column, Line line) {
    const FieldFrame& frame = field_->activeFrame;
    if (frame.isEmpty())
        return;
    const bool horizontal = line == Line::Horizontal;
    const int64_t n = horizontal ? frame.columns() : frame.rows();
    // Steps that leave the frame find no cell: each sense stops at the frame's edge.
    const int64_t at = horizontal ? column : row;
    const int64_t low = horizontal ? frame.minColumn : frame.minRow;
    const int64_t high = horizontal ? frame.maxColumn : frame.maxRow;
    // With columns 0 to 8 and column 2, the longer side has 6 steps, so k runs from 1 to 6; the
    // left side finds cells for the first two steps only.
    const int64_t last = std::min(n - 1, std::max(high - at, at - low));
    for (int64_t k = 1; k <= last; ++k) {
        const int32_t step = static_cast<int32_t>(k);
        if (horizontal) {
            visitIndirectCell(at + k <= high ? field_->getActiveCell(row, column + step) : nullptr);
            visitIndirectCell(at - k >= low ? field_->getActiveCell(row, column - step) : nullptr);
        } else {
            visitIndirectCell(at + k <= high ? field_->getActiveCell(row + step, column) : nullptr);
            visitIndirectCell(at - k >= low ? field_->getActiveCell(row - step, column) : nullptr);
        }
    }
}

void QAMoveFinder::visitLine(const EngineCell& cell, Line line) {
    visitLineAt(cell.row, cell.column, line);
}

// Three rows and three columns around the cell. Each line skips its own starting position, but a
// crossing line covers it: (r + 1, q) is reached by the column q. The centre itself is not visited
// here.
void QAMoveFinder::visitBombLine(const EngineCell& cell) {
    const int32_t r = cell.row;
    const int32_t q = cell.column;
    visitLineAt(r, q, Line::Horizontal);
    visitLineAt(r + 1, q, Line::Horizontal);
    visitLineAt(r - 1, q, Line::Horizontal);
    visitLineAt(r, q + 1, Line::Vertical);
    visitLineAt(r, q - 1, Line::Vertical);
    visitLineAt(r, q, Line::Vertical);
}

// Radius 1 covers 3 by 3 cells and radius 2 covers 5 by 5; cells already visited add nothing.
void QAMoveFinder::visitBombArea(EngineCell& cell, int32_t radius, bool fall) {
    for (int32_t dr = -radius; dr <= radius; ++dr) {
        for (int32_t dc = -radius; dc <= radius; ++dc)
            visitIndirectCell(field_->getActiveCell(cell.row + dr, cell.column + dc));
    }
    if (!fall)
        return;
    // A bomb of the default set falls into the space it cleared before its second blast.
    EngineCell* current = &cell;
    // Follows strong edges for at most five steps, and only into cells already visited, which
    // stand for the cleared space. If one edge leads a row down into the blast, the second blast
    // of radius 1 adds the row below the first.
    for (int32_t step = 0; step < 5; ++step) {
        EngineCell* next = nullptr;
        for (CellEdge* e = current->outgoingFirst; e; e = e->nextOutgoing) {
            if (e->type == &CellEdgeType::Strong && e->target && e->target->active &&
                isVisited(*e->target)) {
                next = e->target;
                break;
            }
        }
        if (!next)
            break;
        current = next;
    }
    // Passing false ends the recursion after this second blast.
    visitBombArea(*current, radius, false);
}

void QAMoveFinder::visitCross(const EngineCell& cell) {
    for (const Offset& o : {Offset{1, 0}, Offset{-1, 0}, Offset{0, 1}, Offset{0, -1}}) {
        if (EngineCell* n = field_->getActiveCell(cell.row + o.row, cell.column + o.column))
            visitCell(*n);
    }
}

// Null stands for no cell, no chip and a chip without a colour alike, so callers need a single
// test.
const EngineColor* QAMoveFinder::GetColor(const EngineCell* cell) {
    if (!cell || !cell->currentChip)
        return nullptr;
    const EngineColor* color = cell->currentChip->getColor();
    return color && color->index != EngineColor::NoneIndex ? color : nullptr;
}

// The mask has one bit for each of the most common colours. The draw keeps the first, replaces it
// by the second with chance 1/2 and by the third with chance 1/3, so three tied colours each come
// out with 1/3.
const EngineColor* QAMoveFinder::getMostCommonColor() {
    const int32_t mask = field_->findMostCommonColors(0, 0, nullptr);
    if (mask == 0)
        return nullptr;
    int32_t kept = -1;
    int32_t found = 0;
    for (int32_t bit = 0; bit < EngineColor::Count; ++bit) {
        if ((mask & (1 << bit)) == 0)
            continue;
        ++found;
        if (rng_->nextInt(found) == 0)
            kept = bit;
    }
    return kept < 0 ? nullptr : engine_->colors().atIndex(kept);
}

// Calls the given method for the cells of one colour whose covers let a match through. Without a
// colour it takes the most common one, and without that it does nothing.
void QAMoveFinder::forEachColorCell(const EngineColor* color,
                                    void (QAMoveFinder::*each)(EngineCell&)) {
    if (!color)
        color = getMostCommonColor();
    if (!color)
        return;
    for (EngineCell* cell : field_->activeCells) {
        if (GetColor(cell) == color && cell->covers.canMatchThroughAll(*field_, hitSource_))
            (this->*each)(*cell);
    }
}

// A coloured cell taken by an omni or tint also splashes its straight neighbours, which count only
// if they respond.
void QAMoveFinder::colorReachAt(EngineCell& cell) {
    visitIndirectCell(&cell);
    visitNeighbours(cell, false);
}

void QAMoveFinder::colorLinesAt(EngineCell& cell) {
    colorReachAt(cell);
    visitLine(cell, Line::Horizontal);
    visitLine(cell, Line::Vertical);
}

void QAMoveFinder::colorBombAt(EngineCell& cell) {
    colorReachAt(cell);
    visitBombArea(cell, 1, true);
}

void QAMoveFinder::colorAltBombAt(EngineCell& cell) {
    visitBombArea(cell, 2, false);
}

void QAMoveFinder::colorAltLineAt(EngineCell& cell) {
    visitLine(cell, Line::Horizontal);
    visitLine(cell, Line::Vertical);
}

// Each matching cell stands for one mine: its four straight neighbours and one target of its own.
void QAMoveFinder::colorAltMineAt(EngineCell& cell) {
    visitCross(cell);
    visitHighest();
}

void QAMoveFinder::visitColor(const EngineColor* color) {
    forEachColorCell(color, &QAMoveFinder::colorReachAt);
}

// BonusLineH stands for both kinds of line here, as colorLinesAt follows the row and the column
// anyway.
void QAMoveFinder::visitColorWith(const EngineColor* color, int32_t bonus) {
    if (bonus == BonusLineH)
        forEachColorCell(color, &QAMoveFinder::colorLinesAt);
    else if (bonus == BonusBomb)
        forEachColorCell(color, &QAMoveFinder::colorBombAt);
    else
        forEachColorCell(color, &QAMoveFinder::colorReachAt);
}

void QAMoveFinder::visitColorAltBomb(const EngineColor* color) {
    forEachColorCell(color, &QAMoveFinder::colorAltBombAt);
}

void QAMoveFinder::visitColorAltLine(const EngineColor* color) {
    forEachColorCell(color, &QAMoveFinder::colorAltLineAt);
}

void QAMoveFinder::visitColorAltMine(const EngineColor* color) {
    forEachColorCell(color, &QAMoveFinder::colorAltMineAt);
}

void QAMoveFinder::visitColored() {
    for (EngineCell* cell : field_->activeCells) {
        if (GetColor(cell))
            visitIndirectCell(cell);
    }
}

void QAMoveFinder::visitAll() {
    for (EngineCell* cell : field_->activeCells)
        visitIndirectCell(cell);
}

// Finds the 5 by 5 window with the highest sum and adds that sum. It marks no cells and ignores
// earlier marks, so it is an estimate on top of the visits. A full window of cells worth 100 gives
// 25 * (100 + 64) = 4100.
void QAMoveFinder::visitAltMineBomb() {
    if (!scoreSource_)
        useMap(Map::Pure);
    const FieldFrame& frame = field_->activeFrame;
    if (frame.isEmpty())
        return;
    // Window sums wrap as 32-bit integers.
    int32_t best = 0;
    for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c) {
            uint32_t sum = 0;
            for (int32_t dr = -2; dr <= 2; ++dr) {
                for (int32_t dc = -2; dc <= 2; ++dc) {
                    if (const EngineCell* n = field_->getActiveCell(r + dr, c + dc)) {
                        const double v = (*scoreSource_)[static_cast<size_t>(n->activeIndex)];
                        // Unsigned addition wraps by definition, while signed overflow would be
                        // undefined; the sum is turned back to signed for the comparison.
                        sum += static_cast<uint32_t>(toInt32(v)) + static_cast<uint32_t>(64);
                    }
                }
            }
            best = std::max(best, static_cast<int32_t>(sum));
        }
    }
    totalScore += best;
}

// Tries the line in every row, or in every column, and adds only the best sum. Lines in different
// rows share no cells, so saving the marks once around the loop is enough. After popVisited the
// cells of the winning line are unvisited again.
void QAMoveFinder::visitAltMineLine(const EngineCell& cell, Line line) {
    const FieldFrame& frame = field_->activeFrame;
    if (frame.isEmpty())
        return;
    pushVisited();
    int32_t best = 0;
    if (line == Line::Horizontal) {
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r) {
            beginScoreGroup();
            visitLineAt(r, cell.column, Line::Horizontal);
            best = std::max(best, endScoreGroup());
        }
    } else {
        for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c) {
            beginScoreGroup();
            visitLineAt(cell.row, c, Line::Vertical);
            best = std::max(best, endScoreGroup());
        }
    }
    popVisited();
    totalScore += best;
}

// Opens a separate sum and sets the running one aside. Groups nest, but each needs its
// endScoreGroup, or the outer total is lost to the rest of the rating.
void QAMoveFinder::beginScoreGroup() {
    scoreStack_.push_back(totalScore);
    totalScore = 0;
}

// Restores the outer total and returns the group's sum without adding it. With 120 set aside and
// 45.7 collected, the result is 45 and totalScore is 120 again.
int32_t QAMoveFinder::endScoreGroup() {
    const double sum = totalScore;
    totalScore = scoreStack_.empty() ? 0 : scoreStack_.back();
    if (!scoreStack_.empty())
        scoreStack_.pop_back();
    return toInt32(sum);
}

// Saves a full copy of the cell marks for a trial that must not influence what follows; popVisited
// brings it back. The border marks are not part of it.
void QAMoveFinder::pushVisited() {
    visitedStack_.push_back(visitedValue_);
}

void QAMoveFinder::popVisited() {
    if (visitedStack_.empty())
        return;
    visitedValue_ = std::move(visitedStack_.back());
    visitedStack_.pop_back();
}

// The total already holds the depths when this starts, and every effect is added to it. A combo
// replaces the normal handling of the move; otherwise matches and activated bonuses are rated, or
// the single chip that is used.
void QAMoveFinder::evaluateInteraction(EngineCell& from, EngineCell& to,
                                       const InteractEvaluation& e) {
    clearVisits();
    from_ = &from;
    to_ = &to;
    if (e.combo) {
        chooseMap({&from, &to});
        const double b = totalScore;
        applyCombo(from, to, e);
        // Scales only what the combo added since b, which leaves the starting depths out. The same
        // pattern weighs partial sums in the methods below.
        totalScore = b + (totalScore - b) * ComboGain;
    } else if (e.type == InteractEvaluation::TypeSwap) {
        for (const SwapMatchShape* shape : e.shapes)
            processMatchShape(shape->cells, shape->madeBonus);
        for (Chip* chip : e.activates) {
            if (chip->currentCell == &from)
                processUseCell(*chip, to, from);
            else
                processUseCell(*chip, from, to);
        }
        if (!scoreSource_)
            useMap(Map::Pure);
        // Comes after all shapes and activated chips, so that cells hit directly are already
        // marked and are not counted again as mere neighbours.
        for (const SwapMatchShape* shape : e.shapes) {
            for (const EngineCell* cell : shape->cells)
                visitNeighbours(*cell, true);
        }
    } else if (from.currentChip) {
        processUseCell(*from.currentChip, from, from);
    }
    // computeFeatures reads the map without a test of its own, so one has to be chosen by now.
    if (!scoreSource_)
        useMap(Map::Pure);
    computeSupers();
    computeFeatures();
}

// Rates one matched shape in order: its cells, the bonuses lying in it, then the bonus it creates.
// The cells are all marked before the bonuses act, so a line or bomb inside the match earns only
// what it hits beyond it.
void QAMoveFinder::processMatchShape(const std::vector<EngineCell*>& cells, const Bonus* bonus) {
    if (cells.empty())
        return;
    chooseMap(cells);
    for (EngineCell* cell : cells)
        visitDirectCell(*cell);
    double b = totalScore;
    // Plain chips pass through here too; their kind matches no bonus, so they add nothing.
    for (EngineCell* cell : cells) {
        if (cell->currentChip)
            visitUsedBonus(*cell, *cell->currentChip, GetColor(cell));
    }
    totalScore = b + (totalScore - b) * BonusUseGain;
    if (!bonus)
        return;
    const int32_t id = BonusToID(bonus);
    EngineCell& first = *cells.front();
    const EngineColor* color = GetColor(&first);
    // A bonus from a super-coloured match is rated in full by its own rules, without the halving
    // and the later chances below.
    if (color && color == engine_->colors().getSuperColor()) {
        visitSuperBonus(cells, id);
        return;
    }
    b = totalScore;
    visitMadeBonus(first, *bonus);
    // A made bonus waits for a later move, so it counts half and less towards the end. With 300
    // before, 400 after and a factor of 0.5, the total is 300 + 100 / 2 * 0.5 = 325.
    totalScore = b + (totalScore - b) / 2 * futureFactor();
    totalScore += scoreMadeOpportunity(first, id);
}

// The cell is visited before its bonus acts, which keeps the bonus from counting its own place.
// The gain applies to the bonus's effect less the price for spending it.
void QAMoveFinder::processUseCell(Chip& chip, EngineCell& cell, EngineCell& other) {
    chooseMap({&cell, &other});
    visitDirectCell(cell);
    const double b = totalScore;
    visitUsedBonus(cell, chip, GetColor(&cell));
    totalScore = b + (totalScore - b) * BonusUseGain;
}

// Adds what the chip's effect would hit from this cell, then takes off part of what the chip could
// have brought in a later combo. The colour matters to the omni and tint kinds only; with none
// given, the most common colour stands in.
void QAMoveFinder::visitUsedBonus(EngineCell& cell, Chip& chip, const EngineColor* color) {
    const ChipKind* kind = chip.getKind();
    int32_t id = BonusNone;
    if (isKind(kind, ChipKind::Mine)) {
        visitHighest();
        id = BonusMine;
    } else if (isKind(kind, ChipKind::Line)) {
        const auto* line = dynamic_cast<const LineChip*>(&chip);
        // A chip of the line kind that is not a LineChip counts as horizontal.
        const bool horizontal = !line || line->direction() == &Direction::Horizontal;
        visitLine(cell, horizontal ? Line::Horizontal : Line::Vertical);
        id = horizontal ? BonusLineH : BonusLineV;
    } else if (isKind(kind, ChipKind::Bomb)) {
        visitBombArea(cell, 1, true);
        id = BonusBomb;
    } else if (isKind(kind, ChipKind::Omni)) {
        visitColor(color);
        id = BonusOmni;
    } else if (isKind(kind, ChipKind::Tint)) {
        visitColor(chip.getColor());
        visitColor(color);
        id = BonusTint;
    } else if (isKind(kind, ChipKind::AltMine)) {
        visitHighest();
        visitCross(cell);
        id = BonusMine;
    } else if (isKind(kind, ChipKind::AltLine)) {
        // The alternate line chips carry no direction of their own yet: horizontal.
        visitLine(cell, Line::Horizontal);
        id = BonusLineH;
    } else if (isKind(kind, ChipKind::AltBomb)) {
        visitBombArea(cell, 2, false);
        id = BonusBomb;
    } else if (isKind(kind, ChipKind::AltOmni)) {
        visitColor(color);
        id = BonusOmni;
    }
    // With three moves or fewer left futureFactor is 0, so spending a bonus costs nothing. An
    // unmatched kind keeps BonusNone and costs nothing either.
    totalScore -= scoreMadeOpportunity(cell, id) * SpentOpportunity;
}

// Rates the bonus as if it went off at the first cell of the match that made it; processMatchShape
// then discounts the result.
void QAMoveFinder::visitMadeBonus(EngineCell& cell, const Bonus& bonus) {
    const bool alternate = engine_->getBonusMode() == BonusMode::Alternate;
    if (&bonus == &Bonus::SquareMine)
        visitHighest();
    else if (&bonus == &Bonus::FourLineVertical)
        visitLine(cell, Line::Vertical);
    else if (&bonus == &Bonus::FourLineHorizontal)
        visitLine(cell, Line::Horizontal);
    else if (&bonus == &Bonus::CrossBomb || &bonus == &Bonus::CornerBomb)
        visitBombArea(cell, alternate ? 2 : 1, true);
    else if (&bonus == &Bonus::FiveOmni || &bonus == &Bonus::EnclaveTint)
        visitColor(GetColor(&cell));
}

// cells must not be empty, as the bomb case takes the first one; processMatchShape has returned
// early in that case.
void QAMoveFinder::visitSuperBonus(const std::vector<EngineCell*>& cells, int32_t id) {
    switch (id) {
        case BonusMine:
            // One free target for each cell of the match, so a match of four picks the four best
            // cells still unvisited.
            for (size_t i = 0; i < cells.size(); ++i)
                visitHighest();
            break;
        case BonusLineH:
            for (const EngineCell* cell : cells)
                visitLine(*cell, Line::Horizontal);
            break;
        case BonusLineV:
            for (const EngineCell* cell : cells)
                visitLine(*cell, Line::Vertical);
            break;
        case BonusBomb:
            visitBombArea(*cells.front(), 3, false);
            break;
        case BonusOmni:
            visitAll();
            break;
        case BonusTint: {
            const double b = totalScore;
            visitAll();
            totalScore = b + (totalScore - b) * SuperTint;
            break;
        }
        default:
            break;
    }
}

// The expected worth of holding this bonus: the score of its combo with each possible partner,
// times the partner's chance, times half the future factor. If every combo scored 100 with a
// factor of 1, the result would be 100 * 0.96 * 0.5 = 48.
double QAMoveFinder::scoreMadeOpportunity(EngineCell& cell, int32_t make) {
    if (make <= BonusNone || make > BonusTint)
        return 0;
    const double weight = 0.5 * futureFactor();
    double sum = 0;
    for (int32_t p = BonusNone; p <= BonusTint; ++p)
        sum += scoreComboOpportunity(cell, make, p) * BonusMakingChance(p) * weight;
    return sum;
}

// Puts the higher id first, as visitComboRow expects, and plays the combo as a trial. Cell marks
// and total are as before when it returns; only the sum, cut to a whole number, comes out.
double QAMoveFinder::scoreComboOpportunity(EngineCell& cell, int32_t a, int32_t b) {
    if (a < b)
        std::swap(a, b);
    // Every pair of two bonus ids has a row; nothing pairs with id 0.
    if (b <= BonusNone || a > BonusTint)
        return 0;
    pushVisited();
    beginScoreGroup();
    visitComboRow(cell, a, b);
    popVisited();
    return endScoreGroup();
}

// The branches look for omni and tint in a and for the mine in b, so the pair must arrive ordered.
// The alternate bonus mode has its own table. In both tables the last branch is left with two line
// bonuses.
void QAMoveFinder::visitComboRow(EngineCell& cell, int32_t a, int32_t b) {
    const bool line = b == BonusLineH || b == BonusLineV;
    const bool colour = a == BonusOmni || a == BonusTint;
    if (engine_->getBonusMode() == BonusMode::Alternate) {
        if (colour) {
            // These rows take the most common colour and so may draw from the generator; changing
            // how often they run changes later random choices.
            if (b == BonusMine)
                visitColorAltMine(getMostCommonColor());
            else if (line)
                visitColorAltLine(getMostCommonColor());
            else if (b == BonusBomb)
                visitColorAltBomb(getMostCommonColor());
            else
                visitAll();
        } else if (a == BonusMine) {
            visitCross(cell);
            for (int32_t i = 0; i < 3; ++i)
                visitHighest();
        } else if (b == BonusMine) {
            visitCross(cell);
            if (a == BonusLineH)
                visitAltMineLine(cell, Line::Horizontal);
            else if (a == BonusLineV)
                visitAltMineLine(cell, Line::Vertical);
            else
                visitAltMineBomb();
        } else if (a == BonusBomb && b == BonusBomb) {
            visitBombArea(cell, 3, false);
        } else if (a == BonusBomb) {
            visitBombLine(cell);
        } else {
            visitLine(cell, Line::Horizontal);
            visitLine(cell, Line::Vertical);
        }
        return;
    }
    if (colour) {
        if (b == BonusMine) {
            visitHighest();
            visitHighest();
            visitColor(GetColor(&cell));
        } else if (line) {
            visitColorWith(GetColor(&cell), BonusLineH);
        } else if (b == BonusBomb) {
            visitColorWith(GetColor(&cell), BonusBomb);
        } else {
            visitAll();
        }
    } else if (a == BonusMine) {
        for (int32_t i = 0; i < 3; ++i)
            visitHighest();
    } else if (b == BonusMine) {
        visitHighest();
        visitHighest();
        if (a == BonusLineH)
            visitLine(cell, Line::Horizontal);
        else if (a == BonusLineV)
            visitLine(cell, Line::Vertical);
        else
            visitBombArea(cell, 1, true);
    } else if (a == BonusBomb && b == BonusBomb) {
        visitBombArea(cell, 2, true);
    } else if (a == BonusBomb) {
        visitBombLine(cell);
    } else {
        visitLine(cell, Line::Horizontal);
        visitLine(cell, Line::Vertical);
    }
}

// Rates a combo of the two chips around the target cell. Each pair is asked for as higher kind,
// then lower kind, the order that kindHigher and kindLower give, so one test per pair is enough.
void QAMoveFinder::applyCombo(EngineCell& from, EngineCell& to, const InteractEvaluation& e) {
    const ChipKind* high = e.combo->kindHigher();
    const ChipKind* low = e.combo->kindLower();
    const auto is = [&](const ChipKind& h, const ChipKind& l) { return high == &h && low == &l; };
    // If one chip has no colour, the other's is used for both. If neither has one, null is passed
    // on and the colour visits take the most common colour.
    const EngineColor* first = GetColor(&from) ? GetColor(&from) : GetColor(&to);
    const EngineColor* second = GetColor(&to) ? GetColor(&to) : GetColor(&from);
    if (is(ChipKind::Mine, ChipKind::Mine)) {
        for (int32_t i = 0; i < 3; ++i)
            visitHighest();
    } else if (is(ChipKind::Line, ChipKind::Line) || is(ChipKind::AltLine, ChipKind::AltLine)) {
        visitLine(to, Line::Vertical);
        visitLine(to, Line::Horizontal);
    } else if (is(ChipKind::Bomb, ChipKind::Line) || is(ChipKind::AltBomb, ChipKind::AltLine)) {
        visitBombLine(to);
    } else if (is(ChipKind::Bomb, ChipKind::Bomb)) {
        visitBombArea(to, 2, true);
    } else if (is(ChipKind::Omni, ChipKind::Omni) || is(ChipKind::AltOmni, ChipKind::AltOmni)) {
        visitAll();
    } else if (is(ChipKind::Tint, ChipKind::Omni)) {
        visitAll();
        totalScore *= 2;
    } else if (is(ChipKind::Tint, ChipKind::Tint)) {
        visitColored();
        totalScore *= 3;
    } else if (is(ChipKind::Omni, ChipKind::Mine)) {
        visitHighest();
        visitHighest();
        visitColor(first);
    } else if (is(ChipKind::Omni, ChipKind::Line)) {
        visitColor(first);
        totalScore *= 2;
    } else if (is(ChipKind::Omni, ChipKind::Bomb)) {
        visitColor(first);
        totalScore *= 3;
    } else if (is(ChipKind::Tint, ChipKind::Mine)) {
        visitHighest();
        visitHighest();
        visitColor(first);
        visitColor(second);
    } else if (is(ChipKind::Tint, ChipKind::Line)) {
        visitColor(first);
        visitColor(second);
        totalScore *= 2;
    } else if (is(ChipKind::Tint, ChipKind::Bomb)) {
        visitColor(first);
        visitColor(second);
        totalScore *= 3;
    } else if (is(ChipKind::AltOmni, ChipKind::AltBomb)) {
        visitColorAltBomb(first);
    } else if (is(ChipKind::AltOmni, ChipKind::AltLine)) {
        visitColorAltLine(first);
    } else if (is(ChipKind::AltOmni, ChipKind::AltMine)) {
        visitColorAltMine(first);
    } else if (is(ChipKind::AltBomb, ChipKind::AltBomb)) {
        visitBombArea(to, 3, false);
    } else if (is(ChipKind::AltBomb, ChipKind::AltMine)) {
        visitCross(to);
        visitAltMineBomb();
    } else if (is(ChipKind::AltLine, ChipKind::AltMine)) {
        visitCross(to);
        // Alternate line chips carry no direction of their own yet: horizontal.
        visitAltMineLine(to, Line::Horizontal);
    } else if (is(ChipKind::AltMine, ChipKind::AltMine)) {
        visitCross(to);
        for (int32_t i = 0; i < 3; ++i)
            visitHighest();
    } else {
        // A pair without a rule of its own counts one free target plus the separate effect of each
        // chip, rated at the opposite cell.
        visitHighest();
        if (to.currentChip)
            visitUsedBonus(from, *to.currentChip, first);
        if (from.currentChip)
            visitUsedBonus(to, *from.currentChip, first);
    }
}

// Credits super chips that the move leaves on the board: each one picks a best unvisited cell, and
// the sum is scaled by RemainingSupers.
void QAMoveFinder::computeSupers() {
    const EngineColor* super = engine_->colors().getSuperColor();
    // The cells taken at start, but the two cells of a swap as they are now.
    const auto counts = [&](const EngineCell* cell) {
        return !isVisited(*cell) && !cell->covers.hasAny() && GetColor(cell) == super;
    };
    int32_t count = 0;
    // The cells are counted before any target is picked, because visitHighest marks cells and
    // could take a super cell out of the count.
    for (const EngineCell* cell : superCells_) {
        if (cell != from_ && cell != to_ && counts(cell))
            ++count;
    }
    if (from_ && counts(from_))
        ++count;
    // When a chip is used from and to are the same cell, which must not count twice.
    if (to_ && to_ != from_ && counts(to_))
        ++count;
    if (count == 0)
        return;
    const double b = totalScore;
    for (int32_t i = 0; i < count; ++i)
        visitHighest();
    totalScore = b + RemainingSupers * (totalScore - b);
}

// Scans the board for one kind of growing piece through the given test and charges at most once
// per kind, not once per piece. The charge is the map value of the last holding cell in field
// order, with a different multiplier once a covered piece stays unhit.
void QAMoveFinder::growthPenalty(GrowthHold holds, int32_t kind) {
    unhitMultiplier_ = 1;
    const EngineCell* last = nullptr;
    for (const EngineCell* cell : field_->activeCells) {
        const int32_t held = holds(*cell, kind);
        if (held == HoldsNone)
            continue;
        if (!isVisited(*cell)) {
            // An exposed piece the move leaves alone: this kind earns no penalty.
            if (held == HoldsExposed)
                return;
            unhitMultiplier_ = CoveredGrowth;
        }
        last = cell;
    }
    if (last)
        totalScore -= (*scoreSource_)[static_cast<size_t>(last->activeIndex)] * unhitMultiplier_;
}

void QAMoveFinder::computeFeatures() {
    if (chocolate_)
        growthPenalty(coverHold, CoverBound::TYPE_CHOCOLATE);
    if (hotlava_)
        growthPenalty(coverHold, CoverBound::TYPE_HOTLAVA);
    if (gum_)
        growthPenalty(tileHold, GumTile);
    if (grass_)
        growthPenalty(tileHold, GrassTile);
    // Birds and clams are not pieces of this engine yet; nests are.
    for (const auto& [cell, nest] : nests_) {
        // A nest costs more the fewer levels it has: the factor is 4 at level 1, 1 at level 2, and
        // none from level 3 on. At level 1 a cell worth 10 takes 40 off.
        const int32_t levels = nest->getLevels(*field_);
        if (levels >= 3)
            continue;
        const CoverNestPiece* other = nest->getOtherPiece(*field_);
        const EngineCell* otherCell = other ? other->cell : nullptr;
        // Hitting either piece spares the pair. Otherwise each listed piece is charged with the
        // value of its own cell.
        if (isVisited(*cell) || (otherCell && isVisited(*otherCell)))
            continue;
        const double factor = static_cast<double>(3 - levels) * (3 - levels);
        totalScore -= (*scoreSource_)[static_cast<size_t>(cell->activeIndex)] * factor;
    }
}

}  // namespace match3
