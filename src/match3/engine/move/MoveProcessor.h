#pragma once
// Takes every move into the engine: whether a swap, tap or booster would be taken now, its
// submission (a swap or tap starts or joins a turn, is performed and spends a move; a booster
// goes to the field's booster processor), and moves queued for a later tick, as replays of
// moves made during a cascade queue them. A queued move is checked like a move the presenter
// asks about, since a replay can come from another player: a refused one changes nothing.

#include <cstdint>
#include <functional>

#include "match3/engine/move/EngineMove.h"
#include "match3/engine/move/InteractEvaluation.h"

namespace match3 {

class BoosterMove;
class Match3Engine;

// The outcome of a submission; the processor reuses one, so read it before submitting again.
class MoveSubmissionResult {
public:
    MoveSubmissionResult& failed() {
        valid = false;
        return *this;
    }
    MoveSubmissionResult& success() {
        valid = true;
        return *this;
    }

    bool valid = false;
};

class MoveProcessor {
public:
    // Receives the result of a queued move's submission.
    using Callback = std::function<void(const MoveSubmissionResult& result)>;

    explicit MoveProcessor(Match3Engine& engine) : engine_(engine) {}
    MoveProcessor(const MoveProcessor&) = delete;
    MoveProcessor& operator=(const MoveProcessor&) = delete;

    // Whether the move would be taken now; changes nothing.
    bool willAcceptMove(const EngineMove& move);
    // A move is left to spend and the engine can take one now.
    bool willAcceptInteract() const;
    // Reports onMoveSubmitted, then checks the move's evaluation (a booster's whole
    // acceptance) and performs it. The caller keeps the move.
    MoveSubmissionResult& submitMove(EngineMove& move);
    // Queues a copy of the move at the tick; raises EngineExternalError "move_in_past" for a
    // tick before the engine's clock, which cannot run back.
    void queueMove(int32_t timestamp, const EngineMove& move, Callback callback = {});
    // A queued move's tick came: a move the engine would not accept now fails without being
    // performed; the callback gets the result, or a failure is reported with onError
    // "move_event_failed".
    void processMoveFromEvent(int32_t timestamp, EngineMove& move, const Callback& callback);

    // The record of the last evaluation; after willAcceptMove of a swap it holds no match
    // shapes (that check asks only whether the swap is valid), after a submission all of it.
    const InteractEvaluation& evaluation() const { return evaluation_; }
    Match3Engine& engine() const { return engine_; }

private:
    bool willAcceptBooster(const BoosterMove& booster) const;
    MoveSubmissionResult& submitSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                     int32_t toColumn);
    MoveSubmissionResult& submitUse(int32_t row, int32_t column);
    // A booster allowed at its targets begins or joins the turn and goes to the field's
    // booster processor; it spends no move.
    MoveSubmissionResult& submitBooster(BoosterMove& booster);

    Match3Engine& engine_;
    MoveSubmissionResult result_;
    InteractEvaluation evaluation_;
};

}  // namespace match3
