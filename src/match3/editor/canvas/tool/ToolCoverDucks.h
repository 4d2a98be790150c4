#pragma once
// Places, re-levels and erases duck ponds on a click. Shift erases the pond covering the cell; a
// held digit 1 to 8 gives a pond that level, or places one of it; otherwise a click on a pond adds
// a duck (Ctrl takes one away), and elsewhere places a full pond at the corner nearest the pointer,
// clearing every cover of its four cells.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeDucks;

class ToolCoverDucks : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeDucks* get_ducks(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeDucks* find_ducks(int32_t row, int32_t column);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
