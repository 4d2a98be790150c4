/*
 * Moves an index through the speed table, clamped to 0 and 8, and turns it with the two modes into
 * one time factor.
 */
#include "display/scene/GameSpeed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "log/Logger.h"

namespace kestrel {

void GameSpeed::speedUp() {
    if (singleStepMode_) {
        singleStepMode_ = false;
        return;
    }
    rate_ = std::min(8, rate_ + 1);
    logRate();
}

void GameSpeed::speedDown() {
    if (singleStepMode_) {
        singleStepMode_ = false;
        rate_ = 0;
    } else {
        rate_ = std::max(0, rate_ - 1);
    }
    logRate();
}

// Fast forward looks three entries ahead: index 4 gives 5, and index 6 stops at 8 and gives 25.
double GameSpeed::factor() const {
    if (fastForward_)
        return singleStepMode_ ? Table[3] : Table[std::min(8, rate_ + 3)];
    return singleStepMode_ ? 0 : Table[rate_];
}

void GameSpeed::logRate() const {
    const long percent = std::lround(Table[rate_] * 100);
    Log.info("framerate", "Frame rate set to $(val)%", Record{{"val", std::to_string(percent)}});
}

}  // namespace kestrel
