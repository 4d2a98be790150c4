#pragma once
// The records of a finished match handed to the scripts' result function: the base with the
// time played, and one kind for a single-player and one for a versus match.

#include <cstdint>
#include <string>

namespace match3 {

struct GameResultData {
    virtual ~GameResultData() = default;
    // Wall-clock seconds from the start of the match to the delivery of the result.
    int32_t timePlayed = 0;
    bool completed = false;
};

struct GameResultPVEData : GameResultData {
    int32_t score = 0;
    // The sum of the targets of the engine's active goal tasks.
    int32_t target_score = 0;
    int32_t turn = 0;
    int32_t turnsLeft = 0;
    bool level_finished = false;
};

struct GameResultPVPData : GameResultData {
    static constexpr const char* WinnerPlayer = "player";
    static constexpr const char* WinnerOpponent = "opponent";
    static constexpr const char* WinnerDraw = "draw";

    int32_t mine_score = 0;
    int32_t their_score = 0;
    std::string winner = WinnerDraw;
    // The player's moves left exceed seven tenths of the player's turn counter.
    bool short_game = false;
};

}  // namespace match3
