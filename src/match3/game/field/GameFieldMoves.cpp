// The side of the field through which the player's actions reach the engine: the submission
// of moves and boosters (the echo held by the moves' handler, interaction/MoveReports),
// special actions, the developer destroy and the tutorial's skip, which move the turn flow.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "log/Logger.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/turn/TurnFlow.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "math/Point2D.h"
#include "utils/FreeList.h"

#if defined(GEMVALE_DEVELOPER)
#include "config/DeveloperData.h"
#endif

namespace match3 {

namespace {

constexpr const char* LogSender = "match3";
// The tutorial's highlight sits above every other.
constexpr int32_t TutorialHighlightPriority = GameScreenOverlay::PriorityHighest;

bool EngineWaitsForMove(const Match3Engine& engine) {
    return &engine.state() == &EngineState::ReadyForMove;
}

// The text of a parameter for a refusal's message.
const char* ParamType(const kestrel::Value& value) {
    if (value.isBool())
        return "flag";
    if (value.isNull())
        return "null";
    if (value.isArray())
        return "array";
    if (value.isObject())
        return "object";
    return "unknown";
}

}  // namespace

bool GameField::submitMove(EngineMove& move) {
    if (!engine || !isReadyToAcceptMove())
        return false;
    if (!engine->moveProcessor().willAcceptMove(move))
        return false;
    return submitToEngine(move);
}

bool GameField::submitToEngine(EngineMove& move) {
    if (refusedInsideEngine("submitMove"))
        return false;
    const int32_t state = flow_->state();
    const bool checkpoint = flow_->checkpointRequested();
    startProcessing();
    flow_->setCheckpointRequested(true);
    clock_->lastTimestamp = engine->timestamp();
    handlers_->moves().holdEcho();
    bool accepted = false;
    ++engineCalls_;
    try {
        accepted = engine->moveProcessor().submitMove(move).valid;
    } catch (const std::exception& e) {
        --engineCalls_;
        handlers_->moves().releaseEcho();
        reportError("submit_move_failed",
                    "Move '" + std::string(move.getTypeID()) + "' failed: " + e.what(), nullptr);
        return false;
    }
    --engineCalls_;
    const EngineMove* echo = handlers_->moves().releaseEcho();
    if (!accepted) {
        // Nothing was played: the field waits as it did, and the record stays as it was (a
        // replay of the refused move would fail where the game did not).
        if (EngineWaitsForMove(*engine)) {
            flow_->setState(state);
            flow_->setCheckpointRequested(checkpoint);
        }
        return false;
    }
    if (echo)
        record.pushMove(handlers_->moves().heldEchoTimestamp(), *echo);
    return true;
}

bool GameField::peformSpecialAction(const std::string& action, const kestrel::ValueArray& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const kestrel::Value& param = params[i];
        if (param.isNumber() || param.isString())
            continue;
        // The level script's triggers take numbers and texts; anything else would stop the
        // engine in the middle of the action, so it is refused before.
        kestrel::Log.warning(LogSender,
                             "GameField: the special action '$(action)' is refused: "
                             "attempting to add param of invalid type ($(type) at $(index))",
                             kestrel::Record{{"action", action},
                                             {"type", std::string(ParamType(param))},
                                             {"index", static_cast<int32_t>(i)}});
        return false;
    }
    // The engine takes a special action only while it waits for a move; with overlapping
    // moves the field may be ready while the engine still processes.
    if (!engine || !isReadyToAcceptMove() || !EngineWaitsForMove(*engine) ||
        !engine->willRespondToSpecialAction(action))
        return false;
    if (refusedInsideEngine("peformSpecialAction"))
        return false;
    startProcessing();
    ++engineCalls_;
    try {
        engine->submitSpecialAction(action, params);
    } catch (const std::exception& e) {
        --engineCalls_;
        reportError("special_action_failed", "Special action '" + action + "' failed: " + e.what(),
                    nullptr);
        return false;
    }
    --engineCalls_;
    record.pushSpecialAction(action, params);
    return true;
}

bool GameField::applyBooster(BoosterMove& booster) {
    if (!engine)
        return false;
    return submitToEngine(booster);
}

void GameField::clickBooster(const std::string& booster) {
    if (!interactive_)
        return;
    interaction.clickBooster(booster);
}

void GameField::submitSkipTutorial() {
    hinter.skipTutorial();
    if (overlay_)
        overlay_->updateHighlight(TutorialHighlightPriority, false, nullptr);
    flow_->denyTutorialHint();
}

#if defined(GEMVALE_DEVELOPER)
bool GameField::tryDebugDestroy(EngineCell& cell, bool cascade) {
    if (!kestrel::DeveloperData::IsDeveloper()) {
        kestrel::Log.warning(LogSender,
                             "GameField: the developer destroy needs the developer flag "
                             "'developer'");
        return false;
    }
    if (!engine || !EngineWaitsForMove(*engine) || !isReadyToAcceptMove())
        return false;
    if (refusedInsideEngine("tryDebugDestroy"))
        return false;
    startProcessing();
    flow_->setCheckpointRequested(true);
    clock_->lastTimestamp = engine->timestamp();
    ++engineCalls_;
    try {
        engine->debugDestroy(cell, cascade);
    } catch (const std::exception& e) {
        --engineCalls_;
        reportError("debug_destroy_failed", e.what(), nullptr);
        return false;
    }
    --engineCalls_;
    return true;
}
#endif

bool GameField::onTouched() {
    return speech.onTouched();
}

// The player's actions, answered by the moves' handler (interaction/MoveReports).

}  // namespace match3
