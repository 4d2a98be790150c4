#include "match3/engine/field/EngineCellSet.h"

#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "math/MathExt.h"
#include "utils/FreeList.h"

namespace match3 {

EngineCell* EngineCellSet::getCell(int32_t row, int32_t column) const {
    const std::optional<int32_t> key = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    if (!key)
        return nullptr;
    auto it = cells_.find(*key);
    return it == cells_.end() ? nullptr : it->second;
}

EngineCell* EngineCellSet::makeCell(int32_t row, int32_t column) {
    const std::optional<int32_t> key = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    Match3Engine::Assert(key.has_value(), "cell position out of range");
    EngineCell* cell = EngineCell::Make(row, column);
    cells_[*key] = cell;
    allCells_.push_back(cell);
    return cell;
}

void EngineCellSet::reset() {
    // A group still marked on a cell is released first, while its cells are live (a failure
    // may have cut it off from its hit). A cell may still point at a group already back in its
    // pool: that one is left alone.
    for (EngineCell* cell : allCells_) {
        MatchGroup* group = cell->match;
        if (group && kestrel::FreeList<MatchGroup>::isLive(group))
            group->discard();
    }
    // Through the creation list, so a cell displaced from the map by a second makeCell at
    // its position is released too.
    for (EngineCell* cell : allCells_)
        cell->dispose();
    cells_.clear();
    allCells_.clear();
}

}  // namespace match3
