#pragma once
// Places and erases bookshelves on a click. Shift erases the bookshelf covering the cell;
// every other click puts a new closed bookshelf of level 10 at the corner nearest the pointer,
// first erasing the bookshelves it would overlap (other covers stay).

#include <cstdint>

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class CoverTypeBookshelf;

class ToolCoverBookshelf : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }
    void onTouchBegin(double x, double y) override;

private:
    const CoverTypeBookshelf* getBookshelf(int32_t row, int32_t column) const;
    // The covering lookup from the cell.
    const CoverTypeBookshelf* findBookshelf(int32_t row, int32_t column);
    // The pieces a new one anchored at the cell would overlap.
    const CoverTypeBookshelf* findIntersectingBookshelf(int32_t row, int32_t column);

    int32_t found_row = 0;
    int32_t found_col = 0;
};

}  // namespace match3
