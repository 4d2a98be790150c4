/*
 * Does two jobs, chosen by whether the tool has a colour: without one it places or erases whole
 * baskets, with one it fills or empties a single slot. A slot edit reads the basket's colours into
 * the shared array, changes one entry and writes the basket back with new data. The pointer's
 * corner within the cell picks the slot.
 */
#include "match3/editor/canvas/tool/ToolCoverCatsBusket.h"

#include <vector>

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"

namespace match3 {

// Static, so one array serves all these tools; it keeps the colours of the last basket placed or
// edited.
std::array<const Color*, 4> ToolCoverCatsBusket::colors{};

namespace {

// Builds a separate vector, so later changes to the array don't reach a basket already placed.
CoverDataCatsBusket* CopyOf(const std::array<const Color*, 4>& cats) {
    return CoverDataCatsBusket::Make(std::vector<const Color*>(cats.begin(), cats.end()));
}

}  // namespace

void ToolCoverCatsBusket::onTouchMove(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (!touching || !edit)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesCorners);
    if (color) {
        editCat(currentRow, currentColumn);
        return;
    }
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (ToolPieceCells::CoverAt(*canvas, currentRow, currentColumn, CoverLayer::CatsBusket)) {
            edit->eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::CatsBusket);
            edit->resetChip(currentRow, currentColumn);
        }
        return;
    }
    // A new basket starts with Colorless in all four slots, not null, which is what Shift leaves
    // in an emptied slot.
    colors.fill(&Color::Colorless);
    edit->modifyChipType(currentRow, currentColumn, nullptr);
    edit->modifyCover(currentRow, currentColumn, &CoverRegistry::CatsBusket(), CopyOf(colors));
}

void ToolCoverCatsBusket::editCat(int32_t row, int32_t column) {
    const CoverTemplate* basket =
        ToolPieceCells::CoverAt(*canvas, row, column, CoverLayer::CatsBusket);
    if (!basket || basket->type != &CoverRegistry::CatsBusket())
        return;
    // Cleared first, so slots the basket's data doesn't supply are null and not left over from
    // another basket.
    colors = {};
    if (const auto* cats = dynamic_cast<const CoverDataCatsBusket*>(basket->data)) {
        for (size_t i = 0; i < colors.size() && i < cats->colors().size(); ++i)
            colors[i] = cats->colors()[i];
    }
    // Slots run row by row: the right top corner is 1, the left bottom 2, and whatever matches
    // none of the three tests is 3.
    const size_t index = currentSide == &Side::LeftTop      ? 0
                         : currentSide == &Side::RightTop   ? 1
                         : currentSide == &Side::LeftBottom ? 2
                                                            : 3;
    const Color* before = colors[index];
    if (kestrel::GlobalKeyState::Instance().shift())
        colors[index] = nullptr;
    else
        colors[index] = color;
    // Moves within one corner repeat the same edit, so the basket is rewritten only when its slot
    // really changes.
    if (colors[index] != before)
        canvas->cellPrimitives->modifyCover(row, column, &CoverRegistry::CatsBusket(),
                                            CopyOf(colors));
}

}  // namespace match3
