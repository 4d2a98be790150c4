#include "match3/engine/hint/BestMoveFinder.h"

#include <utility>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/ComboResponder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/IMoveComparator.h"
#include "match3/engine/match/ColourRoom.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "random/JavaLCG.h"

namespace match3 {

namespace {

// The candidate record of every finder; a step runs to its end before another finder's step.
// Never destroyed: the shapes it holds at exit belong to a free list that may already be gone.
// Made at its first use; the pointer itself is constant-initialized, so that the look-up is
// a load and a test, inline, instead of a call through a guarded static.
InteractEvaluation* scratchRecord = nullptr;

[[gnu::always_inline]] inline InteractEvaluation*& scratch() {
    if (!scratchRecord) [[unlikely]]
        scratchRecord = new InteractEvaluation();
    return scratchRecord;
}

struct Offset {
    int32_t row;
    int32_t column;
};
constexpr Offset kNeighbours[] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};

// The positions outside the active frame kept on each side of the taken board.
constexpr int64_t kMargin = 2;

// The match scanner's colour test (mayMatchAround) of the cell at a position of the taken
// board. Every position it reads outside the frame holds no colour, as the scanner's bounds
// checks would have it. Always inline: it runs twice for nearly every pair of a search.
[[gnu::always_inline]] inline bool roomForMatch(const EngineColor* const* at, int64_t s) {
    const EngineColor* colour = at[0];
    return colour && ColourRoomAround(at, s, colour);
}

// The first tests of the swap manager's quick check (mayBeValidSwap): whether the chips make a
// combo, or one of them fires when swapped. Out of line: few pairs have a chip that is not
// plain.
[[gnu::noinline]] bool combinesOrFires(Field& field, const EngineCell& a, const EngineCell& b) {
    const Chip* first = a.currentChip;
    const Chip* second = b.currentChip;
    return field.comboResponder().getCombo(first, second) ||
           (first && first->willActivateFromSwap(field)) ||
           (second && second->willActivateFromSwap(field));
}

}  // namespace

BestMoveFinder::BestMoveFinder() : best_(new InteractEvaluation()) {}

BestMoveFinder::~BestMoveFinder() {
    clearMoves();
    for (InteractEvaluation* record : spare_)
        delete record;
    delete best_;
}

void BestMoveFinder::clearMoves() {
    for (EngineMove* move : all_)
        move->dispose();
    all_.clear();
    // A search that ran to its end took every record it kept.
    if (keptCount_ == 0)
        return;
    for (InteractEvaluation*& record : kept_) {
        if (record)
            giveRecord(record);
        record = nullptr;
    }
    keptCount_ = 0;
}

void BestMoveFinder::keep(int32_t other, size_t k, InteractEvaluation* reverse) {
    // The neighbour sees this cell above it (k 0) or on its left (k 1).
    kept_[static_cast<size_t>(other) * 2 + (k == 0 ? 1 : 0)] = reverse;
    ++keptCount_;
}

InteractEvaluation* BestMoveFinder::takeRecord() {
    if (spare_.empty())
        return new InteractEvaluation();
    InteractEvaluation* record = spare_.back();
    spare_.pop_back();
    return record;
}

void BestMoveFinder::giveRecord(InteractEvaluation* record) {
    record->reset();
    spare_.push_back(record);
}

void BestMoveFinder::start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) {
    field_ = &field;
    engine_ = &field.engine();
    rng_ = &rng;
    comparator_ = &comparator;
    listShapes_ = comparator.readsMatchShapes();
    found_ = false;
    cellIndex_ = 0;
    scansStoodFor_ = false;
    ties_ = 0;
    bestInArea_ = false;
    // Every entry is null once the moves are cleared.
    clearMoves();
    kept_.resize(field.activeCells.size() * 2);
}

EngineMove* BestMoveFinder::getBestMove() const {
    return found_ ? all_[bestIndex_] : nullptr;
}

EngineMove* BestMoveFinder::getRandomMove(kestrel::JavaLCG& rng) const {
    if (all_.empty())
        return nullptr;
    return all_[static_cast<size_t>(rng.nextInt(static_cast<int32_t>(all_.size())))];
}

bool BestMoveFinder::process() {
    if (!field_ || cellIndex_ >= field_->activeCells.size())
        return true;
    takeBoardOnFrame();
    visit(*field_->activeCells[cellIndex_]);
    ++cellIndex_;
    return false;
}

