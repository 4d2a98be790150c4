#pragma once
// The causes of the engine's nested happenings that are open right now. The presenter begins
// a cause in each of the engine's begin callbacks and ends it in the matching end callback,
// so a single change reported in between (a chip destroyed, a cell updated) can pick its
// effect by the innermost cause.
//
// Two stacks of equal depth, each with a base entry 0 that stands for no cause: the causes as
// begun, and the OR of every cause up to each depth.

#include <cstdint>
#include <vector>

namespace match3 {

class EventContext {
public:
    static constexpr int32_t MATCH = 1;
    static constexpr int32_t EXPLOSION = 2;
    static constexpr int32_t ARROW = 4;
    static constexpr int32_t CHIP_EVENT = 8;
    static constexpr int32_t COMBINE = 16;
    static constexpr int32_t FALL_INTO_EXPLOSION = 32;
    static constexpr int32_t FALL_INTO_ARROW = 64;
    static constexpr int32_t SINGULARITY = 128;
    static constexpr int32_t CHOCOLATE_GROW = 256;
    static constexpr int32_t FOSSIL_EXTRACT = 512;
    static constexpr int32_t GRASS_GROW = 1024;
    static constexpr int32_t PRELEVEL_BOOST = 2048;
    static constexpr int32_t HOTLAVA_GROW = 4096;
    static constexpr int32_t GUM_GROW = 8192;
    static constexpr int32_t MAGIC_BOX = 16384;

    EventContext() { reset(); }

    // Only the base entries remain.
    void reset();
    // Opens the cause, stored as given (the presenter passes one flag per call).
    void begin(int32_t cause);
    // Closes the innermost cause. With none open the base entries stay and this does
    // nothing, so current() and all() keep answering 0.
    void end();

    // The innermost open cause; 0 when none is open.
    int32_t current() const { return contexts_.back(); }
    // The OR of every open cause; 0 when none is open.
    int32_t all() const { return unions_.back(); }

private:
    std::vector<int32_t> contexts_;
    std::vector<int32_t> unions_;
};

}  // namespace match3
