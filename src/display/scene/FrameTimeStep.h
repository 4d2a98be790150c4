#pragma once
// The time step of each frame from the host's millisecond timer: 0 on the first tick, else
// the time since the previous tick, except that a gap of more than three frame periods counts
// as exactly one period (a stall is not played back as one long step).
//
// The frame rate comes from a developer value. Only finite rates from 1 to 240 are taken:
// 0, a negative or a non-finite rate would divide the three-period bound by zero or turn it
// negative, so those, and anything that is not a number, give 60.

#include <cstdint>
#include <optional>

#include "data/Value.h"

namespace kestrel {

class FrameTimeStep {
public:
    static constexpr double DefaultRate = 60, MinRate = 1, MaxRate = 240;

    // The rate a value of the "framerate" variable asks for; logs a number it refuses.
    static double RateOf(const std::optional<Value>& value);

    // The step in seconds for a tick at `now` (milliseconds, 32-bit and wrapping).
    double next(int32_t now, double frameRate);

private:
    bool first_ = true;
    int32_t last_ = 0;
};

}  // namespace kestrel
