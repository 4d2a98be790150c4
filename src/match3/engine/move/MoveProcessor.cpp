#include "match3/engine/move/MoveProcessor.h"

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/booster/FieldBoosterProcessor.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/move/MoveEvent.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

namespace {

// A move made at rest begins its turn with the turn reset of every cell, which clears the swap
// locks before anything reads them (the bird, blooplet, growth and hit steps run in the turn):
// the area is locked only for a move made while a turn runs.
void LockSwapArea(const Match3Engine& engine, Field& field, const InteractEvaluation& evaluation) {
    if (&engine.state() != &EngineState::ReadyForMove)
        field.lockSwapArea(evaluation);
}

}  // namespace

bool MoveProcessor::willAcceptInteract() const {
    return engine_.canSpendMove() && engine_.canPerformMoveNow();
}

bool MoveProcessor::willAcceptMove(const EngineMove& move) {
    if (!engine_.canPerformMoveNow())
        return false;
    SwapManager& swaps = engine_.field().swapManager();
    // Only whether the swap is valid is wanted: a submission evaluates it again, shapes and all.
    if (const auto* swap = dynamic_cast<const InteractMoveSwap*>(&move)) {
        return willAcceptInteract() &&
               swaps
                   .evaluateSwap(swap->fromRow, swap->fromColumn, swap->toRow, swap->toColumn,
                                 &evaluation_, SwapManager::Matches::Detected)
                   .valid;
    }
    if (const auto* use = dynamic_cast<const InteractMoveUse*>(&move))
        return willAcceptInteract() &&
               swaps.evaluateUse(use->fromRow, use->fromColumn, &evaluation_).valid;
    if (const auto* booster = dynamic_cast<const BoosterMove*>(&move))
        return willAcceptBooster(*booster);
    return false;
}

bool MoveProcessor::willAcceptBooster(const BoosterMove& booster) const {
    Field& field = engine_.field();
    const SwapRestriction& restriction = field.swapManager().restriction();
    // Besides the restriction, each target must be a cell the booster can act on: a booster
    // from a replay names its cells itself.
    bool allowed = false;
    if (const auto* m = dynamic_cast<const BoosterHammerMove*>(&booster)) {
        allowed =
            restriction.canBooster(m->row, m->column) && field.canApplyHammer(m->row, m->column);
    } else if (const auto* m = dynamic_cast<const BoosterCrossMove*>(&booster)) {
        allowed =
            restriction.canBooster(m->row, m->column) && field.canApplyCross(m->row, m->column);
    } else if (const auto* m = dynamic_cast<const BoosterMalletMove*>(&booster)) {
        allowed =
            restriction.canBooster(m->row, m->column) && field.canApplyMallet(m->row, m->column);
    } else if (const auto* m = dynamic_cast<const BoosterFrogLineMove*>(&booster)) {
        allowed =
            restriction.canBooster(m->row, m->column) && field.canApplyFrogLine(m->row, m->column);
    } else if (const auto* m = dynamic_cast<const BoosterWandMove*>(&booster)) {
        allowed =
            restriction.canBooster(m->row, m->column) && field.canApplyWand(m->row, m->column);
    } else if (const auto* m = dynamic_cast<const BoosterHandMove*>(&booster)) {
        allowed = restriction.canBooster(m->fromRow, m->fromColumn) &&
                  restriction.canBooster(m->toRow, m->toColumn) &&
                  field.canApplyHand(m->fromRow, m->fromColumn, m->toRow, m->toColumn);
    } else if (dynamic_cast<const BoosterShuffleMove*>(&booster)) {
        allowed = field.canApplyShuffle();
    }
    return allowed && willAcceptInteract();
}

MoveSubmissionResult& MoveProcessor::submitMove(EngineMove& move) {
    engine_.requireUsable();
    // A move that fails half-way (the turn begun, the move not yet spent) stops the engine
    // rather than leave the turn half-made.
    return engine_.guarded([&]() -> MoveSubmissionResult& {
        engine_.listener().onMoveSubmitted(&move);
        if (auto* swap = dynamic_cast<InteractMoveSwap*>(&move))
            return submitSwap(swap->fromRow, swap->fromColumn, swap->toRow, swap->toColumn);
        if (auto* use = dynamic_cast<InteractMoveUse*>(&move))
            return submitUse(use->fromRow, use->fromColumn);
        if (auto* booster = dynamic_cast<BoosterMove*>(&move))
            return submitBooster(*booster);
        return result_.failed();
    });
}

MoveSubmissionResult& MoveProcessor::submitSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                                int32_t toColumn) {
    Field& field = engine_.field();
    if (!field.swapManager().evaluateSwap(fromRow, fromColumn, toRow, toColumn, &evaluation_).valid)
        return result_.failed();
    LockSwapArea(engine_, field, evaluation_);
    engine_.beginNextTurn();
    engine_.hint().onTurnSubmited(engine_.listener());
    field.swap(fromRow, fromColumn, toRow, toColumn);
    engine_.spendMove();
    return result_.success();
}

MoveSubmissionResult& MoveProcessor::submitUse(int32_t row, int32_t column) {
    Field& field = engine_.field();
    if (!field.swapManager().evaluateUse(row, column, &evaluation_).valid)
        return result_.failed();
    LockSwapArea(engine_, field, evaluation_);
    engine_.beginNextTurn();
    engine_.hint().onTurnSubmited(engine_.listener());
    field.useMove(row, column);
    engine_.spendMove();
    return result_.success();
}

MoveSubmissionResult& MoveProcessor::submitBooster(BoosterMove& booster) {
    if (!willAcceptBooster(booster))
        return result_.failed();
    engine_.initializeBooster();
    engine_.field().boosters().applyBooster(booster);
    return result_.success();
}

void MoveProcessor::queueMove(int32_t timestamp, const EngineMove& move, Callback callback) {
    engine_.requireUsable();
    // A queued move runs inside a running turn; one queued while the engine waits for a move
    // would be left in the queue that the next turn must find empty.
    if (&engine_.state() != &EngineState::Yield) {
        throw EngineExternalError("invalid_state", "Move queued while the engine is in state '" +
                                                       std::string(engine_.state().id) +
                                                       "'; moves are queued only during a turn");
    }
    if (timestamp < engine_.timestamp()) {
        throw EngineExternalError("move_in_past", "Move queued at tick " +
                                                      std::to_string(timestamp) +
                                                      ", before the engine's tick " +
                                                      std::to_string(engine_.timestamp()));
    }
    engine_.queueEvent(timestamp, MoveEvent::Make(move.clone(), std::move(callback)));
}

void MoveProcessor::processMoveFromEvent(int32_t, EngineMove& move, const Callback& callback) {
    MoveSubmissionResult* result = nullptr;
    if (willAcceptMove(move)) {
        result = &submitMove(move);
    } else {
        engine_.listener().onMoveSubmitted(&move);
        result = &result_.failed();
    }
    if (callback)
        callback(*result);
    else if (!result->valid)
        engine_.listener().onError("move_event_failed", "Move event failed to complete", nullptr);
}

}  // namespace match3
