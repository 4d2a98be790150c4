// The player's moves and boosters on their way to the engine and back: the tries, the
// submission through the field's engine-call boundary, special actions and replay commands.

#include "match3/game/field/interaction/MoveReports.h"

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
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/record/GamePlayRecord.h"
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
// The booster highlight sits under the tutorial's.
constexpr int32_t BoosterHighlightPriority = GameScreenOverlay::PriorityBooster;
// The hammer lands three quarters of a cell below its cell.
constexpr double HammerDrop = 0.75;

// The state is recognised by the address of its shared object, so this is an identity test and not
// a comparison of contents.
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
    // Numbers and texts would end here as well, but the one caller lets them pass before it asks
    // for a name.
    return "unknown";
}

// The chip resting on the cell comes first, then the one on its way in; null when the cell has
// neither.
Chip* ChipIn(const EngineCell& cell) {
    return cell.currentChip ? cell.currentChip : cell.incomingChip;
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
        // The place is kept as row and column and looked up again later. A chip that has no cell
        // at this moment leaves placed_ false, and get then returns null for good.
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
        // The chip counts as found whether it rests on the cell or is still coming in. One that
        // has meanwhile moved to another cell is treated as lost, even if it is still in play.
        if (!cell || (cell->currentChip != chip_ && cell->incomingChip != chip_))
            return nullptr;
        return chip_;
    }

private:
    BasePoolRef<Chip> ref_;
    Chip* chip_;
    // Where the chip stood when it was taken; meaningful only while placed_ is set.
    int32_t row_ = 0;
    int32_t column_ = 0;
    bool placed_ = false;
};

}  // namespace

// The ordinary gate for a move: an engine, a field that is ready and the move processor's
// agreement, all asked before any state of the field changes. The boosters make their own checks
// and enter at submitToEngine instead.
bool MoveReports::submitMove(EngineMove& move) {
    if (!f_.engine || !f_.isReadyToAcceptMove())
        return false;
    if (!f_.engine->moveProcessor().willAcceptMove(move))
        return false;
    return submitToEngine(move);
}

// Hands the move over with the field already switched to processing, because reports such as
// moveSubmitted can arrive while the call is still running. Whatever a refusal must undo is saved
// beforehand, and the record is written only after the verdict. Returns true only for a move the
// engine found valid.
bool MoveReports::submitToEngine(EngineMove& move) {
    if (f_.refusedInsideEngine("submitMove"))
        return false;
    // Both values must be read before startProcessing and the checkpoint request below, since a
    // refusal puts exactly these two back.
    const int32_t state = f_.flow_->state();
    const bool checkpoint = f_.flow_->checkpointRequested();
    f_.startProcessing();
    f_.flow_->setCheckpointRequested(true);
    // Read before the call, so the clock starts from the tick at which the move was made and not
    // from one the engine reached while playing it.
    f_.clock_->lastTimestamp = f_.engine->timestamp();
    holdEcho();
    bool accepted = false;
    // The counter brackets the engine call. Both ways out, the normal one and the exception, must
    // lower it exactly once, or the field would go on counting itself as inside the engine.
    ++f_.engineCalls_;
    try {
        accepted = f_.engine->moveProcessor().submitMove(move).valid;
    } catch (const std::exception& e) {
        // An exception ends the submission without a record entry: the held echo is released and
        // dropped. The saved flow state is not put back here, unlike after a refusal.
        --f_.engineCalls_;
        releaseEcho();
        f_.reportError("submit_move_failed",
                       "Move '" + std::string(move.getTypeID()) + "' failed: " + e.what(), nullptr);
        return false;
    }
    --f_.engineCalls_;
    const EngineMove* echo = releaseEcho();
    // The saved state returns only if the engine still waits for a move. If it has gone on to
    // something else, the processing state set above stays.
    if (!accepted) {
        // Nothing was played: the field waits as it did, and the record stays as it was (a
        // replay of the refused move would fail where the game did not).
        if (EngineWaitsForMove(*f_.engine)) {
            f_.flow_->setState(state);
            f_.flow_->setCheckpointRequested(checkpoint);
        }
        return false;
    }
    // The entry carries the tick at which the engine reported the move, which releaseEcho leaves
    // readable. When no report came, nothing is recorded, though the move still counts as
    // accepted.
    if (echo)
        f_.record.pushMove(heldEchoTimestamp(), *echo);
    return true;
}

