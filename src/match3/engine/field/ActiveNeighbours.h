#pragma once
// The active cells above, below, left and right of a position inside the active frame, in that
// order, null where there is none: read through the position's slot, one stride apart, by the
// hit paths that ask all four of every hit cell.

#include <cstdint>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"

namespace match3 {

inline void ActiveNeighboursInFrame(const Field& field, int32_t r, int32_t c,
                                    EngineCell* (&around)[4]) {
    const FieldFrame& frame = field.activeFrame;
    const int64_t columns = frame.columns();
    EngineCell* const* at = field.activeSlot(r, c);
    around[0] = r > frame.minRow ? at[-columns] : nullptr;
    around[1] = r < frame.maxRow ? at[columns] : nullptr;
    around[2] = c > frame.minColumn ? at[-1] : nullptr;
    around[3] = c < frame.maxColumn ? at[1] : nullptr;
}

}  // namespace match3
