/*
 * Copies what matters of each field into a plain Side, then fills the result records from those
 * copies alone. The two calculate methods join the steps: Read() for each field, then Versus() for
 * two players or Single() for one. Nothing is kept between calls.
 */
#include "match3/game/result/MatchResultCalculator.h"

#include <cstdint>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/game/field/GameField.h"
#include "match3/game/result/GameResultData.h"

namespace match3 {

int32_t MatchResultCalculator::TargetScore(Match3Engine& engine) {
    return engine.taskList().getTotalTarget();
}

// Needs a field with an engine. The Side holds plain values, so later changes in the engine do not
// reach a result being filled.
MatchResultCalculator::Side MatchResultCalculator::Read(GameField& field) {
    Match3Engine& engine = field.requireEngine();
    Side side;
    side.score = engine.score();
    side.turn = engine.turn();
    side.movesLeft = engine.movesLeft;
    side.ended = field.isEnded();
    side.goalReached = engine.isGoalReached();
    side.targetScore = TargetScore(engine);
    return side;
}

void MatchResultCalculator::Versus(GameResultPVPData& result, const Side& player,
                                   const Side& opponent) {
    result.mine_score = player.score;
    result.their_score = opponent.score;
    // Compared as real numbers: turn 5 gives the threshold 3.5.
    result.short_game = static_cast<double>(player.movesLeft) > player.turn * 7.0 / 10.0;
    // Scores decide only here: 900 to 700 gives WinnerPlayer, 700 to 700 gives WinnerDraw.
    if (opponent.ended) {
        if (result.mine_score > result.their_score)
            result.winner = GameResultPVPData::WinnerPlayer;
        else if (result.their_score > result.mine_score)
            result.winner = GameResultPVPData::WinnerOpponent;
        else
            result.winner = GameResultPVPData::WinnerDraw;
        // The player may have left after the opponent ended: the score still names the winner, but
        // the match is not completed.
        result.completed = player.ended;
    } else {
        // The player left before the opponent ended.
        result.winner = GameResultPVPData::WinnerOpponent;
        result.completed = false;
    }
}

void MatchResultCalculator::Single(GameResultPVEData& result, const Side& player) {
    result.score = player.score;
    result.turn = player.turn;
    result.turnsLeft = player.movesLeft;
    result.target_score = player.targetScore;
    result.level_finished = player.goalReached;
    // Reaching the goal completes the match even if the field has not ended. A field that ended
    // short of its goal is completed too, with level_finished false.
    result.completed = player.ended || player.goalReached;
}

void MatchResultCalculator::calculateOnFinishedGame(GameResultPVPData& result, GameField& player,
                                                    GameField& opponent) const {
    Versus(result, Read(player), Read(opponent));
}

void MatchResultCalculator::calculateOnFinishedPVEGame(GameResultPVEData& result,
                                                       GameField& player) const {
    Single(result, Read(player));
}

}  // namespace match3
