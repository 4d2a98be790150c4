#include "match3/engine/field/moves/Reshuffler.h"

#include <algorithm>
#include <utility>

#include "log/Logger.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/zone/EngineZone.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ReshuffleAction>& actionPool() {
    return kestrel::FreeList<ReshuffleAction>::Immortal();
}

}  // namespace

ReshuffleAction* ReshuffleAction::Make(EngineCell* from, Chip* chip, EngineCell* to) {
    ReshuffleAction* action = actionPool().Take();
    action->from = from;
    action->chip = chip;
    action->to = to;
    return action;
}

void ReshuffleAction::dispose() {
    from = nullptr;
    chip = nullptr;
    to = nullptr;
    actionPool().Give(this);
}

bool Reshuffler::hasAvailableMoves() {
    if (!canEvaluateMoves())
        return false;
    // Only whether some cell has a move is asked, and an evaluation changes nothing on the board
    // and draws nothing, so the walk may start at the cell the last walk found a move at (most
    // turns leave that move standing) and wrap round: it covers the same cells.
    const std::vector<EngineCell*>& cells = field_.activeCells;
    const size_t count = cells.size();
    const size_t start = moveFoundAt_ < count ? moveFoundAt_ : 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t i = start + n < count ? start + n : start + n - count;
        EngineCell& cell = *cells[i];
        if (swapValidity_(cell, cell.row + 1, cell.column) ||
            swapValidity_(cell, cell.row, cell.column + 1) || useValidity_(cell)) {
            moveFoundAt_ = i;
            return true;
        }
    }
    return false;
}

bool Reshuffler::hasAvailableMovesInZone(const EngineZone& zone) {
    const FieldFrame& frame = field_.activeFrame;
    if (!canEvaluateMoves() || frame.isEmpty())
        return false;
    // Only active cells count, so the walk keeps to the part of the zone inside the frame.
    const int32_t top = std::max(zone.top, frame.minRow);
    const int32_t bottom = std::min(zone.bottom, frame.maxRow);
    const int32_t left = std::max(zone.left, frame.minColumn);
    const int32_t right = std::min(zone.right, frame.maxColumn);
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t column = left; column <= right; ++column) {
            EngineCell* cell = field_.getActiveCell(row, column);
            if (!cell)
                continue;
            for (const auto& [r, c] : {std::pair{row + 1, column}, std::pair{row, column + 1}}) {
                if (zone.contains(c, r) && field_.getActiveCell(r, c) && swapValidity_(*cell, r, c))
                    return true;
            }
        }
    }
    return false;
}

int32_t Reshuffler::checkForReshuffle() {
    if (!canEvaluateMoves() || hasAvailableMoves())
        return Field::ReshuffleNotNeeded;
    if (field_.reshufflesThisTurnCount() >= field_.constants().ReshuffleVisualAttempts)
        return Field::ReshuffleNotAvailable;
    return Field::ReshuffleRequired;
}

void Reshuffler::reshuffle() {
    // Nothing is known of the board when the reshuffle is asked for directly.
    withoutMove_ = false;
    if (!step(false))
        step(true);
    withoutMove_ = false;
}

void Reshuffler::keepOnly(bool weak, size_t from) {
    size_t kept = from;
    for (size_t i = from; i < reshufflable.size(); ++i) {
        if (reshufflable[i]->canReshuffle(field_, weak))
            reshufflable[kept++] = reshufflable[i];
    }
    reshufflable.resize(kept);
}

bool Reshuffler::step(bool weak) {
    reshufflable.clear();
    clearActions();
    field_.getActiveCells(reshufflable);
    keepOnly(weak, 0);
    if (reshufflable.size() < 3) {
        // Too few to rearrange: the weak test over every active cell is appended, so a cell
        // that passed the first test may stand in the list twice.
        field_.getActiveCells(reshufflable);
        keepOnly(true, 0);
    }
    EngineRNG& rng = field_.engine().rng();
    kestrel::Log.debug("reshuffle", "Reshuffle rng: $(rng)",
                       kestrel::Record{{"rng", rng.stateToString()}});

    const int32_t n = static_cast<int32_t>(reshufflable.size());
    const EngineConstants& constants = field_.constants();
    bool success = false;
    for (int32_t attempt = 0; attempt < constants.ReshuffleAttempts && !success; ++attempt) {
        bool exchanged = false;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = i + rng.nextInt(n - i);
            if (i != j)
                std::swap(reshufflable[static_cast<size_t>(i)],
                          reshufflable[static_cast<size_t>(j)]);
        }
        for (int32_t i = 0; i + 1 < n; ++i) {
            EngineCell& a = *reshufflable[static_cast<size_t>(i)];
            for (int32_t s = 0; s < constants.ReshuffleSelections; ++s) {
                const int32_t j = i + 1 + rng.nextInt(n - i - 1);
                EngineCell& b = *reshufflable[static_cast<size_t>(j)];
                if (&a == &b)
                    continue;
                a.swapChipWith(field_, b);
                if (!field_.hasMatchAround(a) && !field_.hasMatchAround(b)) {
                    record(a, b);
                    exchanged = true;
                    break;
                }
                a.swapChipWith(field_, b);
            }
        }
        // An exchange that was undone leaves the board as it was, so an attempt that kept
        // none would search the board the last search found without a move.
        if (exchanged || !withoutMove_) {
            success = hasAvailableMoves();
            withoutMove_ = !success;
        }
    }
    reshufflable.clear();
    field_.listener().onReshuffleActions(actions_);
    clearActions();
    return success;
}

void Reshuffler::record(EngineCell& a, EngineCell& b) {
    recordMove(a, b.incomingChip, b);
    recordMove(b, a.incomingChip, a);
}

void Reshuffler::recordMove(EngineCell& from, Chip* chip, EngineCell& to) {
    auto [it, added] = recordOf_.try_emplace(chip, actions_.size());
    if (added)
        actions_.push_back(ReshuffleAction::Make(&from, chip, &to));
    else
        actions_[it->second]->to = &to;
}

void Reshuffler::clearActions() {
    for (ReshuffleAction* action : actions_)
        action->dispose();
    actions_.clear();
    recordOf_.clear();
}

}  // namespace match3
