// The side of the field through which the player's actions reach the engine: moves, boosters,
// special actions, replay commands and the developer destroy, the echo of every move the engine
// takes, the reactions to applied boosters and pre-level boosts, the booster highlight and the
// tutorial value of a swap.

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
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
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
// The booster highlight sits under the tutorial's.
constexpr int32_t BoosterHighlightPriority = GameScreenOverlay::PriorityBooster;
constexpr int32_t TutorialHighlightPriority = GameScreenOverlay::PriorityHighest;
// The hammer lands three quarters of a cell below its cell.
constexpr double HammerDrop = 0.75;

bool EngineWaitsForMove(const Match3Engine& engine) {
    return &engine.state() == &EngineState::ReadyForMove;
}

Chip* ChipIn(const EngineCell& cell) {
    return cell.currentChip ? cell.currentChip : cell.incomingChip;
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

// A chip held across field time by a delayed action, known again only while it is still the
// chip that was held, on the cell it stood on. A chip kind with a generation reader is checked
// by generation; for the others an idle pool slot, or a cell that holds another chip now,
// means the chip went back to its pool (and may be another chip by now). The pointer is only
// compared until the chip is known to be the held one.
class HeldChip {
public:
    explicit HeldChip(Chip* chip)
        : ref_(chip, chip ? chip->poolGeneration() : nullptr), chip_(chip) {
        if (chip && chip->currentCell) {
            row_ = chip->currentCell->row;
            column_ = chip->currentCell->column;
            placed_ = true;
        }
    }
    Chip* get(const Field& board) const {
        if (!chip_ || !placed_ || !ref_.get() || kestrel::FreeListSlots::isIdle(chip_))
            return nullptr;
        const EngineCell* cell = board.getAnyCell(row_, column_);
        if (!cell || (cell->currentChip != chip_ && cell->incomingChip != chip_))
            return nullptr;
        return chip_;
    }

private:
    BasePoolRef<Chip> ref_;
    Chip* chip_;
    int32_t row_ = 0;
    int32_t column_ = 0;
    bool placed_ = false;
};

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
    const int32_t state = state_;
    const bool checkpoint = checkpointRequested_;
    startProcessing();
    checkpointRequested_ = true;
    lastTimestamp = engine->timestamp();
    holdingEcho_ = true;
    heldEcho_ = nullptr;
    bool accepted = false;
    ++engineCalls_;
    try {
        accepted = engine->moveProcessor().submitMove(move).valid;
    } catch (const std::exception& e) {
        --engineCalls_;
        holdingEcho_ = false;
        heldEcho_ = nullptr;
        reportError("submit_move_failed",
                    "Move '" + std::string(move.getTypeID()) + "' failed: " + e.what(), nullptr);
        return false;
    }
    --engineCalls_;
    holdingEcho_ = false;
    const EngineMove* echo = std::exchange(heldEcho_, nullptr);
    if (!accepted) {
        // Nothing was played: the field waits as it did, and the record stays as it was (a
        // replay of the refused move would fail where the game did not).
        if (EngineWaitsForMove(*engine)) {
            state_ = state;
            checkpointRequested_ = checkpoint;
        }
        return false;
    }
    if (echo)
        record.pushMove(heldEchoTimestamp_, *echo);
    return true;
}

void GameField::moveSubmitted(EngineMove& move) {
    if (interactive_) {
        if (const auto* swap = dynamic_cast<const InteractMoveSwap*>(&move)) {
            if (const std::optional<std::string> value = evaluateSwapTutorialValue(*swap))
                gameCallback.recordSwapTutorial(*value);
        }
    }
    // The field always has an observer (the screen's, or one that ignores every report).
    if (state_ != StateReadyForMove)
        gameCallback.onNonblockingMove();
    const int32_t timestamp = requireEngine().timestamp();
    if (holdingEcho_ && !heldEcho_) {
        heldEcho_ = &move;
        heldEchoTimestamp_ = timestamp;
        return;
    }
    record.pushMove(timestamp, move);
}

