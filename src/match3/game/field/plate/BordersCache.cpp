/*
 * Counts loaded cells per border under one shared index, so that load reports the first user and
 * unload the last. Borders without an index are ignored by load, unload and count alike.
 */
#include "match3/game/field/plate/BordersCache.h"

#include <string>

#include "error/Error.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

std::optional<int64_t> BordersCache::BorderIndex(int32_t row, int32_t column, const Side& side) {
    if (!side.straight)
        throw kestrel::Error("not a border side: " + std::string(side.id));
    // Widened to 64 bits so that the step to the left or upper neighbour cannot overflow. Sides
    // are compared by address, so callers must pass the shared Side objects.
    int64_t r = row;
    int64_t c = column;
    if (&side == &Side::Left)
        c -= 1;
    else if (&side == &Side::Top)
        r -= 1;
    const bool vertical = side.offsetColumn != 0;
    const std::optional<int32_t> spiral = kestrel::MathExt::SpiralIndexIfInRange(r, c);
    if (!spiral)
        return std::nullopt;
    // Left of (2, 3) and Right of (2, 2) both reduce to cell (2, 2); were its spiral index 5, both
    // would give 11.
    return int64_t{*spiral} * 2 + (vertical ? 1 : 0);
}

bool BordersCache::load(int32_t row, int32_t column, const Side& side) {
    const std::optional<int64_t> index = BorderIndex(row, column, side);
    if (!index)
        return false;
    return ++counts_[*index] == 1;
}

bool BordersCache::unload(int32_t row, int32_t column, const Side& side) {
    const std::optional<int64_t> index = BorderIndex(row, column, side);
    if (!index)
        return false;
    auto found = counts_.find(*index);
    if (found == counts_.end())
        return false;
    if (--found->second > 0)
        return false;
    // Erasing at zero keeps empty() true exactly when no border is counted.
    counts_.erase(found);
    return true;
}

int32_t BordersCache::count(int32_t row, int32_t column, const Side& side) const {
    const std::optional<int64_t> index = BorderIndex(row, column, side);
    if (!index)
        return 0;
    auto found = counts_.find(*index);
    return found == counts_.end() ? 0 : found->second;
}

}  // namespace match3
