#pragma once
// The record of one play-test game: its seed, the outcome, how far the goal was missed when
// the moves ran out before and after each bought pack, the scores, and the reshuffle and
// growth counters of the test listener.

#include <cstdint>
#include <string>

namespace match3 {

class TestRunResult {
public:
    // A shortfall or score the listener did not record.
    static constexpr int32_t NotRecorded = INT32_MIN;
    // movesLeft of a game that was not won.
    static constexpr int32_t NotWonMovesLeft = -10;

    // Games are numbered from 1; the number is the seed.
    int32_t seed = 0;
    int32_t runsDone = 0;
    int32_t runsTotal = 0;
    bool win = false;
    // Moves left minus every bought move (negative when bought moves were used).
    int32_t movesLeft = NotWonMovesLeft;
    int32_t movesBought = 0;
    bool lostToReshuffle = false;
    int32_t score = 0;
    int32_t scoreSplash = 0;
    int32_t deltaGoal = 0;
    int32_t deltaBuy3 = 0;
    int32_t deltaBuy8 = 0;
    int32_t reshuffle0 = 0;
    int32_t reshuffle5 = 0;
    int32_t reshuffle10 = 0;
    int32_t chocolateGrown = 0;
    int32_t hotlavaGrown = 0;
    int32_t grassGrown = 0;
    int32_t gumGrown = 0;
    // Empty for a game played to its end; "engine error" for one stopped by the runner's
    // safety caps (a board that cascades without end, a game of endless turns).
    std::string failure;
};

}  // namespace match3