void BestMoveFinder::finish() {
    if (!field_ || cellIndex_ >= field_->activeCells.size())
        return;
    // Within one call the board does not change: its frame is compared once.
    takeBoardOnFrame();
    for (const size_t count = field_->activeCells.size(); cellIndex_ < count; ++cellIndex_)
        visit(*field_->activeCells[cellIndex_]);
}

void BestMoveFinder::takeBoardOnFrame() {
    // The board is taken at the first step, and again should the frame have changed since, so
    // that every position read lies on it.
    const FieldFrame& frame = field_->activeFrame;
    if (cellIndex_ == 0 || frame.minRow != frame_.minRow || frame.minColumn != frame_.minColumn ||
        frame.maxRow != frame_.maxRow || frame.maxColumn != frame_.maxColumn)
        takeBoard();
}

// Always inline: the whole search is this step in a loop, and the parts of a step below are
// inline in it too, each called from one or two places.
[[gnu::always_inline]] inline void BestMoveFinder::visit(EngineCell& cell) {
    const FieldFrame& frame = field_->activeFrame;
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    const size_t spot = spotOf(cell);
    // The active cells below, right, left and above, in that order, through the active grid
    // from the cell's slot.
    EngineCell* const* at = field_->activeSlot(r, c);
    const int64_t columns = frame.columns();
    if (r < frame.maxRow && at[columns])
        offerPair(cell, spot, *at[columns], 0);
    if (c < frame.maxColumn && at[1])
        offerPair(cell, spot, *at[1], 1);
    if (c > frame.minColumn && at[-1])
        offerSwapBack(cell, spot, *at[-1], 2);
    if (r > frame.minRow && at[-columns])
        offerSwapBack(cell, spot, *at[-columns], 3);
    // Only a chip that fires when swapped makes a valid tap, and the evaluation of a tap leaves
    // nothing a search reads: a tap of another cell is not evaluated. The taken board marks
    // the cells without a chip plain, and the chip is still tested, so that a caller stepping a
    // search over a board that changed meanwhile gets a stale answer rather than a crash.
    const Chip* chip = cell.currentChip;
    if (!plain_[spot] && chip && chip->willActivateFromSwap(*field_) &&
        field_->swapManager().evaluateUse(r, c, scratch()).valid) {
        all_.push_back(InteractMoveUse::Make(r, c));
        const FieldFrame& area = engine_->hint().hintRequestArea;
        rank(scratch(), area.contains(r, c));
    }
}

// The active cells are listed row by row, so the left and the upper neighbour are visited
// before a cell, and the lower and the right one after it. Whether a swap is valid, and what it
// does, does not depend on the side it is made from (the swap manager's both-ways evaluation),
// and a search reads one unchanged board. So each pair is evaluated once, from the earlier
// cell, and the later cell ranks the record of the swap back kept for it. A surely invalid swap
// is not evaluated.
[[gnu::always_inline]] inline void BestMoveFinder::offerPair(EngineCell& cell, size_t spot,
                                                             EngineCell& neighbour, size_t k) {
    const int64_t steps[] = {stride_, 1, -1, -stride_};
    const size_t to = static_cast<size_t>(spot + steps[k]);
    if (mayBeValidPair(cell, spot, neighbour, to)) {
        if (InteractEvaluation* candidate = evaluateSwap(cell, spot, neighbour, to, k))
            offer(cell, candidate, k);
    } else if (!scansStoodFor_) {
        standForScans(cell, neighbour);
    }
}

[[gnu::always_inline]] inline void BestMoveFinder::offerSwapBack(EngineCell& cell, size_t spot,
                                                                 EngineCell& neighbour, size_t k) {
    const int32_t other = neighbour.activeIndex;
    if (other < 0 || static_cast<size_t>(other) >= cellIndex_ || cellIndex_ * 2 + 1 >= kept_.size())
        return offerPair(cell, spot, neighbour, k);
    if (InteractEvaluation* candidate = std::exchange(kept_[cellIndex_ * 2 + (k - 2)], nullptr)) {
        --keptCount_;
        offer(cell, candidate, k);
    }
}

