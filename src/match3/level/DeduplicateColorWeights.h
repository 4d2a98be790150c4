#pragma once
// Makes all cells of a level whose colour weights hold equal values share one weight
// object, so that the next save writes one "color-weights" record per distinct set of
// values. Cells are taken in the order of Level::visitCells; the first object met for a set
// of values is the one the equal cells end up sharing. Objects that lose their last holder
// return to their pool. Shared weights are copied before they are edited, so sharing never
// lets an edit of one cell change another.

#include <array>
#include <map>
#include <unordered_map>

#include "match3/level/Color.h"

namespace match3 {

class Cell;
class CellColorWeight;
class Level;

class DeduplicateColorWeights {
public:
    static void Apply(Level& level);

    DeduplicateColorWeights(const DeduplicateColorWeights&) = delete;
    DeduplicateColorWeights& operator=(const DeduplicateColorWeights&) = delete;

private:
    using Values = std::array<int32_t, Color::Count>;

    DeduplicateColorWeights() = default;
    void visit(Cell& cell);
    void forget();

    // Each object met so far, to the object its cells now share.
    std::unordered_map<const CellColorWeight*, CellColorWeight*> replacements_;
    // The first object met for each set of values.
    std::map<Values, CellColorWeight*> byValues_;
};

}  // namespace match3
