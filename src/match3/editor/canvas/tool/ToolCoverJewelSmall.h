#pragma once
// Places, counts and erases small two-by-two jewel boxes of one colour on a click, looking
// from the corner nearest the pointer (a large box is not seen). Shift erases the box found;
// a click on one recolours it to the tool's colour or adds a jewel (Ctrl takes one away);
// elsewhere a full box goes to that corner, its cells' chips removed, other covers kept.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;
class CoverTypeJewelSmall;

class ToolCoverJewelSmall : public Tool {
public:
    // An exact colour.
    explicit ToolCoverJewelSmall(const Color& color) : color(&color) {}
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeJewelSmall* getObject(int32_t row, int32_t column) const;
    // Anchors in the two-by-two block from the corner anchor, columns outer, rows inner.
    const CoverTypeJewelSmall* findObject(int32_t row, int32_t column);

    const Color* color;
    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