[[gnu::always_inline]] inline void BestMoveFinder::offer(const EngineCell& cell,
                                                         InteractEvaluation* candidate, size_t k) {
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    const int32_t nr = r + kNeighbours[k].row;
    const int32_t nc = c + kNeighbours[k].column;
    all_.push_back(InteractMoveSwap::Make(r, c, nr, nc));
    const FieldFrame& area = engine_->hint().hintRequestArea;
    const bool inArea = area.contains(r, c) && area.contains(nr, nc);
    if (candidate == scratch()) {
        rank(scratch(), inArea);
    } else {
        rank(candidate, inArea);
        giveRecord(candidate);
    }
}

void BestMoveFinder::takeBoard() {
    const FieldFrame& frame = field_->activeFrame;
    frame_.copyFrom(frame);
    stride_ = frame.columns() + 2 * kMargin;
    const size_t size =
        static_cast<size_t>(frame.rows() + 2 * kMargin) * static_cast<size_t>(stride_);
    colours_.assign(size, nullptr);
    matching_.assign(size, nullptr);
    plain_.assign(size, 1);
    bool regularSeen = false;
    regularsCombine_ = false;
    const int32_t locked = field_->getLockedMatchMask();
    // In locals: the stores into the byte list could otherwise change them for the compiler.
    const EngineColor** colours = colours_.data();
    const EngineColor** matching = matching_.data();
    uint8_t* plain = plain_.data();
    origin_ = (kMargin - frame.minRow) * stride_ + (kMargin - frame.minColumn);
    const int64_t origin = origin_;
    const int64_t stride = stride_;
    Field& field = *field_;
    for (EngineCell* cell : field.activeCells) {
        const Chip* chip = cell->currentChip;
        if (!chip)
            continue;
        const int64_t at = origin + int64_t{cell->row} * stride + cell->column;
        const EngineColor* colour = chip->getColor();
        colours[at] = colour;
        // Without covers, as most cells are, the chip's own answer is the cell's.
        if (colour && !(colour->colorMask & locked) &&
            (cell->covers.hasAny() ? cell->canMatch(field) : chip->canMatch()))
            matching[at] = colour;
        if (chip->getKind() != &ChipKind::Regular || chip->willActivateFromSwap(field)) {
            plain[at] = 0;
        } else if (!regularSeen) {
            regularSeen = true;
            regularsCombine_ = field_->comboResponder().getCombo(chip, chip) != nullptr;
        }
    }
}

size_t BestMoveFinder::spotOf(const EngineCell& cell) const {
    return static_cast<size_t>(origin_ + int64_t{cell.row} * stride_ + cell.column);
}

// Always inline: the evaluation of a swap starts with it, and most pairs end there.
[[gnu::always_inline]] inline bool BestMoveFinder::mayBeValidPair(EngineCell& cell, size_t a,
                                                                  EngineCell& neighbour, size_t b) {
    if (!plain_[a] || !plain_[b]) {
        if (combinesOrFires(*field_, cell, neighbour))
            return true;
    } else if (regularsCombine_ && cell.currentChip && neighbour.currentChip) {
        // Neither chip fires, and they combine only as two regular chips do.
        return true;
    }
    // What is left is the colour test of both cells on the exchanged board.
    std::swap(colours_[a], colours_[b]);
    const bool room =
        roomForMatch(colours_.data() + a, stride_) || roomForMatch(colours_.data() + b, stride_);
    std::swap(colours_[a], colours_[b]);
    return room;
}

bool BestMoveFinder::matchSurelyForms(size_t a, size_t b) {
    // A scan records a match through a cell that can match, in a colour not locked, when its
    // runs of matching cells make a line of three or a square with a matching diagonal cell.
    // Without covers, whether a cell can match is its chip's answer, which goes with the chip.
    const auto lineOrSquare = [s = stride_](const EngineColor* const* at) {
        const EngineColor* colour = at[0];
        if (!colour)
            return false;
        const bool left = at[-1] == colour;
        const bool right = at[1] == colour;
        const bool up = at[-s] == colour;
        const bool down = at[s] == colour;
        return (left && (right || at[-2] == colour)) || (right && at[2] == colour) ||
               (up && (down || at[-2 * s] == colour)) || (down && at[2 * s] == colour) ||
               (left && ((up && at[-s - 1] == colour) || (down && at[s - 1] == colour))) ||
               (right && ((up && at[-s + 1] == colour) || (down && at[s + 1] == colour)));
    };
    std::swap(matching_[a], matching_[b]);
    const bool sure = lineOrSquare(matching_.data() + a) || lineOrSquare(matching_.data() + b);
    std::swap(matching_[a], matching_[b]);
    return sure;
}

