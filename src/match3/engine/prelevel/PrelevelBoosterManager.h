#pragma once
// The pre-level boosts a play brought along, applied one step at a time at the end of the
// turns from `delay` on.

#include <cstdint>
#include <vector>

namespace match3 {

class PrelevelBoost;

class PrelevelBoosterManager {
public:
    void add(const PrelevelBoost* boost) { boosts_.push_back(boost); }
    // Whether it performed a step; false with nothing to do.
    bool process(int32_t turn) {
        (void)turn;
        return false;
    }
    // Boosts remain, not on hold, and the delay is not above the turn.
    bool isActivelyPending(int32_t turn) const {
        return !boosts_.empty() && !hold && delay <= turn;
    }
    void reset() {
        boosts_.clear();
        hold = false;
    }

    int32_t delay = 0;
    bool hold = false;

private:
    std::vector<const PrelevelBoost*> boosts_;
};

}  // namespace match3
