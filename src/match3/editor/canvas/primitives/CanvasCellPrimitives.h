#pragma once
// The canvas field's primitives that change what a cell holds: its type and direction (the
// level's cells only), its chip, subchip, mutator, covers and tiles, and the reports of chip
// and cover data changed in place. They edit the editable cell: the selected wave's cell
// while a wave is selected (made when something is set, so that the wave records an override
// there), else the level's cell, which only modifyCellType makes. Positions beyond the
// writer's range are left alone (CanvasEditRange).
//
// Every changed cover is queued in a modify transaction; when the outermost transaction
// closes, the snake pieces and sausages beside the queued cells are checked and those whose
// chain is broken go, one check after another, so a whole broken snake or sausage line goes
// in one close. A change made outside a transaction is checked at once.
//
// Data handed in (chip and cover data) belongs to the primitive from then on: it is stored,
// or disposed when nothing takes it. A report may remove the wave cell it names, so the cell
// is looked up anew after every step that reports or checks.
//
// The field holds one of these beside its structure primitives (which remove the generators
// of a cell made blocked) and hands out both to the tools and the widget.

#include <cstdint>
#include <vector>

#include "match3/level/PieceBounds.h"

namespace match3 {

class CanvasField;
class CanvasStructurePrimitives;
class Cell;
class CellMutator;
class CellType;
class ChipData;
class ChipTemplate;
class ChipType;
class CoverData;
class CoverTemplate;
class CoverType;
class ICanvasFieldReports;
class Side;
class SubchipType;
class TileType;

class CanvasCellPrimitives {
public:
    CanvasCellPrimitives(CanvasField& field, ICanvasFieldReports& reports,
                         CanvasStructurePrimitives& structure);
    CanvasCellPrimitives(const CanvasCellPrimitives&) = delete;
    CanvasCellPrimitives& operator=(const CanvasCellPrimitives&) = delete;

    // The level's cell: made when a type is given, removed with its generators for none;
    // nothing while a wave is selected.
    void modifyCellType(int32_t row, int32_t column, const CellType* type, const Side* direction);
    // The cell's chip after the change, or null.
    ChipTemplate* modifyChipType(int32_t row, int32_t column, const ChipType* chip,
                                 ChipData* data = nullptr);
    void modifySubchipType(int32_t row, int32_t column, const SubchipType* subchip);
    void modifyChipMutator(int32_t row, int32_t column, const CellMutator* mutator);
    // The cover on the kind's layer after the change; none clears every cover.
    CoverTemplate* modifyCover(int32_t row, int32_t column, const CoverType* cover,
                               CoverData* data = nullptr);
    // Only this cell's cover; the cells of its piece are checked.
    void eraseCoverOnLayer(int32_t row, int32_t column, int32_t layer);
    // None clears every tile.
    void modifyTile(int32_t row, int32_t column, const TileType* tile);
    void eraseTileOnLayer(int32_t row, int32_t column, int32_t layer);
    // A colourless normal chip in a cell without covers.
    void resetChip(int32_t row, int32_t column);
    void resetChipWithinCoverBounds(int32_t row, int32_t column, const CoverType& cover);
    void onChipDataModified(int32_t row, int32_t column);
    void onCoverDataModified(int32_t row, int32_t column);
    // Asks to edit the container data of the cell's chip, when it has such data.
    void editChipSnailData(int32_t row, int32_t column);

    // Balanced pairs; the checks run when the outermost pair closes. Raises kestrel::Error
    // for an endModify without its beginModify.
    void beginModify();
    void endModify();
    int32_t modifyDepth() const { return depth_; }

private:
    struct Queued {
        int32_t row;
        int32_t column;
    };

    // The selected wave's cell (made when create is set) or the level's cell; null beyond
    // the range.
    Cell* editableCell(int32_t row, int32_t column, bool create) const;
    // Reports the editable cell now at the position.
    void reportCell(int32_t row, int32_t column);
    // Single bounds unless given.
    void queueCell(int32_t row, int32_t column, const PieceBounds& bounds = PieceBounds());
    void applyQueue();
    void verify(int32_t row, int32_t column);
    bool isValidSnake(int32_t row, int32_t column, const CoverTemplate& piece) const;
    bool isValidSausage(int32_t row, int32_t column, const CoverTemplate& sausage) const;

    CanvasField& field_;
    ICanvasFieldReports& reports_;
    CanvasStructurePrimitives& structure_;
    int32_t depth_ = 0;
    std::vector<Queued> queue_;
};

}  // namespace match3
