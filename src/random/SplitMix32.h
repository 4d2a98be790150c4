#pragma once
// The seeding mixer of the game generators: a SplitMix32 variant whose first shift is 15
// (not 16), with the golden-ratio increment and the MurmurHash3 finaliser multipliers.

#include <cstdint>

namespace kestrel {

class SplitMix32 {
public:
    explicit SplitMix32(int32_t seed = 0) : a_(static_cast<uint32_t>(seed)) {}

    void seed(int32_t seed) { a_ = static_cast<uint32_t>(seed); }
    int32_t next();

private:
    uint32_t a_;
};

}  // namespace kestrel