// Works in three stages: the parameters, then the readiness of field and engine, then the call
// itself. One bad parameter refuses the whole action, so the list 3, "a", null is refused for its
// null at index 2. Only an action that came back without an exception is recorded for replays.
bool MoveReports::peformSpecialAction(const std::string& action,
                                      const kestrel::ValueArray& params) {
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
    if (!f_.engine || !f_.isReadyToAcceptMove() || !EngineWaitsForMove(*f_.engine) ||
        !f_.engine->willRespondToSpecialAction(action))
        return false;
    if (f_.refusedInsideEngine("peformSpecialAction"))
        return false;
    // From here only an exception makes the action fail; willRespondToSpecialAction was asked
    // above, so there is no refusal to undo and no flow state to save.
    f_.startProcessing();
    ++f_.engineCalls_;
    try {
        f_.engine->submitSpecialAction(action, params);
    } catch (const std::exception& e) {
        --f_.engineCalls_;
        f_.reportError("special_action_failed",
                       "Special action '" + action + "' failed: " + e.what(), nullptr);
        return false;
    }
    --f_.engineCalls_;
    f_.record.pushSpecialAction(action, params);
    return true;
}

// Makes no acceptance check of its own beyond the engine being there: tryBooster and
// tryBoosterHand have asked the field and the move processor before they call it.
bool MoveReports::applyBooster(BoosterMove& booster) {
    if (!f_.engine)
        return false;
    return submitToEngine(booster);
}

#if defined(GEMVALE_DEVELOPER)
// Being compiled in is not enough: the developer flag must also be set at run time. The call is
// bracketed like a move's, but no echo is held for it and nothing is pushed to the record here.
bool MoveReports::tryDebugDestroy(EngineCell& cell, bool cascade) {
    if (!kestrel::DeveloperData::IsDeveloper()) {
        kestrel::Log.warning(LogSender,
                             "GameField: the developer destroy needs the developer flag "
                             "'developer'");
        return false;
    }
    if (!f_.engine || !EngineWaitsForMove(*f_.engine) || !f_.isReadyToAcceptMove())
        return false;
    if (f_.refusedInsideEngine("tryDebugDestroy"))
        return false;
    f_.startProcessing();
    f_.flow_->setCheckpointRequested(true);
    f_.clock_->lastTimestamp = f_.engine->timestamp();
    ++f_.engineCalls_;
    try {
        f_.engine->debugDestroy(cell, cascade);
    } catch (const std::exception& e) {
        --f_.engineCalls_;
        f_.reportError("debug_destroy_failed", e.what(), nullptr);
        return false;
    }
    --f_.engineCalls_;
    return true;
}
#endif

// Opens the window in which moveSubmitted keeps the first reported move instead of recording it.
// Clearing the old echo makes a null at release mean that nothing was reported.
void MoveReports::holdEcho() {
    holdingEcho_ = true;
    heldEcho_ = nullptr;
}

// Closes the window and hands out the kept move, leaving null behind, so the member does not go on
// pointing at a move after its submission is over.
const EngineMove* MoveReports::releaseEcho() {
    holdingEcho_ = false;
    return std::exchange(heldEcho_, nullptr);
}

