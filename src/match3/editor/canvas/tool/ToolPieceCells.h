#pragma once
// What the multi-cell piece tools share: the kind of a piece stored at one edited cell, the
// lookups of a piece's anchor around a cell, and the chip and cover edits over a piece's
// cells. A lookup returns the first piece found in its order and writes its anchor.

#include <cstdint>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/level/Cell.h"
#include "match3/level/LevelParser.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"

namespace match3 {

class CanvasCellPrimitives;

class ToolPieceCells {
public:
    // Whether an edit around the cell can land: a piece's cells lie within two cells of the
    // position a tool computes, and beyond the edit range nothing is changed, so a tool
    // stops at once there (which also keeps the offsets from wrapping).
    static bool Reachable(int32_t row, int32_t column) {
        constexpr int32_t limit = LevelParser::MAX_COORDINATE + 2;
        return row >= -limit && row <= limit && column >= -limit && column <= limit;
    }
    // The primitives of a selected tool's canvas, or null.
    static CanvasCellPrimitives* Edit(const CanvasField* canvas) {
        return canvas ? canvas->cellPrimitives : nullptr;
    }

    // The cover on the layer of the edited cell, or null.
    static CoverTemplate* CoverAt(const CanvasField& canvas, int32_t row, int32_t column,
                                  int32_t layer) {
        const Cell* cell = canvas.getCellAtIfExist(row, column);
        return cell ? cell->covers.find(layer) : nullptr;
    }
    // The cover's kind on the layer of the edited cell when it is a Kind, else null.
    template <class Kind>
    static const Kind* KindAt(const CanvasField& canvas, int32_t row, int32_t column,
                              int32_t layer) {
        const CoverTemplate* cover = CoverAt(canvas, row, column, layer);
        return cover ? dynamic_cast<const Kind*>(cover->type) : nullptr;
    }

    // The two-by-two pieces covering the cell: anchors (r, c), (r, c - 1), (r - 1, c),
    // (r - 1, c - 1).
    template <class Get>
    static auto FindCovering(int32_t row, int32_t column, Get&& get, int32_t& foundRow,
                             int32_t& foundColumn) -> decltype(get(row, column)) {
        static constexpr int32_t Offsets[4][2] = {{0, 0}, {0, -1}, {-1, 0}, {-1, -1}};
        for (const auto& o : Offsets) {
            if (auto* found = At(row, column, o[0], o[1], get, foundRow, foundColumn))
                return found;
        }
        return nullptr;
    }
    // The two-by-two pieces a new one anchored at (r, c) would overlap: row offsets -1 to 1
    // outer, column offsets -1 to 1 inner.
    template <class Get>
    static auto FindIntersecting(int32_t row, int32_t column, Get&& get, int32_t& foundRow,
                                 int32_t& foundColumn) -> decltype(get(row, column)) {
        for (int32_t i = -1; i <= 1; ++i) {
            for (int32_t j = -1; j <= 1; ++j) {
                if (auto* found = At(row, column, i, j, get, foundRow, foundColumn))
                    return found;
            }
        }
        return nullptr;
    }
    // Anchors (r + i, c + j), column offsets from..to outer, row offsets from..to inner.
    template <class Get>
    static auto FindColumnsFirst(int32_t row, int32_t column, int32_t from, int32_t to, Get&& get,
                                 int32_t& foundRow, int32_t& foundColumn)
        -> decltype(get(row, column)) {
        for (int32_t j = from; j <= to; ++j) {
            for (int32_t i = from; i <= to; ++i) {
                if (auto* found = At(row, column, i, j, get, foundRow, foundColumn))
                    return found;
            }
        }
        return nullptr;
    }

    // The chips of the anchor, the cell to its right, the cell below and the cell
    // below-right reset, in that order.
    static void ResetTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column);
    // The chips of the four cells removed, then all their covers cleared, in the same order.
    static void ClearTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column);
    // The piece's layer erased at its anchor and the chips of its four cells reset.
    static void EraseTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                              int32_t layer);
    // The replacing placement's first steps at the corner anchor K: each piece of the layer
    // the intersecting lookup finds around K is erased with its cells' chips reset, then the
    // chips of K's four cells are removed and the layer erased in them; other covers stay.
    // A piece whose erase does not land (beyond the edit range) ends the repetition.
    // findIntersecting is the tool's own lookup, writing foundRow and foundColumn.
    template <class Find, class Get>
    static void ClearForReplacing(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                  int32_t layer, Find&& findIntersecting, Get&& get,
                                  const int32_t& foundRow, const int32_t& foundColumn) {
        while (findIntersecting(row, column)) {
            const int32_t anchorRow = foundRow;
            const int32_t anchorColumn = foundColumn;
            EraseTwoByTwo(edit, anchorRow, anchorColumn, layer);
            if (get(anchorRow, anchorColumn))
                break;
        }
        ClearLayerTwoByTwo(edit, row, column, layer);
    }
    // The chips of the four cells removed, then the layer erased in them.
    static void ClearLayerTwoByTwo(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                   int32_t layer);
    // The chips of the block around the anchor (row and column offsets from..to) reset or
    // removed, column offsets outer.
    static void ResetBlock(CanvasCellPrimitives& edit, int32_t row, int32_t column, int32_t from,
                           int32_t to);
    static void RemoveBlockChips(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                                 int32_t from, int32_t to);
    // The first held digit key of first..last (0 to 9) in ascending order, or -1.
    static int32_t HeldDigit(int32_t first, int32_t last);

private:
    // The callers have checked Reachable, so the small offsets cannot wrap.
    template <class Get>
    static auto At(int32_t row, int32_t column, int32_t i, int32_t j, Get& get, int32_t& foundRow,
                   int32_t& foundColumn) -> decltype(get(row, column)) {
        auto* found = get(row + i, column + j);
        if (found) {
            foundRow = row + i;
            foundColumn = column + j;
        }
        return found;
    }
};

}  // namespace match3
