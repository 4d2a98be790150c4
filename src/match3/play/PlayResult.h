#pragma once
// What one headless game did: every move the player made, the score after each turn, and
// how the game ended.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace match3 {

// One move of the player: what it was and the state once its turn had finished.
class PlayedMove {
public:
    int32_t turn = 0;
    // "swap r,c > r,c" or "tap r,c".
    std::string move;
    int32_t scoreAfter = 0;
    int32_t movesLeftAfter = 0;
    // Engine ticks the turn took.
    int32_t ticks = 0;
};

class PlayResult {
public:
    enum class Outcome { Won, Lost, Stopped };

    // Reasons: "goal_reached" (won); "out_of_moves", "no_more_reshuffles" (lost);
    // "tick_cap", "turn_cap", "no_move_found", "move_refused" (stopped by the player).
    static constexpr std::string_view GoalReached = "goal_reached";
    static constexpr std::string_view OutOfMoves = "out_of_moves";
    static constexpr std::string_view NoMoreReshuffles = "no_more_reshuffles";
    static constexpr std::string_view TickCap = "tick_cap";
    static constexpr std::string_view TurnCap = "turn_cap";
    static constexpr std::string_view NoMoveFound = "no_move_found";
    static constexpr std::string_view MoveRefused = "move_refused";

    static std::string_view OutcomeName(Outcome outcome);

    Outcome outcome = Outcome::Stopped;
    std::string reason;
    int32_t score = 0;
    int32_t movesLeft = 0;
    int32_t turns = 0;
    // simulate calls over the whole game.
    int64_t simulateCalls = 0;
    // Engine ticks over the whole game (the clock restarts every turn).
    int64_t ticks = 0;
    std::vector<PlayedMove> moves;

    // "won (goal_reached)", "lost (out_of_moves)", "stopped (tick_cap)".
    std::string summary() const;
};

}  // namespace match3
