#include "match3/editor/canvas/objects/CanvasCellSet.h"

#include <algorithm>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"

namespace match3 {

CanvasCellSet::~CanvasCellSet() {
    reset();
}

kestrel::DisplayRef<CanvasCell> CanvasCellSet::Release(const Entry& entry) {
    kestrel::DisplayRef<CanvasCell> view(entry.view);
    entry.view->release();
    return view;
}

size_t CanvasCellSet::lowerBound(int64_t key) const {
    const auto it = std::lower_bound(views_.begin(), views_.end(), key,
                                     [](const Entry& entry, int64_t k) { return entry.key < k; });
    return static_cast<size_t>(it - views_.begin());
}

CanvasCell* CanvasCellSet::findCell(int32_t row, int32_t column) const {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return nullptr;
    const size_t at = lowerBound(*key);
    return at < views_.size() && views_[at].key == *key ? views_[at].view : nullptr;
}

CanvasCell* CanvasCellSet::getCell(int32_t row, int32_t column) {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return nullptr;
    const size_t at = lowerBound(*key);
    if (at < views_.size() && views_[at].key == *key)
        return views_[at].view;
    auto view = CanvasCell::Make(field_, row, column, field_.getLevelCellAtIfExist(row, column),
                                 field_.findCurrentWaveCell(row, column));
    CanvasCell* made = view.get();
    // Making the view reads no set, so the place found above still holds.
    views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(at), Entry{*key, made});
    made->retain();
    return made;
}

void CanvasCellSet::removeCell(int32_t row, int32_t column) {
    const auto key = CanvasKeys::Cell(row, column);
    if (!key)
        return;
    const size_t at = lowerBound(*key);
    if (at >= views_.size() || views_[at].key != *key)
        return;
    kestrel::DisplayRef<CanvasCell> view = Release(views_[at]);
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(at));
    view->dispose();
}

void CanvasCellSet::reset() {
    // Disposed from the end, so a view's dispose never sees a half-emptied set shift.
    while (!views_.empty()) {
        kestrel::DisplayRef<CanvasCell> view = Release(views_.back());
        views_.pop_back();
        view->dispose();
    }
}

void CanvasCellSet::reload() {
    for (const Entry& entry : views_) {
        CanvasCell* view = entry.view;
        view->reload(field_.getLevelCellAtIfExist(view->row, view->column),
                     field_.findCurrentWaveCell(view->row, view->column));
    }
}

}  // namespace match3
