#pragma once
// The corner views of the visible area, by grid vertex: the four cells around a vertex give
// one key (see CanvasKeys). Corners have no wave variant, and the field reloads them one at a
// time. Positions beyond the canvas's coordinate limit have no key: nothing is made there.

#include <cstdint>

#include "match3/editor/canvas/objects/CanvasCorner.h"
#include "match3/editor/canvas/objects/CanvasViewTable.h"

namespace match3 {

class CanvasField;
class Side;

class CanvasCornerSet {
public:
    explicit CanvasCornerSet(CanvasField& field) : field_(field) {}

    // Raise kestrel::Error "invalid side" for a straight side.
    CanvasCorner* findCorner(int32_t row, int32_t column, const Side& side) const;
    // The view of the vertex, made from the level's corner record when missing; null beyond
    // the coordinate limit.
    CanvasCorner* getCorner(int32_t row, int32_t column, const Side& side);
    void removeCorner(int32_t row, int32_t column, const Side& side);
    void reset() { views_.reset(); }
    size_t count() const { return views_.count(); }
    template <class Visit>
    void forEach(Visit&& visit) const {
        views_.forEach(visit);
    }

private:
    CanvasField& field_;
    CanvasViewTable<CanvasCorner> views_;
};

}  // namespace match3
