#include "match3/engine/hint/BestMoveFinder.h"

#include <utility>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/IMoveComparator.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "random/JavaLCG.h"

namespace match3 {

namespace {

// The candidate record of every finder; a step runs to its end before another finder's step.
// Never destroyed: the shapes it holds at exit belong to a free list that may already be gone.
InteractEvaluation*& scratch() {
    static InteractEvaluation* record = new InteractEvaluation();
    return record;
}

struct Offset {
    int32_t row;
    int32_t column;
};
constexpr Offset kNeighbours[] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
// The offset that leads back from the neighbour at each offset: the swaps toward the left and
// the upper neighbour were made from those cells toward the right and below.
constexpr size_t kReverse[] = {3, 2, 1, 0};

}  // namespace

BestMoveFinder::BestMoveFinder() : best_(new InteractEvaluation()) {}

BestMoveFinder::~BestMoveFinder() {
    clearMoves();
    delete best_;
}

void BestMoveFinder::clearMoves() {
    for (EngineMove* move : all_)
        move->dispose();
    all_.clear();
}

void BestMoveFinder::start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) {
    field_ = &field;
    engine_ = &field.engine();
    rng_ = &rng;
    comparator_ = &comparator;
    found_ = false;
    cellIndex_ = 0;
    ties_ = 0;
    bestInArea_ = false;
    clearMoves();
    invalidSwaps_.assign(field.activeCells.size(), 0);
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
    const EngineCell& cell = *field_->activeCells[cellIndex_];
    const FieldFrame& area = engine_->hint().hintRequestArea;
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    for (size_t k = 0; k < 4; ++k) {
        const int32_t nr = r + kNeighbours[k].row;
        const int32_t nc = c + kNeighbours[k].column;
        const EngineCell* neighbour = field_->getActiveCell(nr, nc);
        if (!neighbour || !evaluateSwap(cell, *neighbour, k))
            continue;
        all_.push_back(InteractMoveSwap::Make(r, c, nr, nc));
        rank(area.contains(r, c) && area.contains(nr, nc));
    }
    if (field_->swapManager.evaluateUse(r, c, scratch()).valid) {
        all_.push_back(InteractMoveUse::Make(r, c));
        rank(area.contains(r, c));
    }
    ++cellIndex_;
    return false;
}

bool BestMoveFinder::evaluateSwap(const EngineCell& cell, const EngineCell& neighbour, size_t k) {
    // The active cells are listed row by row, so the left and the upper neighbour were visited
    // before this cell and evaluated the same pair from their side. Whether a swap is valid does
    // not depend on the side it is made from: every check reads both cells alike (positions,
    // restriction, locks, chips, plate, the combo table holds both orders of each pair, and the
    // match scans run around both cells of the same exchanged board), and a search reads one
    // unchanged board. So a pair found invalid there is invalid here; a valid pair is evaluated
    // again from this side, whose record the ranking reads.
    const int32_t back = neighbour.activeIndex;
    if (back >= 0 && static_cast<size_t>(back) < cellIndex_ &&
        static_cast<size_t>(back) < invalidSwaps_.size() &&
        (invalidSwaps_[static_cast<size_t>(back)] >> kReverse[k] & 1))
        return false;
    const bool valid =
        field_->swapManager
            .evaluateSwap(cell.row, cell.column, neighbour.row, neighbour.column, scratch())
            .valid;
    if (!valid && cellIndex_ < invalidSwaps_.size())
        invalidSwaps_[cellIndex_] |= static_cast<uint8_t>(1u << k);
    return valid;
}

void BestMoveFinder::rank(bool inArea) {
    bool becomesBest = false;
    if (!found_) {
        becomesBest = true;
        ties_ = 1;
    } else {
        int32_t answer = comparator_->compareSwaps(*engine_, *scratch(), *best_);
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
    std::swap(best_, scratch());
}

}  // namespace match3