// Receives the report of a submitted move. While submitToEngine holds the echo, the first report
// is only remembered together with its tick, because the verdict is still open and a refused move
// must not enter the record. A further report in that window, or one that comes outside it, is
// recorded at once.
void MoveReports::moveSubmitted(EngineMove& move) {
    if (f_.isInteractive()) {
        // Only swaps have a tutorial value; boosters and uses fail this cast and are passed over.
        if (const auto* swap = dynamic_cast<const InteractMoveSwap*>(&move)) {
            if (const std::optional<std::string> value = evaluateSwapTutorialValue(*swap))
                f_.gameCallback.recordSwapTutorial(*value);
        }
    }
    // The field always has an observer (the screen's, or one that ignores every report).
    if (f_.state() != GameField::StateReadyForMove)
        f_.gameCallback.onNonblockingMove();
    const int32_t timestamp = f_.requireEngine().timestamp();
    if (holdingEcho_ && !heldEcho_) {
        heldEcho_ = &move;
        heldEchoTimestamp_ = timestamp;
        return;
    }
    f_.record.pushMove(timestamp, move);
}

// Prefers the place of the cell's object and falls back to the grid, so both outputs are set in
// either case. In the fallback the column gives x and the row gives y: with a CellSize of 80, row
// 2 and column 3 become x 240 and y 160.
void MoveReports::cellPosition(const EngineCell& cell, double& x, double& y) const {
    if (CellObject* object = f_.cells().getCellMapping(cell)) {
        x = object->x();
        y = object->y();
        return;
    }
    x = cell.column * f_.constants.CellSize;
    y = cell.row * f_.constants.CellSize;
}

