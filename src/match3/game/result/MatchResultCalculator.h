#pragma once
// Fills the result records from the fields' engines and whether each field has ended.

#include <cstdint>

namespace match3 {

class GameField;
class Match3Engine;
struct GameResultPVEData;
struct GameResultPVPData;

class MatchResultCalculator {
public:
    // The opponent's field not yet ended means the player left early: the opponent wins and
    // the match is not completed, whatever the scores.
    void calculateOnFinishedGame(GameResultPVPData& result, GameField& player,
                                 GameField& opponent) const;
    void calculateOnFinishedPVEGame(GameResultPVEData& result, GameField& player) const;
    // The sum of the targets of the engine's active goal tasks.
    static int32_t TargetScore(Match3Engine& engine);

    // What a field shows the calculator.
    struct Side {
        int32_t score = 0;
        int32_t turn = 0;
        int32_t movesLeft = 0;
        bool ended = false;
        bool goalReached = false;
        int32_t targetScore = 0;
    };
    static Side Read(GameField& field);
    static void Versus(GameResultPVPData& result, const Side& player, const Side& opponent);
    static void Single(GameResultPVEData& result, const Side& player);
};

}  // namespace match3
