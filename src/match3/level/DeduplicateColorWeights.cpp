#include "match3/level/DeduplicateColorWeights.h"

#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/Level.h"

namespace match3 {

void DeduplicateColorWeights::Apply(Level& level) {
    static DeduplicateColorWeights shared;
    struct Forget {
        DeduplicateColorWeights& records;
        ~Forget() { records.forget(); }
    } forget{shared};
    level.visitCells([](int32_t, int32_t, Cell& cell) { shared.visit(cell); });
}

void DeduplicateColorWeights::visit(Cell& cell) {
    CellColorWeight* weight = cell.colorWeight();
    if (!weight)
        return;
    if (auto met = replacements_.find(weight); met != replacements_.end()) {
        cell.setColorWeight(met->second);
        return;
    }
    auto [first, added] = byValues_.try_emplace(weight->weights, weight);
    replacements_.emplace(weight, first->second);
    // An object given up by its last holder goes back to its pool here; no cell holds it any
    // more, so it is never met again in this call.
    if (!added)
        cell.setColorWeight(first->second);
}

void DeduplicateColorWeights::forget() {
    replacements_.clear();
    byValues_.clear();
}

}  // namespace match3
