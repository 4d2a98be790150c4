#include "match3/editor/canvas/objects/CanvasCellSet.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"

namespace match3 {

CanvasCellSet::~CanvasCellSet() {
    reset();
}

CanvasCell* CanvasCellSet::findCell(int32_t row, int32_t column) const {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return nullptr;
    auto it = views_.find(*key);
    return it == views_.end() ? nullptr : it->second.get();
}

CanvasCell* CanvasCellSet::getCell(int32_t row, int32_t column) {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return nullptr;
    auto it = views_.find(*key);
    if (it != views_.end())
        return it->second.get();
    auto view = CanvasCell::Make(field_, row, column, field_.getLevelCellAtIfExist(row, column),
                                 field_.findCurrentWaveCell(row, column));
    CanvasCell* made = view.get();
    views_.emplace(*key, std::move(view));
    return made;
}

void CanvasCellSet::removeCell(int32_t row, int32_t column) {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return;
    auto it = views_.find(*key);
    if (it == views_.end())
        return;
    kestrel::DisplayRef<CanvasCell> view = std::move(it->second);
    views_.erase(it);
    view->dispose();
}

void CanvasCellSet::reset() {
    auto views = std::move(views_);
    views_.clear();
    for (auto& [key, view] : views)
        view->dispose();
}

void CanvasCellSet::reload() {
    for (auto& [key, view] : views_)
        view->reload(field_.getLevelCellAtIfExist(view->row, view->column),
                     field_.findCurrentWaveCell(view->row, view->column));
}

}  // namespace match3