// Evaluates the swap before making a move of it, so an invalid one never reaches the engine as a
// move and is answered with effects instead. True means that the engine accepted the swap; a valid
// evaluation can still end in false if submitMove refuses.
bool MoveReports::trySwap(EngineCell& from, EngineCell& to) {
    if (!f_.engine || !f_.engine->moveProcessor().willAcceptInteract() || !f_.isReadyToAcceptMove())
        return false;
    f_.wakePlayer();
    const InteractEvaluation& evaluation = f_.engine->field().swapManager().evaluateSwap(
        from.row, from.column, to.row, to.column, &swapEvaluation_);
    if (evaluation.valid) {
        f_.runFX("Swap");
        EngineMovePtr move(InteractMoveSwap::Make(from.row, from.column, to.row, to.column));
        return submitMove(*move);
    }
    // From here on the swap has failed and only feedback remains. The positions are read once,
    // since both branches below need them, and either chip or its object may be missing.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cellPosition(from, x1, y1);
    cellPosition(to, x2, y2);
    Chip* chipA = ChipIn(from);
    Chip* chipB = ChipIn(to);
    ChipObject* a = chipA ? f_.cells().getObjectMapping(*chipA) : nullptr;
    ChipObject* b = chipB ? f_.cells().getObjectMapping(*chipB) : nullptr;
    // A swap that merely makes no match plays a swap effect and its reverse on each chip. Every
    // other reason plays the unswappable effect, where each chip is given its own cell first and
    // the other cell second.
    if (evaluation.reason == &MoveFailReason::NoMatch) {
        if (a)
            a->bringToFront();
        EffectObject* splash = f_.createEffect(f_.resources.swapBadSplash, SortLayer::Effect);
        // Attached to the cell's object when there is one; otherwise x1 and y1 are the grid
        // position that cellPosition fell back to.
        if (CellObject* cell = f_.cells().getCellMapping(from))
            splash->attachToObject(*cell);
        else
            splash->placeAt(x1, y1);
        // The angle runs from the first cell to the second: a swap towards the next column gives
        // 0, one towards the next row gives a quarter turn (pi / 2).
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
    f_.runFX("SwapFail");
    // Comes after the effects are started, because the script's answer may submit special actions
    // and set the field processing.
    unsuccessfulSwap();
    return false;
}

// The single-cell counterpart of trySwap, with the same gate and the same field effects. A refused
// use animates no chip, but it counts as an unsuccessful swap for the script.
bool MoveReports::tryUse(EngineCell& cell) {
    if (!f_.engine || !f_.engine->moveProcessor().willAcceptInteract() || !f_.isReadyToAcceptMove())
        return false;
    f_.wakePlayer();
    if (f_.engine->field()
            .swapManager()
            .evaluateUse(cell.row, cell.column, &swapEvaluation_)
            .valid) {
        f_.runFX("Swap");
        EngineMovePtr move(InteractMoveUse::Make(cell.row, cell.column));
        return submitMove(*move);
    }
    f_.runFX("SwapFail");
    unsuccessfulSwap();
    return false;
}

// Runs the special actions that the engine's UI actions tie to a failed swap, without parameters,
// and only while the field is ready for a move. peformSpecialAction checks readiness anew for each
// name, so an earlier action can cause a later one to be refused.
void MoveReports::unsuccessfulSwap() {
    if (f_.state() != GameField::StateReadyForMove || !f_.engine)
        return;
    // Names first: a special action may change the list.
    std::vector<std::string> actions;
    f_.engine->uiActions().visitUIActions(UIActionEvent::UnsuccessfulSwap, [&](UIAction& action) {
        actions.push_back(action.specialAction());
    });
    for (const std::string& action : actions)
        peformSpecialAction(action);
}

// Asks the board whether the booster can be applied here before a move is built. The cross,
// mallet, frog line, wand and shuffle below follow the same pattern, each with its own board
// check, and share tryBooster for the rest.
bool MoveReports::tryBoosterHammer(int32_t row, int32_t column) {
    if (!f_.engine || !f_.engine->field().canApplyHammer(row, column))
        return false;
    EngineMovePtr move(BoosterHammerMove::Make(row, column));
    // The static_cast has no check at run time, so it holds only while Make returns a class
    // derived from BoosterMove. The same goes for the other boosters.
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool MoveReports::tryBoosterCross(int32_t row, int32_t column) {
    if (!f_.engine || !f_.engine->field().canApplyCross(row, column))
        return false;
    EngineMovePtr move(BoosterCrossMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool MoveReports::tryBoosterMallet(int32_t row, int32_t column) {
    if (!f_.engine || !f_.engine->field().canApplyMallet(row, column))
        return false;
    EngineMovePtr move(BoosterMalletMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool MoveReports::tryBoosterFrogLine(int32_t row, int32_t column) {
    if (!f_.engine || !f_.engine->field().canApplyFrogLine(row, column))
        return false;
    EngineMovePtr move(BoosterFrogLineMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

bool MoveReports::tryBoosterWand(int32_t row, int32_t column) {
    if (!f_.engine || !f_.engine->field().canApplyWand(row, column))
        return false;
    EngineMovePtr move(BoosterWandMove::Make(row, column));
    return tryBooster(static_cast<BoosterMove&>(*move));
}

// Takes no cell: the check and the move concern the board as a whole.
bool MoveReports::tryBoosterShuffle() {
    if (!f_.engine || !f_.engine->field().canApplyShuffle())
        return false;
    EngineMovePtr move(BoosterShuffleMove::Make());
    return tryBooster(static_cast<BoosterMove&>(*move));
}

// Stricter than submitMove, which leaves the engine's state to the move processor: here the engine
// itself must be waiting. With overlapping moves the field may be ready while the engine still
// processes, and a booster is refused then.
bool MoveReports::tryBooster(BoosterMove& booster) {
    f_.wakePlayer();
    if (!f_.engine || !EngineWaitsForMove(*f_.engine) || !f_.isReadyToAcceptMove() ||
        !f_.engine->moveProcessor().willAcceptMove(booster))
        return false;
    return applyBooster(booster);
}

// Repeats the gate of tryBooster instead of using it, because a refusal by the board has to be
// shown on the source chip. Readiness is checked first, so that effect plays only when the field
// could have taken a move.
bool MoveReports::tryBoosterHand(EngineCell& source, EngineCell& target) {
    if (!f_.engine || !EngineWaitsForMove(*f_.engine) || !f_.isReadyToAcceptMove())
        return false;
    if (!f_.engine->field().canApplyHand(source.row, source.column, target.row, target.column)) {
        Chip* chip = ChipIn(source);
        // Without a chip, or without an object for it, the refusal stays silent.
        if (ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            cellPosition(source, x1, y1);
            cellPosition(target, x2, y2);
            object->runFXWithTwoPos("ChipUnswappable", x1, y1, x2, y2);
        }
        return false;
    }
    EngineMovePtr move(BoosterHandMove::Make(source.row, source.column, target.row, target.column));
    auto& booster = static_cast<BoosterMove&>(*move);
    if (!f_.engine->moveProcessor().willAcceptMove(booster))
        return false;
    return applyBooster(booster);
}

// Prepares the field for choosing a target: while a booster is selected, hints are off and the
// material cells are highlighted together with the booster's button. The empty name undoes both.
// The observer hears of the change in either case and may return the button to highlight, or null
// for none.
void MoveReports::onBoosterSelected(const std::string& booster) {
    kestrel::DisplayObject* button = f_.observer().onBoosterSelected(f_, booster);
    if (booster.empty()) {
        f_.hinter.setAllowHints(true);
        if (f_.overlay())
            f_.overlay()->updateHighlight(BoosterHighlightPriority, false, &boosterRegion_);
        return;
    }
    f_.hinter.setAllowHints(false);
    // Rebuilt at each selection, because the cells that are material may have changed since the
    // last one. Without an engine the region stays empty.
    boosterRegion_.clear();
    if (f_.engine) {
        for (const EngineCell* cell : f_.engine->field().activeCells) {
            if (cell && cell->isMaterial())
                boosterRegion_.add(cell->row, cell->column);
        }
    }
    boosterObjects_.clear();
    if (button)
        boosterObjects_.push_back(button);
    if (f_.overlay())
        f_.overlay()->updateHighlight(BoosterHighlightPriority, true, &boosterRegion_,
                                      &boosterObjects_);
    // Emptied again so that this list keeps no pointer to the button beyond the call.
    boosterObjects_.clear();
}

// Shows an applied hammer, cross or hand; the other boosters match no branch and get neither
// effect nor delay here. Each branch starts its effect first, then yields the board and adds that
// booster's delay to the clock.
void MoveReports::boosterApplied(BoosterMove& booster) {
    Match3Engine& board = f_.requireEngine();
    const double cell = f_.constants.CellSize;
    if (const auto* hammer = dynamic_cast<const BoosterHammerMove*>(&booster)) {
        EffectObject* effect =
            f_.createEffect(f_.resources.boosterHammerEffect, SortLayer::Overlay);
        // With a CellSize of 80, a hammer on row 4 and column 2 is placed at x 160 and y 380,
        // which is 4.75 cells down.
        effect->placeAtPosition(hammer->column * cell, (hammer->row + HammerDrop) * cell);
        effect->runFX("BoosterHammer");
        board.yield();
        f_.gameCallback.showGlobalEffect("booster_hammer");
        f_.clock().addDelay(f_.constants.BoosterHammerDelay);
    } else if (const auto* cross = dynamic_cast<const BoosterCrossMove*>(&booster)) {
        EffectObject* effect = f_.createEffect(f_.resources.boosterCrossEffect, SortLayer::Overlay);
        effect->placeAtCellPosition(cross->row, cross->column);
        effect->runFX("BoosterCross");
        board.yield();
        f_.clock().addDelay(f_.constants.BoosterCrossDelay);
    } else if (const auto* hand = dynamic_cast<const BoosterHandMove*>(&booster)) {
        const EngineCell* source = board.field().getAnyCell(hand->fromRow, hand->fromColumn);
        Chip* chip = source ? ChipIn(*source) : nullptr;
        // The source may have no chip, or a chip without an object. The effect is skipped then,
        // while the yield and the delay below still apply.
        if (ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr) {
            EffectObject* effect =
                f_.createEffect(f_.resources.boosterHandBeginEffect, SortLayer::Overlay);
            effect->attachToObject(*object);
            // The grab ends the effect object; the engine never holds it.
            if (kestrel::FXWrap* grab = effect->runFX("BoosterHandGrab"))
                effect->setDeadFX(grab);
            effect->onEngineDropsRef();
        }
        board.yield();
        f_.clock().addDelay(f_.constants.BoosterHandDelay);
    }
}

// Turns a swap into the text that is reported for tutorials. A valid swap without a combo gives
// "match3". A combo whose kinds have the ids "a" and "b" gives "a_b", higher kind first, and one
// whose lower kind is missing or regular gives "use_a". No engine, an inactive cell or an invalid
// swap gives nothing.
std::optional<std::string> MoveReports::evaluateSwapTutorialValue(const InteractMoveSwap& swap) {
    if (!f_.engine)
        return std::nullopt;
    Field& board = f_.engine->field();
    if (!board.getActiveCell(swap.fromRow, swap.fromColumn) ||
        !board.getActiveCell(swap.toRow, swap.toColumn))
        return std::nullopt;
    // Uses its own evaluation object, so that this check, which runs while a swap is being
    // submitted, leaves the one used by trySwap alone.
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

// Plays a replay command through the same gates as the player's input. A special action goes to
// peformSpecialAction; a move sequence submits its first move at once and queues the others at
// their ticks. Any other command is refused with a warning.
bool MoveReports::submitCommand(const ReplayCommand& command) {
    if (const auto* special = dynamic_cast<const ReplayCommandSpecialAction*>(&command)) {
        if (!special->actionID()) {
            f_.reportError("submit-command",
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
    // Without an engine the ticks are compared with 0, and submitMove refuses the sequence
    // afterwards.
    const int32_t now = f_.engine ? f_.engine->timestamp() : 0;
    if (moves.empty())
        fault = "it holds no move";
    // Ends at the first fault. Ticks may repeat but not fall: 5, 9, 9 passes, while 5, 9, 7 is
    // reported as move 3 at tick 7, before the tick 9 of move 2.
    for (size_t i = 0; i < moves.size() && fault.empty(); ++i) {
        const ReplayMove* entry = moves[i];
        const std::string which = "move " + std::to_string(i + 1);
        if (!entry || !entry->move()) {
            fault = which + " has no engine move";
        } else if (entry->timestamp < 0) {
            fault = which + " is at tick " + std::to_string(entry->timestamp) + ", before tick 0";
        } else if (i > 0 && entry->timestamp < moves[i - 1]->timestamp) {
            // Reading the previous entry needs no null check, because a missing one would have set
            // the fault and ended the loop.
            fault = which + " is at tick " + std::to_string(entry->timestamp) +
                    ", before the tick " + std::to_string(moves[i - 1]->timestamp) + " of move " +
                    std::to_string(i);
        } else if (i > 0 && entry->timestamp < now) {
            // Only the queued moves are held to the engine's tick. The first is played at once, so
            // its own timestamp may lie in the past.
            fault = which + " is at tick " + std::to_string(entry->timestamp) +
                    ", before the engine's tick " + std::to_string(now);
        }
    }
    if (!fault.empty()) {
        f_.reportError("submit-command", "Failed to submit SwapSequence command: " + fault,
                       nullptr);
        return false;
    }
    // A clone is submitted, so the move held by the command is not the object the engine works on.
    EngineMovePtr first = moves.front()->move()->clone();
    if (!submitMove(*first)) {
        f_.reportError("submit-command", "Failed to submit SwapSequence command", nullptr);
        return false;
    }
    for (size_t i = 1; i < moves.size(); ++i) {
        // A failure here takes back neither the first move nor those queued before it; the rest of
        // the sequence is left out and the caller gets false.
        try {
            f_.engine->moveProcessor().queueMove(moves[i]->timestamp, *moves[i]->move(), nullptr);
        } catch (const std::exception& e) {
            f_.reportError("submit-command",
                           "Failed to queue move " + std::to_string(i + 1) +
                               " of SwapSequence command: " + e.what(),
                           nullptr);
            return false;
        }
    }
    return true;
}

// Carries out a boost's chip change in two steps: the old object leaves the map now, and the
// visible morph follows after the delay the observer asks for. Either chip may be null.
void MoveReports::prelevelBoosterChangesChip(const PrelevelBoost& boost, Chip* chip,
                                             Chip* newChip) {
    // The engine disposes the old chip right after this report: its object leaves the map
    // now and is held here until the boost lands.
    ChipObject* leaving = chip ? f_.cells().removeChipEntity(*chip) : nullptr;
    kestrel::Point2D at;
    // The old object's drawn place comes first, then the grid place of the new chip's cell.
    if (leaving) {
        at.x = leaving->x();
        at.y = leaving->y();
    } else if (newChip && newChip->currentCell) {
        at.x = newChip->currentCell->column * f_.constants.CellSize;
        at.y = newChip->currentCell->row * f_.constants.CellSize;
    }
    // The observer gets the point in the view's coordinates; without a view it stays in those of
    // the content.
    if (f_.view)
        f_.content().localToTarget(f_.view.get(), at);
    double delay = f_.observer().onShootPrelevelBooster(f_, boost, at.x, at.y);
    // A NaN, infinite or negative answer becomes 0, so the morph still follows and the old object
    // is not left waiting.
    if (!std::isfinite(delay) || delay < 0)
        delay = 0;
    // The new chip may return to its pool or leave its cell before the delay is over. The lookup
    // then gives null, and the old object goes without a successor.
    const HeldChip arriving(newChip);
    f_.clock().run_delayed(delay, [this, leaving, arriving] {
        showPrelevelMorph(leaving, f_.engine ? arriving.get(f_.engine->field()) : nullptr);
    });
    // Tells prelevelBoosterActivateEnd that the observer has already heard of a shot.
    prelevelBoosterFired_ = true;
}

void MoveReports::showPrelevelMorph(ChipObject* leaving, Chip* newChip) {
    f_.eventContext.begin(EventContext::PRELEVEL_BOOST);
    // The destructor closes the event context on every way out, an exception from the effects
    // included.
    struct End {
        EventContext& context;
        ~End() { context.end(); }
    } end{f_.eventContext};
    ChipObject* staying = nullptr;
    // The new chip may have no object yet. One is made only when the chip has a cell and that cell
    // is visible; otherwise just the old object's departure is shown.
    if (newChip) {
        staying = f_.cells().getObjectMapping(*newChip);
        if (!staying && newChip->currentCell && f_.cells().isCellVisible(*newChip->currentCell))
            staying = f_.cells().createChipEntity(newChip->currentCell, newChip);
    }
    if (leaving && staying)
        staying->inheritFrom(*leaving);
    if (leaving) {
        // The covers pass to the new object before the old one is released. The destroy effect
        // then ends the old object; when no such effect starts, allowRemove lets it go, as it
        // would otherwise stay on the field.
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

// A boost that changed no chip has not reached the observer yet, so it is reported here, with 0, 0
// for the position and the returned delay ignored.
void MoveReports::prelevelBoosterActivateEnd(const PrelevelBoost& boost) {
    if (!prelevelBoosterFired_)
        f_.observer().onShootPrelevelBooster(f_, boost, 0, 0);
}

// Purely visual: when the character or the bumped cell has no object, the bump is not shown. The
// effect gets the character's place first and the cell's second.
void MoveReports::characterBumps(CharacterChip& character, EngineCell& cell) {
    ChipObject* object = f_.cells().getObjectMapping(static_cast<const Chip&>(character));
    CellObject* target = f_.cells().getCellMapping(cell);
    if (!object || !target)
        return;
    object->runFXWithTwoPos("CharacterBumps", object->x(), object->y(), target->x(), target->y());
}

}  // namespace match3
