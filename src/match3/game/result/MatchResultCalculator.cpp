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

void MatchResultCalculator::calculateOnFinishedGame(GameResultPVPData& result, GameField& player,
                                                    GameField& opponent) const {
    const Match3Engine& mine = player.requireEngine();
    const Match3Engine& theirs = opponent.requireEngine();
    result.mine_score = mine.score();
    result.their_score = theirs.score();
    // Compared as real numbers: turn 5 gives the threshold 3.5.
    result.short_game = static_cast<double>(mine.movesLeft) > mine.turn() * 7.0 / 10.0;
    if (opponent.isEnded()) {
        if (result.mine_score > result.their_score)
            result.winner = GameResultPVPData::WinnerPlayer;
        else if (result.their_score > result.mine_score)
            result.winner = GameResultPVPData::WinnerOpponent;
        else
            result.winner = GameResultPVPData::WinnerDraw;
        result.completed = player.isEnded();
    } else {
        result.winner = GameResultPVPData::WinnerOpponent;
        result.completed = false;
    }
}

void MatchResultCalculator::calculateOnFinishedPVEGame(GameResultPVEData& result,
                                                       GameField& player) const {
    Match3Engine& engine = player.requireEngine();
    result.score = engine.score();
    result.turn = engine.turn();
    result.turnsLeft = engine.movesLeft;
    result.target_score = TargetScore(engine);
    result.level_finished = engine.isGoalReached();
    result.completed = player.isEnded() || result.level_finished;
}

}  // namespace match3
