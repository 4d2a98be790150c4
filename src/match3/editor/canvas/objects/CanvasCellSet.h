#pragma once
// The cell views of the visible area, by the cell's canvas key. Positions beyond the canvas's
// coordinate limit have no key: nothing is made there.

#include <cstdint>
#include <unordered_map>

#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/objects/CanvasCell.h"

namespace match3 {

class CanvasField;

class CanvasCellSet {
public:
    explicit CanvasCellSet(CanvasField& field) : field_(field) {}
    ~CanvasCellSet();
    CanvasCellSet(const CanvasCellSet&) = delete;
    CanvasCellSet& operator=(const CanvasCellSet&) = delete;

    CanvasCell* findCell(int32_t row, int32_t column) const;
    // The view, made from the level's and the selected wave's cells when missing; null beyond
    // the coordinate limit.
    CanvasCell* getCell(int32_t row, int32_t column);
    void removeCell(int32_t row, int32_t column);
    // Disposes every view.
    void reset();
    // Reloads every view in place with the level's and the selected wave's cells now there.
    void reload();
    size_t count() const { return views_.size(); }

private:
    CanvasField& field_;
    std::unordered_map<int64_t, kestrel::DisplayRef<CanvasCell>> views_;
};

}  // namespace match3
