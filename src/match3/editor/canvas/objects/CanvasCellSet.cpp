/*
 * Keeps one cell view per canvas key and makes a missing one from the level's cell and the
 * selected wave's. Views hold the cell pointers they were last given, so after records or the
 * selected wave change, reload has to fetch both again by each view's own row and column.
 */
#include "match3/editor/canvas/objects/CanvasCellSet.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"

namespace match3 {

CanvasCell* CanvasCellSet::findCell(int32_t row, int32_t column) const {
    const auto key = CanvasKeys::Cell(row, column);
    return key ? views_.find(*key) : nullptr;
}

CanvasCell* CanvasCellSet::getCell(int32_t row, int32_t column) {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return nullptr;
    if (CanvasCell* view = views_.find(*key))
        return view;
    // Either cell may be missing; the view is still made and filed.
    return views_.insert(
        *key, CanvasCell::Make(field_, row, column, field_.getLevelCellAtIfExist(row, column),
                               field_.findCurrentWaveCell(row, column)));
}

void CanvasCellSet::removeCell(int32_t row, int32_t column) {
    if (const auto key = CanvasKeys::Cell(row, column))
        views_.remove(*key);
}

void CanvasCellSet::reload() {
    views_.forEach([&](CanvasCell& view) {
        view.reload(field_.getLevelCellAtIfExist(view.row, view.column),
                    field_.findCurrentWaveCell(view.row, view.column));
    });
}

}  // namespace match3
