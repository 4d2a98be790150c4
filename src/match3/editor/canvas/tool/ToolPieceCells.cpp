/*
 * Carries out the chip and cover edits of multi-cell pieces by turning an anchor into cell
 * positions and passing them to the edit primitives one at a time. Callers keep anchors within
 * reach, since the offsets are added unchecked. The order of the edits is fixed by the offset
 * table or by the loops. A held digit key is looked up here too.
 */
#include "match3/editor/canvas/tool/ToolPieceCells.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"

namespace match3 {

namespace {

// The cells of a two-by-two piece in the order its edits go: anchor, right, below,
// below-right.
constexpr int32_t TwoByTwo[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

void ToolPieceCells::ResetTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column) {
    for (const auto& o : TwoByTwo)
        edit.resetChip(row + o[0], column + o[1]);
}

void ToolPieceCells::ClearTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column) {
    // For the anchor (3, 4) both passes visit (3, 4), (3, 5), (4, 4) and (4, 5).
    for (const auto& o : TwoByTwo)
        edit.modifyChipType(row + o[0], column + o[1], nullptr);
    for (const auto& o : TwoByTwo)
        edit.modifyCover(row + o[0], column + o[1], nullptr);
}

void ToolPieceCells::ClearLayerTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                        int32_t layer) {
    for (const auto& o : TwoByTwo)
        edit.modifyChipType(row + o[0], column + o[1], nullptr);
    for (const auto& o : TwoByTwo)
        edit.eraseCoverOnLayer(row + o[0], column + o[1], layer);
}

void ToolPieceCells::EraseTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                   int32_t layer) {
    edit.eraseCoverOnLayer(row, column, layer);
    ResetTwoByTwo(edit, row, column);
}

void ToolPieceCells::ResetBlock(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                int32_t from, int32_t to) {
    // With from -1 and to 1 around (5, 5) the first cells are (4, 4), (5, 4) and (6, 4); a from
    // above to leaves nothing to do.
    for (int32_t j = from; j <= to; ++j) {
        for (int32_t i = from; i <= to; ++i)
            edit.resetChip(row + i, column + j);
    }
}

void ToolPieceCells::RemoveBlockChips(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                      int32_t from, int32_t to) {
    for (int32_t j = from; j <= to; ++j) {
        for (int32_t i = from; i <= to; ++i)
            edit.modifyChipType(row + i, column + j, nullptr);
    }
}

int32_t ToolPieceCells::HeldDigit(int32_t first, int32_t last) {
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    for (int32_t d = first; d <= last; ++d) {
        // Digit 3 is looked up as key code 51; of several held digits the lowest wins.
        if (keys.isDown(48 + d))
            return d;
    }
    return -1;
}

}  // namespace match3
