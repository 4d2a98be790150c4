/*
 * Turns a row and column into one spiral key and searches the stored keys linearly; a position out
 * of range yields no key, so adding it does nothing and looking it up gives false.
 */
#include "match3/engine/field/FieldRegion.h"

#include <algorithm>
#include <optional>

#include "math/MathExt.h"

namespace match3 {

void FieldRegion::add(int32_t row, int32_t column) {
    const std::optional<int32_t> key = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    if (key && std::find(coords.begin(), coords.end(), *key) == coords.end())
        coords.push_back(*key);
}

bool FieldRegion::has(int32_t row, int32_t column) const {
    const std::optional<int32_t> key = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    return key && std::find(coords.begin(), coords.end(), *key) != coords.end();
}

}  // namespace match3
