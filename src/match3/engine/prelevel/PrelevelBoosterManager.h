#pragma once
// The pre-level boosts a play brought along, applied one step at a time at the end of the
// turns from `delay` on: a first step opens the boost bracket, each further step applies one
// boost, and the step that finds none left closes the bracket.

#include <cstdint>
#include <deque>

namespace match3 {

class Match3Engine;
class PrelevelBoost;

class PrelevelBoosterManager {
public:
    explicit PrelevelBoosterManager(Match3Engine& engine) : engine_(engine) {}
    PrelevelBoosterManager(const PrelevelBoosterManager&) = delete;
    PrelevelBoosterManager& operator=(const PrelevelBoosterManager&) = delete;

    void add(const PrelevelBoost* boost) { pending_.push_back(boost); }
    // Whether it performed a step; false with nothing to do (no boosts, on hold, or the
    // delay above the turn).
    bool process(int32_t turn);
    // Boosts remain, not on hold, and the delay is not above the turn.
    bool isActivelyPending(int32_t turn) const {
        return (!pending_.empty() || started_) && !hold && delay <= turn;
    }
    void reset();

    int32_t delay = 0;
    bool hold = false;
    // Set once the double-fly boost has been played: every missile then launches twice.
    bool doubledFlies = false;

private:
    // What a boost does to the board.
    void apply(const PrelevelBoost& boost);

    Match3Engine& engine_;
    std::deque<const PrelevelBoost*> pending_;
    bool started_ = false;
};

}  // namespace match3
