/*
 * Finds, makes and drops corner views through one key per vertex, so asking from any cell around a
 * vertex reaches the same view. Only getCorner creates; the other two leave an absent view absent.
 */
#include "match3/editor/canvas/objects/CanvasCornerSet.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/level/Side.h"

namespace match3 {

CanvasCorner* CanvasCornerSet::findCorner(int32_t row, int32_t column, const Side& side) const {
    const auto key = CanvasKeys::Corner(row, column, side);
    return key ? views_.find(*key) : nullptr;
}

CanvasCorner* CanvasCornerSet::getCorner(int32_t row, int32_t column, const Side& side) {
    const auto key = CanvasKeys::Corner(row, column, side);
    if (!key)
        return nullptr;
    if (CanvasCorner* view = views_.find(*key))
        return view;
    // Diagonal offsets of -1 and 1 become 0 and 1, so offsets (1, 1) from cell (2, 3) give vertex
    // (3, 4).
    return views_.insert(*key, CanvasCorner::Make(field_, row + (side.offsetRow + 1) / 2,
                                                  column + (side.offsetColumn + 1) / 2,
                                                  field_.getLevelCornerIfExist(row, column, side)));
}

void CanvasCornerSet::removeCorner(int32_t row, int32_t column, const Side& side) {
    if (const auto key = CanvasKeys::Corner(row, column, side))
        views_.remove(*key);
}

}  // namespace match3
