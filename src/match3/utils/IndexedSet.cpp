#include "match3/utils/IndexedSet.h"

#include <algorithm>

namespace match3 {

std::vector<int32_t>& IndexedSet::sharedKeys() {
    static std::vector<int32_t> keys;
    return keys;
}

void IndexedSet::sortAscending(std::vector<int32_t>& keys) {
    // The keys of a map are distinct, so any correct sort gives the one ascending order.
    std::sort(keys.begin(), keys.end());
}

}  // namespace match3
