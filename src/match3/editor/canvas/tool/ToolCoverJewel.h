#pragma once
// Places, counts and erases three-by-three jewel boxes of one colour on a click, looking
// around the cell under the pointer (a small box is not seen). Shift erases the box found; a
// click on one recolours it to the tool's colour or adds a jewel (Ctrl takes one away);
// elsewhere a full box is centred on the cell, its cells' chips removed, other covers kept.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;
class CoverTypeJewel;

class ToolCoverJewel : public Tool {
public:
    // An exact colour.
    explicit ToolCoverJewel(const Color& color) : color(&color) {}
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeJewel* getObject(int32_t row, int32_t column) const;
    // Anchors around the cell, column offsets -1 to 1 outer, row offsets inner.
    const CoverTypeJewel* findObject(int32_t row, int32_t column);

    const Color* color;
    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
