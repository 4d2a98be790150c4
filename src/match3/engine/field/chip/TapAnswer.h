#pragma once
// Counts the chips alive in the process that answer Chip::tap: while there are none, the flow
// pass asks no chip (most levels have no walking character). A kind that overrides tap holds
// one TapAnswer.

#include <cstdint>

namespace match3 {

class TapAnswer {
public:
    TapAnswer() { ++live_; }
    TapAnswer(const TapAnswer&) { ++live_; }
    TapAnswer& operator=(const TapAnswer&) = default;
    ~TapAnswer() { --live_; }

    static bool any() { return live_ != 0; }

private:
    static inline int32_t live_ = 0;
};

}  // namespace match3
