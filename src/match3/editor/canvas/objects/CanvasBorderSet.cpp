/*
 * Files border views under one key per border and makes a missing one from the level's and the
 * selected wave's records. A view knows only a left or a top side, so getBorder turns a right or
 * bottom side into the neighbour's before calling Make. reload depends on that form when it looks
 * the records up again by each view's own row, column and side.
 */
#include "match3/editor/canvas/objects/CanvasBorderSet.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/level/Side.h"

namespace match3 {

CanvasBorder* CanvasBorderSet::findBorder(int32_t row, int32_t column, const Side& side) const {
    const auto key = CanvasKeys::Border(row, column, side);
    return key ? views_.find(*key) : nullptr;
}

CanvasBorder* CanvasBorderSet::getBorder(int32_t row, int32_t column, const Side& side) {
    const auto key = CanvasKeys::Border(row, column, side);
    if (!key)
        return nullptr;
    if (CanvasBorder* view = views_.find(*key))
        return view;
    const bool vertical = side.offsetColumn != 0;
    // The right side of cell (2, 3) becomes the left of (2, 4), and its bottom the top of (3, 3).
    const int32_t normalRow = &side == &Side::Bottom ? row + 1 : row;
    const int32_t normalColumn = &side == &Side::Right ? column + 1 : column;
    return views_.insert(*key, CanvasBorder::Make(field_, normalRow, normalColumn, vertical,
                                                  field_.getLevelBorderIfExist(row, column, side),
                                                  field_.findCurrentWaveBorder(row, column, side)));
}

void CanvasBorderSet::removeBorder(int32_t row, int32_t column, const Side& side) {
    if (const auto key = CanvasKeys::Border(row, column, side))
        views_.remove(*key);
}

void CanvasBorderSet::reload() {
    views_.forEach([&](CanvasBorder& view) {
        const Side& side = view.side();
        view.reload(field_.getLevelBorderIfExist(view.row, view.column, side),
                    field_.findCurrentWaveBorder(view.row, view.column, side));
    });
}

}  // namespace match3
