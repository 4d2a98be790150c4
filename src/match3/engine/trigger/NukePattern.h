#pragma once
// The five direction variants of a fused-combo explosion, made from one quarter pattern
// (offsets with row >= 0 and column >= 0, the primary cell at (0, 0)) by mirroring:
// `left`, `top`, `right` and `bottom` are centred on the primary cell and the neighbour on
// that side, `topLeft` on the 2x2 block whose top-left cell is the primary cell.

#include <cstdint>
#include <memory>

#include "match3/engine/trigger/ExplosionPattern.h"

namespace match3 {

class NukePattern {
public:
    // Variants named "<base id>@left", "@top", "@right", "@bottom", "@top-left"; each wave
    // keeps the base wave's time, and its cells pattern is named "<variant id>@<wave index>".
    static std::unique_ptr<NukePattern> make(const ExplosionPattern& base);

    // Same row: left when the primary cell's column is greater, else right; different rows:
    // top when the primary cell's row is greater, else bottom.
    const ExplosionPattern& select(int32_t primaryRow, int32_t primaryColumn, int32_t secondaryRow,
                                   int32_t secondaryColumn) const;

    const ExplosionPattern left;
    const ExplosionPattern top;
    const ExplosionPattern right;
    const ExplosionPattern bottom;
    const ExplosionPattern topLeft;

private:
    NukePattern(ExplosionPattern left, ExplosionPattern top, ExplosionPattern right,
                ExplosionPattern bottom, ExplosionPattern topLeft)
        : left(std::move(left)),
          top(std::move(top)),
          right(std::move(right)),
          bottom(std::move(bottom)),
          topLeft(std::move(topLeft)) {}
};

}  // namespace match3
