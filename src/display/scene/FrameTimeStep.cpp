#include "display/scene/FrameTimeStep.h"

#include <cmath>

#include "log/Logger.h"

namespace kestrel {

double FrameTimeStep::RateOf(const std::optional<Value>& value) {
    if (!value || !value->isNumber())
        return DefaultRate;
    const double rate = value->asNumber();
    if (std::isfinite(rate) && rate >= MinRate && rate <= MaxRate)
        return rate;
    Log.warning("framerate", "Frame rate $(rate) is not from 1 to 240; using 60",
                Record{{"rate", *value}});
    return DefaultRate;
}

double FrameTimeStep::next(int32_t now, double frameRate) {
    // The timer wraps as a 32-bit number, so the difference is taken in the same width.
    const int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(last_));
    const bool first = first_;
    first_ = false;
    last_ = now;
    if (first)
        return 0;
    const double step = elapsed / 1000.0;
    return step > 3 / frameRate ? 1 / frameRate : step;
}

}  // namespace kestrel
