#pragma once
// kestrel::highestBit: the index of the highest set bit of a word that is not zero. The same
// as 63 - std::countl_zero(bits) for such a word, in one bit scan: countl_zero must also
// answer 64 for a zero word, and the bit sets that ask this many times a pass never do.

#include <cstddef>
#include <cstdint>

namespace kestrel {

inline size_t highestBit(uint64_t bits) {
    return static_cast<size_t>(63 ^ __builtin_clzll(bits));
}

}  // namespace kestrel
