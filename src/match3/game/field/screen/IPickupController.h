#pragma once
// Where the field sends what the player collects on the board (score, goal pieces) to fly to
// the screen's counters. This one lands at once: the count arrives in the same call.
// Issue 63 builds the rest.

#include <cstdint>
#include <string>

namespace match3 {

class IPickupController {
public:
    virtual ~IPickupController() = default;
    // A pickup of `count` of `kind` leaving board position (x, y).
    virtual void pickup(const std::string& kind, double x, double y, int32_t count) {
        landed(kind, count);
    }
    virtual void landed(const std::string& /*kind*/, int32_t /*count*/) {}
};

}  // namespace match3
