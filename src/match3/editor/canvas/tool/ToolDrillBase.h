#pragma once
// What the drill tools share: finding the drill that covers a cell, erasing a drill, and the
// next free priority of a colour. A drill is a cover of the drill kind at its anchor cell,
// reaching into the neighbour on its side, with drill data (count and priority).

#include "match3/editor/canvas/tool/Tool.h"

namespace match3 {

class Color;
class CoverDataDrill;
class CoverTemplate;

class ToolDrillBase : public Tool {
public:
    const ToolLayer& getLayer() const override { return ToolLayer::Cover; }

protected:
    // The working-set cell's drill (a cover of id "drill" on the drill layer), or null.
    CoverTemplate* getDrillAt(int32_t row, int32_t column) const;
    // That drill's data; null without a drill or for a drill that carries none.
    CoverDataDrill* getDrillDataAt(int32_t row, int32_t column) const;
    // Whether a drill covers the cell: the one anchored there, else the first neighbour, tried
    // right, bottom, left, top, whose drill faces the cell. Its anchor goes to foundRow and
    // foundColumn.
    bool findDrillAt(int32_t row, int32_t column);
    // The drill anchored there is erased and the chips of its two cells reset.
    void eraseDrillAt(int32_t row, int32_t column);
    // One above the largest priority of the colour's drills in the working set (priorities
    // below 1 and drills without data count as 0); the second leaves out the drill anchored
    // at (row, column).
    int32_t nextPriority(const Color& color) const;
    int32_t nextPriorityExcluding(const Color& color, int32_t row, int32_t column) const;

    int32_t foundRow = 0;
    int32_t foundColumn = 0;

private:
    int32_t nextPriorityOf(const Color& color, bool exclude, int32_t row, int32_t column) const;
};

}  // namespace match3