void GameField::cellPosition(const EngineCell& cell, double& x, double& y) const {
    if (CellObject* object = getCellMapping(cell)) {
        x = object->x();
        y = object->y();
        return;
    }
    x = cell.column * constants.CellSize;
    y = cell.row * constants.CellSize;
}

bool GameField::trySwap(EngineCell& from, EngineCell& to) {
    if (!engine || !engine->moveProcessor().willAcceptInteract() || !isReadyToAcceptMove())
        return false;
    playerSleepTime_ = 0;
    const InteractEvaluation& evaluation = engine->field().swapManager().evaluateSwap(
        from.row, from.column, to.row, to.column, &swapEvaluation_);
    if (evaluation.valid) {
        runFX("Swap");
        EngineMovePtr move(InteractMoveSwap::Make(from.row, from.column, to.row, to.column));
        return submitMove(*move);
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cellPosition(from, x1, y1);
    cellPosition(to, x2, y2);
    Chip* chipA = ChipIn(from);
    Chip* chipB = ChipIn(to);
    ChipObject* a = chipA ? getObjectMapping(*chipA) : nullptr;
    ChipObject* b = chipB ? getObjectMapping(*chipB) : nullptr;
    if (evaluation.reason == &MoveFailReason::NoMatch) {
        if (a)
            a->bringToFront();
        EffectObject* splash = createEffect(resources.swapBadSplash, SortLayer::Effect);
        if (CellObject* cell = getCellMapping(from))
            splash->attachToObject(*cell);
        else
            splash->placeAt(x1, y1);
        splash->setRotation(std::atan2(y2 - y1, x2 - x1));
        if (a) {
            a->runFXWithPos("SwapTop", x2, y2);
            a->runFXWithPos("RevSwapTop", x1, y1);
        }
        if (b) {
            b->runFXWithPos("SwapBottom", x1, y1);
            b->runFXWithPos("RevSwapBottom", x2, y2);
        }
    } else {
        if (a)
            a->runFXWithTwoPos("ChipUnswappable", x1, y1, x2, y2);
        if (b)
            b->runFXWithTwoPos("ChipUnswappable", x2, y2, x1, y1);
    }
    runFX("SwapFail");
    unsuccessfulSwap();
    return false;
}

bool GameField::tryUse(EngineCell& cell) {
    if (!engine || !engine->moveProcessor().willAcceptInteract() || !isReadyToAcceptMove())
        return false;
    playerSleepTime_ = 0;
    if (engine->field().swapManager().evaluateUse(cell.row, cell.column, &swapEvaluation_).valid) {
        runFX("Swap");
        EngineMovePtr move(InteractMoveUse::Make(cell.row, cell.column));
        return submitMove(*move);
    }
    runFX("SwapFail");
    unsuccessfulSwap();
    return false;
}

void GameField::unsuccessfulSwap() {
    if (state_ != StateReadyForMove || !engine)
        return;
    // Names first: a special action may change the list.
    std::vector<std::string> actions;
    engine->uiActions().visitUIActions(UIActionEvent::UnsuccessfulSwap, [&](UIAction& action) {
        actions.push_back(action.specialAction());
    });
    for (const std::string& action : actions)
        peformSpecialAction(action);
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

bool GameField::tryBoosterHammer(int32_t row, int32_t column) {
    if (!engine || !engine->field().canApplyHammer(row, column))
        return false;
    EngineMovePtr move(BoosterHammerMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBoosterCross(int32_t row, int32_t column) {
    if (!engine || !engine->field().canApplyCross(row, column))
        return false;
    EngineMovePtr move(BoosterCrossMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBoosterMallet(int32_t row, int32_t column) {
    if (!engine || !engine->field().canApplyMallet(row, column))
        return false;
    EngineMovePtr move(BoosterMalletMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBoosterFrogLine(int32_t row, int32_t column) {
    if (!engine || !engine->field().canApplyFrogLine(row, column))
        return false;
    EngineMovePtr move(BoosterFrogLineMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBoosterWand(int32_t row, int32_t column) {
    if (!engine || !engine->field().canApplyWand(row, column))
        return false;
    EngineMovePtr move(BoosterWandMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBoosterShuffle() {
    if (!engine || !engine->field().canApplyShuffle())
        return false;
    EngineMovePtr move(BoosterShuffleMove::Make());
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool GameField::tryBooster(BoosterMove& booster) {
    playerSleepTime_ = 0;
    if (!engine || !EngineWaitsForMove(*engine) || !isReadyToAcceptMove() ||
        !engine->moveProcessor().willAcceptMove(booster))
        return false;
    return applyBooster(booster);
}

bool GameField::tryBoosterHand(EngineCell& source, EngineCell& target) {
    if (!engine || !EngineWaitsForMove(*engine) || !isReadyToAcceptMove())
        return false;
    if (!engine->field().canApplyHand(source.row, source.column, target.row, target.column)) {
        Chip* chip = ChipIn(source);
        if (ChipObject* object = chip ? getObjectMapping(*chip) : nullptr) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            cellPosition(source, x1, y1);
            cellPosition(target, x2, y2);
            object->runFXWithTwoPos("ChipUnswappable", x1, y1, x2, y2);
        }
        return false;
    }
    EngineMovePtr move(BoosterHandMove::Make(source.row, source.column, target.row, target.column));
    auto& booster = static_cast<BoosterMove&>(*move);
    if (!engine->moveProcessor().willAcceptMove(booster))
        return false;
    return applyBooster(booster);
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

void GameField::onBoosterSelected(const std::string& booster) {
    kestrel::DisplayObject* button = observer_->onBoosterSelected(*this, booster);
    if (booster.empty()) {
        hinter.setAllowHints(true);
        if (overlay_)
            overlay_->updateHighlight(BoosterHighlightPriority, false, &boosterRegion_);
        return;
    }
    hinter.setAllowHints(false);
    boosterRegion_.clear();
    if (engine) {
        for (const EngineCell* cell : engine->field().activeCells) {
            if (cell && cell->isMaterial())
                boosterRegion_.add(cell->row, cell->column);
        }
    }
    boosterObjects_.clear();
    if (button)
        boosterObjects_.push_back(button);
    if (overlay_)
        overlay_->updateHighlight(BoosterHighlightPriority, true, &boosterRegion_,
                                  &boosterObjects_);
    boosterObjects_.clear();
}

void GameField::boosterApplied(BoosterMove& booster) {
    Match3Engine& board = requireEngine();
    const double cell = constants.CellSize;
    if (const auto* hammer = dynamic_cast<const BoosterHammerMove*>(&booster)) {
        EffectObject* effect = createEffect(resources.boosterHammerEffect, SortLayer::Overlay);
        effect->placeAtPosition(hammer->column * cell, (hammer->row + HammerDrop) * cell);
        effect->runFX("BoosterHammer");
        board.yield();
        gameCallback.showGlobalEffect("booster_hammer");
        addDelay(constants.BoosterHammerDelay);
    } else if (const auto* cross = dynamic_cast<const BoosterCrossMove*>(&booster)) {
        EffectObject* effect = createEffect(resources.boosterCrossEffect, SortLayer::Overlay);
        effect->placeAtCellPosition(cross->row, cross->column);
        effect->runFX("BoosterCross");
        board.yield();
        addDelay(constants.BoosterCrossDelay);
    } else if (const auto* hand = dynamic_cast<const BoosterHandMove*>(&booster)) {
        const EngineCell* source = board.field().getAnyCell(hand->fromRow, hand->fromColumn);
        Chip* chip = source ? ChipIn(*source) : nullptr;
        if (ChipObject* object = chip ? getObjectMapping(*chip) : nullptr) {
            EffectObject* effect =
                createEffect(resources.boosterHandBeginEffect, SortLayer::Overlay);
            effect->attachToObject(*object);
            // The grab ends the effect object; the engine never holds it.
            if (kestrel::FXWrap* grab = effect->runFX("BoosterHandGrab"))
                effect->setDeadFX(grab);
            effect->onEngineDropsRef();
        }
        board.yield();
        addDelay(constants.BoosterHandDelay);
    }
}

std::optional<std::string> GameField::evaluateSwapTutorialValue(const InteractMoveSwap& swap) {
    if (!engine)
        return std::nullopt;
    Field& board = engine->field();
    if (!board.getActiveCell(swap.fromRow, swap.fromColumn) ||
        !board.getActiveCell(swap.toRow, swap.toColumn))
        return std::nullopt;
    const InteractEvaluation& evaluation = board.swapManager().evaluateSwap(
        swap.fromRow, swap.fromColumn, swap.toRow, swap.toColumn, &tutorialEvaluation_);
    if (!evaluation.valid)
        return std::nullopt;
    if (const Combo* combo = evaluation.combo) {
        const ChipKind* higher = combo->kindHigher();
        const ChipKind* lower = combo->kindLower();
        if (!lower || lower == &ChipKind::Regular)
            return "use_" + std::string(higher->id);
        return std::string(higher->id) + "_" + std::string(lower->id);
    }
    return std::string("match3");
}

void GameField::submitSkipTutorial() {
    hinter.skipTutorial();
    if (overlay_)
        overlay_->updateHighlight(TutorialHighlightPriority, false, nullptr);
    allowTutorialHint_ = false;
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
    checkpointRequested_ = true;
    lastTimestamp = engine->timestamp();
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

bool GameField::submitCommand(const ReplayCommand& command) {
    if (const auto* special = dynamic_cast<const ReplayCommandSpecialAction*>(&command)) {
        if (!special->actionID()) {
            reportError("submit-command",
                        "Failed to submit SpecialAction command: it names no "
                        "action",
                        nullptr);
            return false;
        }
        return peformSpecialAction(*special->actionID(), special->params());
    }
    const auto* sequence = dynamic_cast<const ReplayCommandMoveSequence*>(&command);
    if (!sequence) {
        kestrel::Log.warning(LogSender,
                             "GameField: the replay command '$(id)' is refused: the field "
                             "submits move sequences and special actions only",
                             kestrel::Record{{"id", command.id()}});
        return false;
    }
    const std::vector<ReplayMove*>& moves = sequence->moves();
    // A replay is outside input: the whole sequence is checked before any of it reaches the
    // engine, which cannot take a later move back once the first is made.
    std::string fault;
    const int32_t now = engine ? engine->timestamp() : 0;
    if (moves.empty())
        fault = "it holds no move";
    for (size_t i = 0; i < moves.size() && fault.empty(); ++i) {
        const ReplayMove* entry = moves[i];
        const std::string which = "move " + std::to_string(i + 1);
        if (!entry || !entry->move()) {
            fault = which + " has no engine move";
        } else if (entry->timestamp < 0) {
            fault = which + " is at tick " + std::to_string(entry->timestamp) + ", before tick 0";
        } else if (i > 0 && entry->timestamp < moves[i - 1]->timestamp) {
            fault = which + " is at tick " + std::to_string(entry->timestamp) +
                    ", before the tick " + std::to_string(moves[i - 1]->timestamp) + " of move " +
                    std::to_string(i);
        } else if (i > 0 && entry->timestamp < now) {
            fault = which + " is at tick " + std::to_string(entry->timestamp) +
                    ", before the engine's tick " + std::to_string(now);
        }
    }
    if (!fault.empty()) {
        reportError("submit-command", "Failed to submit SwapSequence command: " + fault, nullptr);
        return false;
    }
    EngineMovePtr first = moves.front()->move()->clone();
    if (!submitMove(*first)) {
        reportError("submit-command", "Failed to submit SwapSequence command", nullptr);
        return false;
    }
    for (size_t i = 1; i < moves.size(); ++i) {
        try {
            engine->moveProcessor().queueMove(moves[i]->timestamp, *moves[i]->move(), nullptr);
        } catch (const std::exception& e) {
            reportError("submit-command",
                        "Failed to queue move " + std::to_string(i + 1) +
                            " of SwapSequence command: " + e.what(),
                        nullptr);
            return false;
        }
    }
    return true;
}

void GameField::prelevelBoostersStart() {
    state_ = StateWaitBoostersStart;
    const uint64_t start = ++lastBoostsStart_;
    boostsStart_ = start;
    std::weak_ptr<GameField*> self = self_;
    observer_->onPrelevelBoostersStart(*this, [self, start] {
        const std::shared_ptr<GameField*> field = self.lock();
        if (!field || *field == nullptr)
            return;
        GameField& f = **field;
        // Once, and for the boosts it was given for.
        if (f.boostsStart_ != start)
            return;
        f.boostsStart_ = 0;
        if (f.state_ == StateWaitBoostersStart)
            f.state_ = StateProcessing;
    });
    requireEngine().yield();
}

void GameField::prelevelBoosterChangesChip(const PrelevelBoost& boost, Chip* chip, Chip* newChip) {
    // The engine disposes the old chip right after this report: its object leaves the map
    // now and is held here until the boost lands.
    ChipObject* leaving = chip ? removeChipEntity(*chip) : nullptr;
    kestrel::Point2D at;
    if (leaving) {
        at.x = leaving->x();
        at.y = leaving->y();
    } else if (newChip && newChip->currentCell) {
        at.x = newChip->currentCell->column * constants.CellSize;
        at.y = newChip->currentCell->row * constants.CellSize;
    }
    if (view)
        content().localToTarget(view.get(), at);
    double delay = observer_->onShootPrelevelBooster(*this, boost, at.x, at.y);
    if (!std::isfinite(delay) || delay < 0)
        delay = 0;
    const HeldChip arriving(newChip);
    run_delayed(delay, [this, leaving, arriving] {
        showPrelevelMorph(leaving, engine ? arriving.get(engine->field()) : nullptr);
    });
    prelevelBoosterFired_ = true;
}

void GameField::showPrelevelMorph(ChipObject* leaving, Chip* newChip) {
    eventContext.begin(EventContext::PRELEVEL_BOOST);
    struct End {
        EventContext& context;
        ~End() { context.end(); }
    } end{eventContext};
    ChipObject* staying = nullptr;
    if (newChip) {
        staying = getObjectMapping(*newChip);
        if (!staying && newChip->currentCell && isCellVisible(*newChip->currentCell))
            staying = createChipEntity(newChip->currentCell, newChip);
    }
    if (leaving && staying)
        staying->inheritFrom(*leaving);
    if (leaving) {
        leaving->bringToFront();
        kestrel::FXWrap* death = leaving->runFX("PrelevelBoostOldChipDestroy");
        if (staying)
            leaving->transferCovers(*staying);
        if (death)
            leaving->setDeadFX(death);
        else
            leaving->allowRemove();
    }
    if (staying)
        staying->runFX("PrelevelBoostNewBonusSpawn");
}

void GameField::prelevelBoosterActivateEnd(const PrelevelBoost& boost) {
    if (!prelevelBoosterFired_)
        observer_->onShootPrelevelBooster(*this, boost, 0, 0);
}

void GameField::prelevelBoostersFinish() {
    if (!delayedTriggers_.empty()) {
        double longest = 0;
        for (const DelayedTrigger& trigger : delayedTriggers_)
            longest = std::max(longest, trigger.delay);
        state_ = StateWaitBoosters;
        // Added last, it runs right after the last chip change has been shown.
        run_delayed(longest, [this] {
            if (state_ == StateWaitBoosters)
                state_ = StateProcessing;
        });
    }
    observer_->onPrelevelBoostersFinish(*this);
}

void GameField::characterBumps(CharacterChip& character, EngineCell& cell) {
    ChipObject* object = getObjectMapping(static_cast<const Chip&>(character));
    CellObject* target = getCellMapping(cell);
    if (!object || !target)
        return;
    object->runFXWithTwoPos("CharacterBumps", object->x(), object->y(), target->x(), target->y());
}

bool GameField::onTouched() {
    return speech.onTouched();
}

}  // namespace match3
