#include "match3/game/field/idle/FieldNudges.h"

#include <algorithm>
#include <cmath>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameFieldEngine.h"
#include "platform/Platform.h"

namespace match3 {

void FieldNudges::nudge(double dt) {
    nextNudgeDelay_ -= dt;
    // Bounded: a pause that adds nothing (NaN, negative) or a tunable that is not above 0
    // cannot keep the loop going past one round of the window.
    for (int32_t n = 0; nextNudgeDelay_ <= 0 && n < MaxNudgesPerFrame; ++n) {
        const double pause = nudgeOne();
        if (pause > 0)
            nextNudgeDelay_ += pause;
        if (nextNudgeDelay_ <= 0 && constants_.ObjectNudgeDelay > 0)
            nextNudgeDelay_ += constants_.ObjectNudgeDelay / MaxNudgesPerFrame;
    }
}

double FieldNudges::nudgeOne() {
    // Nothing to nudge draws no random numbers.
    if (!engine_ || !objectNudger)
        return std::nan("");
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    const auto pick = [&random] {
        return std::min(NudgeWindow - 1, static_cast<int32_t>(random.uniform() * NudgeWindow));
    };
    const int32_t row = pick();
    const int32_t column = pick();
    const FieldFrame& frame = engine_->field().activeFrame;
    EngineCell* cell = engine_->field().getActiveCell(frame.minRow + row, frame.minColumn + column);
    if (!cell)
        return std::nan("");
    return objectNudger(*cell);
}

}  // namespace match3
