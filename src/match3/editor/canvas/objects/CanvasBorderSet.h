#pragma once
// The border views of the visible area. Both cells beside a border give one key (see
// CanvasKeys), so a cell's right border is its right neighbour's left border. Positions
// beyond the canvas's coordinate limit have no key: nothing is made there.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasBorder.h"
#include "match3/editor/canvas/objects/CanvasViewTable.h"

namespace match3 {

class CanvasField;
class Side;

class CanvasBorderSet {
public:
    explicit CanvasBorderSet(CanvasField& field) : field_(field) {}

    // Raise kestrel::Error "invalid side" for a diagonal side.
    CanvasBorder* findBorder(int32_t row, int32_t column, const Side& side) const;
    // The view, made from the level's and the selected wave's border records when missing;
    // null beyond the coordinate limit.
    CanvasBorder* getBorder(int32_t row, int32_t column, const Side& side);
    void removeBorder(int32_t row, int32_t column, const Side& side);
    void reset() { views_.reset(); }
    // Reloads every view with the level's and the selected wave's records now there.
    void reload();
    size_t count() const { return views_.count(); }
    template <class Visit>
    void forEach(Visit&& visit) const {
        views_.forEach(visit);
    }

private:
    CanvasField& field_;
    CanvasViewTable<CanvasBorder> views_;
};

}  // namespace match3
