#pragma once
// The cell views of the visible area, by the cell's canvas key. Positions beyond the canvas's
// coordinate limit have no key: nothing is made there. The views are filed in a view table,
// whose room stays once grown, so a warm scroll allocates nothing.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasViewTable.h"

namespace match3 {

class CanvasField;

class CanvasCellSet {
public:
    explicit CanvasCellSet(CanvasField& field) : field_(field) {}
    CanvasCellSet(const CanvasCellSet&) = delete;
    CanvasCellSet& operator=(const CanvasCellSet&) = delete;

    CanvasCell* findCell(int32_t row, int32_t column) const;
    // The view, made from the level's and the selected wave's cells when missing; null beyond
    // the coordinate limit.
    CanvasCell* getCell(int32_t row, int32_t column);
    void removeCell(int32_t row, int32_t column);
    // Disposes every view.
    void reset() { views_.reset(); }
    // Reloads every view in place with the level's and the selected wave's cells now there.
    void reload();
    size_t count() const { return views_.count(); }
    // In key order.
    template <class Visit>
    void forEach(Visit&& visit) const {
        views_.forEach(visit);
    }

private:
    CanvasField& field_;
    CanvasViewTable<CanvasCell> views_;
};

}  // namespace match3
