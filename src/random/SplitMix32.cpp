/*
 * Steps the state by an odd increment, so all 2^32 states occur before one repeats.
 */
#include "random/SplitMix32.h"

namespace kestrel {

int32_t SplitMix32::next() {
    a_ += 0x9E3779B9u;
    uint32_t z = a_;
    z ^= z >> 15;
    z *= 0x85EBCA6Bu;
    z ^= z >> 13;
    z *= 0xC2B2AE35u;
    z ^= z >> 16;
    return static_cast<int32_t>(z);
}

}  // namespace kestrel
