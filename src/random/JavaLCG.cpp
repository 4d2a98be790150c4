/*
 * Picks the seeding by which half is zero: (0, 5) and (5, 0) give the same sequence.
 */
#include "random/JavaLCG.h"

namespace kestrel {

void JavaLCG::initialize(int32_t high, int32_t low) {
    if (high == 0) {
        inner_.seed1(low);
    } else if (low == 0) {
        inner_.seed1(high);
    } else {
        inner_.seed2(high, low);
    }
}

}  // namespace kestrel
