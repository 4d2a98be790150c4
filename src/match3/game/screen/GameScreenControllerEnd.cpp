// The undo state and the end of a match: "ready to finish", the result, the player's replay,
// the opponent hurried once the player is done, and the developer's forced completion.

#include <algorithm>
#include <cmath>
#include <memory>

#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/result/GameResultData.h"
#include "match3/game/screen/GameScreenController.h"
#include "match3/game/screen/IReplaySubmit.h"
#include "match3/replay/GameReplay.h"

namespace match3 {

// ---- undo ----

void GameScreenController::undo() {
    // The record is stepped back before anything is spent, so an undo it refuses costs the player
    // nothing.
    GameField* field = primary();
    if (!field || !undoProvider_)
        return;
    const UndoState state = undoProvider_->getState();
    if (state == UndoState::Ready) {
        if (field->record.undo(false))
            undoProvider_->spendUndo();
    } else if (state == UndoState::Buyable) {
        undoProvider_->buyUndo();
    }
    refreshUndo();
}

void GameScreenController::debugUndo() {
#if defined(GEMVALE_DEVELOPER)
    if (GameField* field = primary())
        field->record.undo(true);
    if (GameField* field = secondary())
        field->record.undo(true);
    // The provider hears of it first, so the state published is the renewed one.
    if (undoProvider_)
        undoProvider_->onDebugUndoUsed();
    refreshUndo();
#else
    kestrel::Log.warning("game", "debugUndo is a developer operation; this build has none");
#endif
}

void GameScreenController::refreshUndo() {
    GameField* field = primary();
    if (!gameInfo_ || !field || !undoProvider_)
        return;
    UndoState state = UndoState::NotAvailable;
    if (field->isInteractive()) {
        state = undoProvider_->getState();
        // The provider's answer is overruled when the record cannot undo or the engine has no
        // moves left.
        if (!field->record.canUndo(false) || !field->engine || field->engine->movesLeft <= 0)
            state = UndoState::NotAvailable;
        // Checked last, so before the first turn Start replaces even the NotAvailable set just
        // above.
        if (isBeforeFirstTurn_)
            state = UndoState::Start;
    }
    gameInfo_->setUndoAvailability(state, undoProvider_->getCount());
}

// ---- match end ----

void GameScreenController::checkReadyToFinish() {
    if (!shouldShowReadyToFinish_)
        return;
    GameField* field = primary();
    if (!field || !field->engine || !resultHandler_)
        return;
    if (!field->engine->isGoalReached())
        return;
    // Cleared before the call, so a handler that leads back here is not told twice. The returns
    // above leave the flag set, and a later check can still report the goal.
    shouldShowReadyToFinish_ = false;
    resultHandler_->onReadyToFinish();
}

std::shared_ptr<GameReplay> GameScreenController::makeReplay() const {
    auto replay = std::make_shared<GameReplay>();
    replay->seed = m3level_.seed;
    replay->levelReference = m3level_.reference;
    if (GameField* field = primary())
        field->record.fillReplay(*replay);
    return replay;
}

void GameScreenController::submitReplay() {
    GameField* field = primary();
    if (!submit_ || !m3level_.reference || !field || !field->engine)
        return;
    submit_->submit(startTime_, makeReplay(), *field->engine);
}

void GameScreenController::onGameEnded(GameField& field) {
    // A replay is submitted only for an interactive primary field. The opponent's clock is hurried
    // at the same moment, since the match cannot finish until that side has ended too.
    if (isPrimary(field) && field.isInteractive()) {
        submitReplay();
        if (GameField* theirs = secondary())
            theirs->clock().enableFastForward();
    }
    GameField* mine = primary();
    GameField* theirs = secondary();
    // With two sides, the first to end does not finish the match; the call for the second one
    // does. Without an opponent the player's end is enough.
    if (mine && mine->isEnded() && (!theirs || theirs->isEnded()))
        finishGame();
}

// The handler is moved out of its member, so a second call returns at the first check and the
// result is not reported twice. A missing field or engine returns before the move and leaves the
// handler for a later call.
void GameScreenController::finishGame() {
    if (!resultHandler_)
        return;
    GameField* mine = primary();
    if (!mine || !mine->engine)
        return;
    // Dropped before the call: a result function that leaves again reaches nothing.
    std::unique_ptr<GameMatchResultHandler> handler = std::move(resultHandler_);
    // The player's think times still queued go to the scripts with the match.
    if (MoveTimings* timings = mine->interaction.timings())
        timings->submit();
    const int32_t played = static_cast<int32_t>(now() - startTime_);
    if (GameField* theirs = secondary(); theirs && theirs->engine) {
        GameResultPVPData result;
        result.timePlayed = played;
        matchResult_.calculateOnFinishedGame(result, *mine, *theirs);
        handler->onMatchFinishedPVP(result);
    } else {
        GameResultPVEData result;
        result.timePlayed = played;
        matchResult_.calculateOnFinishedPVEGame(result, *mine);
        handler->onMatchFinishedPVE(result);
    }
    handler->dispose();
}

void GameScreenController::finishNow() {
    finishGame();
    // The result is computed before the engine turns to fast finish. The field is looked up again
    // because the result handler has run in between.
    if (GameField* field = primary(); field && field->engine)
        field->engine->enableFastFinishMode();
}

bool GameScreenController::isSafeToLeave() const {
    GameField* mine = primary();
    if (!mine || !mine->engine)
        return false;
    GameField* theirs = secondary();
    if (!theirs || !theirs->engine)
        return mine->isEnded();
    const int32_t my = mine->engine->score();
    const int32_t their = theirs->engine->score();
    // Besides both sides having ended, it is enough that the side that ended is behind: the player
    // done at 500 against 700 gives true, but 500 against 500 or 400 waits for the opponent's end.
    return (mine->isEnded() && theirs->isEnded()) || (mine->isEnded() && their > my) ||
           (theirs->isEnded() && their < my);
}

std::string GameScreenController::encodeMyReplay() const {
    return makeReplay()->toBase64();
}

void GameScreenController::makeSelfContainedReplay(GameReplay& replay) const {
    replay.reset();
    if (m3level_.level)
        replay.makeSelfContained(*m3level_.level, m3level_.seed);
    if (GameField* field = primary())
        field->record.fillReplay(replay);
    // Cleared last, so no reference is left whatever the steps above wrote; the level, when there
    // is one, travels inside the replay.
    replay.levelReference = nullptr;
}

#if defined(GEMVALE_DEVELOPER)
namespace {

void SetScore(Match3Engine& engine, int32_t score) {
    // The score is moved by the difference: going from 250 to 100 adds -150.
    engine.addToScore(score - engine.score());
}

}  // namespace
#endif

void GameScreenController::debugComplete(const std::string& result, double score) {
#if defined(GEMVALE_DEVELOPER)
    GameField* mine = primary();
    if (!mine || !mine->engine)
        return;
    Match3Engine& a = *mine->engine;
    GameField* theirs = secondary();
    Match3Engine* b = theirs ? theirs->engine.get() : nullptr;
    // NaN means no score was given. A given score goes to the player's engine alone, and result is
    // then ignored.
    if (!std::isnan(score)) {
        SetScore(a, static_cast<int32_t>(score));
    } else if (b) {
        // One above the higher score: 300 against 450 gives 451, so a win is 451 to 450 and a draw
        // 451 each.
        const int32_t m = std::max(a.score(), b->score()) + 1;
        if (result == "draw" || result == "win")
            SetScore(a, m);
        if (result == "draw" || result == "lose")
            SetScore(*b, m);
    } else if (result == "draw") {
        // A draw without an opponent only takes the moves away and returns before the forced
        // finish below.
        a.movesLeft = 0;
        mine->touchEngine();
        return;
    } else if (result == "win") {
        SetScore(a, a.env().scoreGoal);
        if (a.env().allowFinish)
            a.debugComplete();
    } else if (result == "lose") {
        SetScore(a, 0);
    }
    a.debugForceFinish();
    mine->touchEngine();
    if (b) {
        b->debugForceFinish();
        theirs->touchEngine();
    }
#else
    (void)result;
    (void)score;
    kestrel::Log.warning("game", "debugComplete is a developer operation; this build has none");
#endif
}

}  // namespace match3
