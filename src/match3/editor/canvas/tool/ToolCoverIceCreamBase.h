#pragma once
// What the ice cream tools share: the ice cream of an edited cell and the lookups of the one
// covering a cell or overlapping a new one, and the edit of one ball.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;
class CoverTemplate;
class CoverTypeIceCream;

class ToolCoverIceCreamBase : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }

protected:
    // The IceCream-layer cover of the edited cell, or null.
    CoverTemplate* getCover(int32_t row, int32_t column) const;
    // The ice cream kind there, or null.
    const CoverTypeIceCream* getIceCream(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeIceCream* findIceCream(int32_t row, int32_t column);
    // The ice creams a new one anchored at the cell would overlap.
    const CoverTypeIceCream* findIntersectingIceCream(int32_t row, int32_t column);
    // The ball of the quarter of the found ice cream holding the cell becomes the colour
    // (null: no ball); a change is reported as the anchor's data changed in place.
    void editBall(int32_t row, int32_t column, const Color* color);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
