#pragma once
// Places, re-levels and erases blooplets on a click. Unlike the other two-by-two tools it looks
// from the corner nearest the pointer, not from the cell under it. Shift erases; a held digit 1 to
// 4 gives that level or places one of it; otherwise a click on a blooplet adds a level (Ctrl takes
// one away), and elsewhere places a full one, clearing every cover of its four cells.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeBlooplet;

class ToolCoverBlooplet : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeBlooplet* getBlooplet(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeBlooplet* findBlooplet(int32_t row, int32_t column);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
