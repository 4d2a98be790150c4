#pragma once
// Re-weights generator colours as the colour increase grows, in its own seeded colour order.

#include <cstdint>

namespace match3 {

class ColorAdjuster {
public:
    void initialize(int32_t seed) { seed_ = seed; }
    int32_t seed() const { return seed_; }

private:
    int32_t seed_ = 0;
};

}  // namespace match3
