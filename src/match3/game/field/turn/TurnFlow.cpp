/*
 * Drives the field from turn to turn: the engine's reports set state_ and the flags, and update
 * acts on them once a frame. turnBegins starts processing, stepProcessing advances the engine
 * while it yields, and once it stops yielding the field either becomes ready for a move or ends.
 * The waits for the buy-moves dialog and the boosts end through callbacks that carry a number, so
 * a late or repeated answer is told from the current one. Those callbacks reach the flow through a
 * weak reference to the field.
 */
#include "match3/game/field/turn/TurnFlow.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "log/Logger.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"

namespace match3 {

namespace {

constexpr const char* TurnFlowLog = "match3";

}  // namespace

// lastBuyDialog_ keeps counting across resets and its numbers start at 1, so an answer to a dialog
// from before the reset matches neither 0 nor a later dialog. state_ is left as it is.
void TurnFlow::reset() {
    buyingMoves_ = false;
    tornDown_ = false;
    checkpointRequested_ = false;
    buyDialog_ = 0;
}

void TurnFlow::update(double dt, int32_t ticks, double step) {
    switch (state_) {
        case GameField::StateReadyForMove:
            // This step looks at the teardown only in the ready state, so a turn still processing
            // runs on until the field is ready for a move.
            if (tornDown_) {
                state_ = GameField::StateNothing;
                break;
            }
            if (f_.isInteractive())
                advancePlayerSleep(step);
            if (AbstractBot* bot = f_.bot())
                bot->update(step, f_.clock().backgroundFastForwardTime() > 0);
            f_.hinter.update(step);
            break;
        case GameField::StateProcessing:
            stepProcessing(dt, ticks);
            break;
        case GameField::StateWaitForBuyMoves:
            if (buyingMoves_)
                break;
            // The answer only clears buyingMoves_, and a later step decides here: an engine still
            // in GameOver ends the game, and in another state play resumes.
            if (f_.engine && &f_.engine->state() == &EngineState::GameOver)
                endGame(true);
            else
                state_ = GameField::StateProcessing;
            break;
        default:
            break;
    }
}

void TurnFlow::advancePlayerSleep(double step) {
    Match3Engine* engine = f_.engine.get();
    if (!engine || !engine->uiActions().hasActionFor(UIActionEvent::PlayerSleeping))
        return;
    // Names first: a special action may change the list.
    std::vector<std::string> due;
    // The window is half open, so a time falls into one step: with steps of 0.5, an action at 5.0
    // is due in the step from 5.0 to 5.5 and not in the one from 4.5 to 5.0.
    const double from = playerSleepTime_;
    engine->uiActions().visitUIActions(UIActionEvent::PlayerSleeping, [&](UIAction& action) {
        const auto* sleeping = dynamic_cast<const UIActionPlayerSleeping*>(&action);
        if (sleeping && sleeping->time() >= from && sleeping->time() < from + step)
            due.push_back(action.specialAction());
    });
    for (const std::string& action : due)
        f_.handlers().moves().peformSpecialAction(action);
    playerSleepTime_ += step;
}

void TurnFlow::stepProcessing(double dt, int32_t ticks) {
    if (f_.shoutouts().isBlocking())
        return;
    // Read before the update, so the frame in which the camera comes to rest still leaves the
    // engine alone.
    const bool cameraMoving = f_.camera.isBlocking();
    f_.camera.update(dt);
    if (cameraMoving || f_.speech.isBlocking())
        return;
    FieldClock& clock = f_.clock();
    if (clock.isHolding()) {
        clock.elapseHold(dt);
        return;
    }
    if (!f_.engine)
        return;
    if (&f_.engine->state() == &EngineState::Yield) {
        // The target counts from the engine's own tick, not from an earlier target: at tick 300
        // with 2 ticks this frame it is 302.
        clock.lastTimestamp = f_.engine->timestamp();
        f_.interaction.setReadyForMove(true);
        f_.simulate(clock.lastTimestamp + ticks);
        f_.cells().validateCells();
        return;
    }
    f_.observer().onTurnProcessingEnds(f_);
    if (&f_.engine->state() == &EngineState::ReadyForMove) {
        becomesReadyForMove();
        state_ = GameField::StateReadyForMove;
        f_.interaction.setReadyForMove(true);
    } else {
        endGame(true);
    }
    // What the reports changed shows in this frame.
    f_.cells().validateCells();
}

void TurnFlow::endGame(bool finish) {
    // Set first, so the observer and the callback already find the field ended.
    state_ = GameField::StateEnded;
    f_.interaction.setReadyForMove(false);
    f_.quests.commit();
    f_.observer().onGameEnded(f_);
    if (finish)
        f_.gameCallback.finish(f_.clock().backgroundFastForwardTime());
}

void TurnFlow::becomesReadyForMove() {
    // turnBegins asks for the checkpoint, but it is made here, when the engine has settled, and
    // the flag is cleared so that one request gives one checkpoint.
    if (checkpointRequested_) {
        checkpointRequested_ = false;
        f_.record.makeCheckpoint();
    }
    playerSleepTime_ = 0;
    if (f_.engine)
        f_.hinter.requestHint(f_.engine->hint().hintRequest);
    allowTutorialHint_ = true;
}

void TurnFlow::startProcessing() {
    state_ = GameField::StateProcessing;
    f_.interaction.setReadyForMove(true);
    f_.hinter.discard();
}

void TurnFlow::turnBegins(int32_t turn) {
    if (f_.isInteractive()) {
        f_.quests.startTurn();
        QuestEvent& event = f_.raise("turn_begin").add("turn", turn);
        const Level* level = f_.requireEngine().level();
        if (level && level->info.mode)
            event.add("mode", std::string(level->info.mode->id));
        event.submit();
    }
    f_.runFX("TurnBegin");
    f_.observer().onTurnBegins(f_, turn);
    checkpointRequested_ = true;
    startProcessing();
    f_.clock().lastTimestamp = f_.requireEngine().timestamp();
}

void TurnFlow::turnEnds(bool split) {
    const int32_t turn = f_.requireEngine().turn();
    f_.record.setScoreAtTurn(turn, f_.requireEngine().score());
    f_.raise("turn_end").add("turn", turn).submit();
    f_.observer().onTurnEnds(f_, turn);
    if (!split)
        return;
    if (f_.isInteractive()) {
        switch (f_.requireEngine().movesLeft) {
            case 1:
                f_.shoutouts().startShoutout("MovesOne");
                break;
            case 2:
                f_.shoutouts().startShoutout("MovesTwo");
                break;
            case 5:
                f_.shoutouts().startShoutout("MovesFive");
                break;
            default:
                break;
        }
    }
    f_.record.onTurnSplit();
}

void TurnFlow::gameOver() {
    f_.record.setScoreAtTurn(f_.requireEngine().turn(), f_.requireEngine().score());
    const Match3Environment& env = f_.requireEngine().env();
    // A goal of 0 or less cannot be missed; with a goal of 1000 and a score of 900 the method
    // stops here, without a shoutout.
    if (env.scoreGoal > 0 && f_.requireEngine().score() < env.scoreGoal)
        return;
    // The order of the tests matters: startShoutout runs only when the environment does not allow
    // finishing, and the engine yields only if a shoutout did start.
    if (!env.allowFinish && f_.shoutouts().startShoutout("WellDone"))
        f_.requireEngine().yield();
}

void TurnFlow::gameOverOutOfMoves() {
    if (!f_.isInteractive() || !f_.requireEngine().env().allowBuyMoves)
        return;
    buyingMoves_ = true;
    state_ = GameField::StateWaitForBuyMoves;
    // State and number are set before the observer is called, so even an answer given during that
    // call carries the number the field waits for.
    const uint64_t dialog = ++lastBuyDialog_;
    buyDialog_ = dialog;
    std::weak_ptr<GameField*> self = f_.self_;
    const auto answer = [self, dialog](int32_t count, bool bought) {
        const std::shared_ptr<GameField*> field = self.lock();
        if (!field || *field == nullptr) {
            kestrel::Log.warning(TurnFlowLog,
                                 "A buy-moves dialog answered after its field was gone");
            return;
        }
        (*field)->flow_->buyMovesResult(dialog, count, bought);
    };
    f_.observer().onShowBuyMovesDialog(
        f_, [answer](int32_t count) { answer(count, true); }, [answer] { answer(0, false); });
    f_.requireEngine().yield();
}

void TurnFlow::buyMovesResult(uint64_t dialog, int32_t count, bool bought) {
    const char* result = bought ? "bought" : "canceled";
    if (dialog != buyDialog_ || !buyingMoves_ || state_ != GameField::StateWaitForBuyMoves) {
        kestrel::Log.warning(TurnFlowLog,
                             "The buy-moves dialog's $(result) came when the field no longer "
                             "waits for that dialog",
                             kestrel::Record{{"result", std::string(result)}});
        return;
    }
    // No purchase, and no second answer to wait for either.
    if (bought && count < 1) {
        kestrel::Log.warning(TurnFlowLog,
                             "The buy-moves dialog bought $(count) moves: a purchase adds 1 or "
                             "more; taken as a cancel",
                             kestrel::Record{{"count", count}});
        bought = false;
    }
    if (bought) {
        // A refusal leaves both the flag and the number as they are, so the field goes on waiting
        // and the same dialog may answer again.
        if (f_.refusedInsideEngine("bought"))
            return;
        f_.record.blockUndo();
        // Counts a call into the engine as open while moves are added; the failure path lowers it
        // too, or the field would go on as if inside the engine.
        ++f_.engineCalls_;
        try {
            f_.requireEngine().addExtraMoves(count);
        } catch (const std::exception& e) {
            --f_.engineCalls_;
            f_.reportError("buy_moves_failed", e.what(), nullptr);
            buyingMoves_ = false;
            buyDialog_ = 0;
            return;
        }
        --f_.engineCalls_;
    }
    buyingMoves_ = false;
    buyDialog_ = 0;
}

void TurnFlow::prelevelBoostersStart() {
    state_ = GameField::StateWaitBoostersStart;
    const uint64_t start = ++lastBoostsStart_;
    boostsStart_ = start;
    std::weak_ptr<GameField*> self = f_.self_;
    f_.observer().onPrelevelBoostersStart(f_, [self, start] {
        const std::shared_ptr<GameField*> field = self.lock();
        if (!field || *field == nullptr)
            return;
        TurnFlow& flow = *(*field)->flow_;
        // Once, and for the boosts it was given for.
        if (flow.boostsStart_ != start)
            return;
        flow.boostsStart_ = 0;
        // The state may have moved on since the boosts started, and a late callback must not pull
        // it back to processing.
        if (flow.state_ == GameField::StateWaitBoostersStart)
            flow.state_ = GameField::StateProcessing;
    });
    f_.requireEngine().yield();
}

void TurnFlow::prelevelBoostersFinish() {
    FieldClock& clock = f_.clock();
    // With delays of 0.2, 0.9 and 0.5 the wait lasts 0.9; with no delayed triggers the state is
    // left alone and only the observer is told.
    if (clock.delayedTriggerCount() > 0) {
        double longest = 0;
        for (const DelayedTrigger& trigger : clock.delayedTriggers())
            longest = std::max(longest, trigger.delay);
        state_ = GameField::StateWaitBoosters;
        // Added last, it runs right after the last chip change has been shown.
        clock.run_delayed(longest, [this] {
            if (state_ == GameField::StateWaitBoosters)
                state_ = GameField::StateProcessing;
        });
    }
    f_.observer().onPrelevelBoostersFinish(f_);
}

}  // namespace match3