void BestMoveFinder::standForScans(EngineCell& cell, EngineCell& neighbour) {
    // The evaluation of a surely invalid swap would leave nothing the search reads, only the
    // scanner's state after a batch of scans, the same after every batch on one board: the
    // first such swap whose evaluation would have scanned opens an empty batch.
    if (field_->swapManager().reachesMatchScans(cell.row, cell.column, neighbour.row,
                                                neighbour.column)) {
        MatchScanner::Batch batch(field_->matchScanner());
        scansStoodFor_ = true;
    }
}

[[gnu::always_inline]] inline InteractEvaluation* BestMoveFinder::evaluateSwap(
    EngineCell& cell, size_t spot, EngineCell& neighbour, size_t neighbourSpot, size_t k) {
    const int32_t other = neighbour.activeIndex;
    const bool otherVisited = other >= 0 && static_cast<size_t>(other) < cellIndex_;
    const bool otherListed = other >= 0 && static_cast<size_t>(other) * 2 + 1 < kept_.size();
    SwapManager& swaps = field_->swapManager();
    using Matches = SwapManager::Matches;
    const bool keepReverse = k < 2 && !otherVisited && otherListed;
    Matches matches = Matches::Listed;
    if (!listShapes_) {
        const bool sure = !cell.covers.hasAny() && !neighbour.covers.hasAny() &&
                          matchSurelyForms(spot, neighbourSpot);
        matches = sure ? Matches::Known : Matches::Detected;
        if (sure && plain_[spot] && plain_[neighbourSpot] &&
            !(regularsCombine_ && cell.currentChip && neighbour.currentChip))
            return recordPlainSwap(cell, neighbour, k, keepReverse);
    }
    if (keepReverse) {
        InteractEvaluation* reverse = takeRecord();
        if (swaps
                .evaluateSwapBothWays(cell.row, cell.column, neighbour.row, neighbour.column,
                                      *scratch(), *reverse, matches)
                .valid) {
            keep(other, k, reverse);
            return scratch();
        }
        giveRecord(reverse);
        return nullptr;
    }
    return swaps.evaluateSwap(cell.row, cell.column, neighbour.row, neighbour.column, scratch(),
                              matches)
                   .valid
               ? scratch()
               : nullptr;
}

[[gnu::always_inline]] inline InteractEvaluation* BestMoveFinder::recordPlainSwap(
    EngineCell& cell, EngineCell& neighbour, size_t k, bool keepReverse) {
    // The evaluation with a known match would pass the checks before its scans, open an empty
    // batch of scans and find the swap valid, recording no combo (two plain chips make one only
    // as two regular chips do), no fired chip and no shape; one that fails those checks
    // refuses the swap before its scans. Every batch on one board leaves the scanner alike, so
    // the first one of the search stands for the others.
    if (!field_->swapManager().reachesMatchScans(cell, neighbour))
        return nullptr;
    if (!scansStoodFor_) {
        MatchScanner::Batch batch(field_->matchScanner());
        scansStoodFor_ = true;
    }
    scratch()
        ->initialize()
        .setSwap(cell.row, cell.column, neighbour.row, neighbour.column)
        .setValid();
    if (keepReverse) {
        InteractEvaluation* reverse = takeRecord();
        reverse->setSwap(neighbour.row, neighbour.column, cell.row, cell.column).setValid();
        keep(neighbour.activeIndex, k, reverse);
    }
    return scratch();
}

[[gnu::always_inline]] inline void BestMoveFinder::rank(InteractEvaluation*& candidate,
                                                        bool inArea) {
    bool becomesBest = false;
    if (!found_) {
        becomesBest = true;
        ties_ = 1;
    } else {
        int32_t answer = comparator_->compareSwaps(*engine_, *candidate, *best_);
        if (bestInArea_ && !inArea)
            answer = -1;
        else if (!bestInArea_ && inArea)
            answer = 1;
        if (answer > 0) {
            becomesBest = true;
            ties_ = 1;
        } else if (answer == 0) {
            ++ties_;
            becomesBest = rng_->nextInt(ties_) == 0;
        }
    }
    if (!becomesBest)
        return;
    found_ = true;
    bestIndex_ = all_.size() - 1;
    bestInArea_ = inArea;
    std::swap(best_, candidate);
}

}  // namespace match3
