/*
 * Collects cell positions as integer spiral keys, with a set deciding whether a key is new and a
 * vector keeping the order.
 */
#include "match3/game/field/cell/InvalidationQueue.h"

#include "math/MathExt.h"

namespace match3 {

bool InvalidationQueue::push(int32_t row, int32_t column) {
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return false;
    const int32_t key = kestrel::MathExt::NormalToSpiral(row, column);
    if (!marks_.insert(key).second)
        return false;
    keys_.push_back(key);
    return true;
}

void InvalidationQueue::take(std::vector<int32_t>& keys) {
    keys.clear();
    // The queue inherits the caller's emptied buffer.
    keys.swap(keys_);
    marks_.clear();
}

}  // namespace match3
