#include "match3/engine/field/EngineBorderSet.h"

#include <optional>

#include "match3/engine/field/EngineBorder.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

void EngineBorderSet::Normalize(int32_t& row, int32_t& column, const Side& side, bool& vertical) {
    vertical = side.offsetColumn != 0;
    if (&side == &Side::Left)
        column -= 1;
    else if (&side == &Side::Top)
        row -= 1;
}

bool EngineBorderSet::Key(int32_t row, int32_t column, const Side& side, int64_t& key) {
    bool vertical = false;
    int64_t r = row;
    int64_t c = column;
    if (&side == &Side::Left)
        c -= 1;
    else if (&side == &Side::Top)
        r -= 1;
    vertical = side.offsetColumn != 0;
    const std::optional<int32_t> spiral = kestrel::MathExt::SpiralIndexIfInRange(r, c);
    if (!spiral)
        return false;
    key = static_cast<int64_t>(*spiral) * 2 + (vertical ? 0 : 1);
    return true;
}

EngineBorder* EngineBorderSet::getBorder(int32_t row, int32_t column, const Side& side) const {
    int64_t key = 0;
    if (!Key(row, column, side, key))
        return nullptr;
    auto it = borders_.find(key);
    return it == borders_.end() ? nullptr : it->second;
}

EngineBorder* EngineBorderSet::makeBorder(int32_t row, int32_t column, const Side& side) {
    int64_t key = 0;
    if (!Key(row, column, side, key))
        return nullptr;
    bool vertical = false;
    Normalize(row, column, side, vertical);
    EngineBorder* border = EngineBorder::Make(row, column, vertical);
    borders_[key] = border;
    allBorders_.push_back(border);
    return border;
}

EngineBorder* EngineBorderSet::getOrCreateBorder(int32_t row, int32_t column, const Side& side) {
    if (EngineBorder* border = getBorder(row, column, side))
        return border;
    return makeBorder(row, column, side);
}

void EngineBorderSet::reset() {
    // Through the creation list, so a border that a second makeBorder displaced from the map
    // is released too.
    for (EngineBorder* border : allBorders_)
        border->dispose();
    borders_.clear();
    allBorders_.clear();
}

}  // namespace match3
