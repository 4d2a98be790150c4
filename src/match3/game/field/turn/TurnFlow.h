#pragma once
// The presenter's turn flow: the field's state (GameField::State...) and the state machine the
// frame step runs while playing (ready for a move: the player's idle time, the bot, the hinter;
// processing: the engine stepped unless a modal shoutout, a camera move, a modal speech bubble
// or the clock's hold keeps it; the wait for the buy-moves dialog), becoming ready for a move,
// the end of the game, and the engine's turn reports (turn begins and ends, game over, out of
// moves with its buy-moves dialog, the pre-level boosts' start and finish). It steps the engine
// through the field's engine-call boundary.

#include <cstdint>

namespace match3 {

class GameField;

class TurnFlow {
public:
    explicit TurnFlow(GameField& field) : f_(field) {}
    TurnFlow(const TurnFlow&) = delete;
    TurnFlow& operator=(const TurnFlow&) = delete;

    int32_t state() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    bool isBuyingMoves() const { return buyingMoves_; }
    bool isTornDown() const { return tornDown_; }
    void tearDown() { tornDown_ = true; }
    bool allowTutorialHint() const { return allowTutorialHint_; }
    void denyTutorialHint() { allowTutorialHint_ = false; }
    double playerSleepTime() const { return playerSleepTime_; }
    void wakePlayer() { playerSleepTime_ = 0; }
    // An undo checkpoint for when the field next becomes ready for a move.
    bool checkpointRequested() const { return checkpointRequested_; }
    void setCheckpointRequested(bool requested) { checkpointRequested_ = requested; }
    // A reset's part: no buy-moves dialog waited for, not torn down, no checkpoint asked for.
    void reset();

    // The state machine's step of one frame (the frame time, its ticks and their seconds).
    void update(double dt, int32_t ticks, double step);
    void startProcessing();
    void becomesReadyForMove();
    // The state ends; the quests commit, the observer hears it, and with `finish` the scripts'
    // "finish" with the catch-up budget.
    void endGame(bool finish);

    // The engine's turn reports.
    void turnBegins(int32_t turn);
    void turnEnds(bool split);
    void gameOverOutOfMoves();
    void gameOver();
    void prelevelBoostersStart();
    void prelevelBoostersFinish();

private:
    void stepProcessing(double dt, int32_t ticks);
    // The player's idle time on the player's field, waiting for a move: each player-sleeping
    // action of the level whose time falls in this step runs its special action.
    void advancePlayerSleep(double step);
    void buyMovesResult(uint64_t dialog, int32_t count, bool bought);

    GameField& f_;
    int32_t state_ = 0;  // GameField::StateNothing
    bool tornDown_ = false;
    bool buyingMoves_ = false;
    bool checkpointRequested_ = false;
    bool allowTutorialHint_ = false;
    double playerSleepTime_ = 0;
    // The buy-moves dialog the field waits for (0: none); each dialog gets a new number.
    uint64_t buyDialog_ = 0;
    uint64_t lastBuyDialog_ = 0;
    // The pre-level boosts' start the screen's callback answers (0: none); each start gets a
    // new number, so that a callback acts once and only for its own start.
    uint64_t boostsStart_ = 0;
    uint64_t lastBoostsStart_ = 0;
};

}  // namespace match3
