#pragma once
// Places, edits and erases boomberry bushes on a click. Shift erases the bush covering the cell; a
// held digit 0 to 8 sets a bush's active berries (and does nothing where there is none); otherwise
// a click on a bush adds an active berry (Ctrl takes one away), and elsewhere places a bush without
// active berries at the corner nearest the pointer, clearing every cover of its four cells.

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeBoomberry;

class ToolCoverBoomberry : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeBoomberry* get_boomberry(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeBoomberry* find_boomberry(int32_t row, int32_t column);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
