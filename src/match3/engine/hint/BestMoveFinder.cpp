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
    for (const Offset& o : kNeighbours) {
        const int32_t nr = r + o.row;
        const int32_t nc = c + o.column;
        if (!field_->getActiveCell(nr, nc))
            continue;
        if (!field_->swapManager.evaluateSwap(r, c, nr, nc, scratch()).valid)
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
