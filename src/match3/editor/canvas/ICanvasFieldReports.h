#pragma once
// What the canvas field's editing primitives report to the canvas widget, one call per change.
// The canvas widget implements it beside ICanvasFieldOwner: it prunes wave cells and
// wave borders left with nothing worth saving, marks the document edited, sends
// "generator.add" and "generator.remove", passes the editing requests on to the context and
// has the field reload the views of what changed. A report may remove the wave cell or wave
// border it names, so a primitive never uses them after reporting.

#include <cstdint>

namespace match3 {

class Cell;
class CellBorder;
class CellColorWeight;
class ChipDataContainer;
class Generator;
class LiquidCell;
class Padlock;
class Portal;
class Side;
class Wave;
class Zone;

class ICanvasFieldReports {
public:
    virtual ~ICanvasFieldReports() = default;
    // A cell's contents changed; cell is the edited cell now there (null: none), wave the
    // selected wave (null: the level's own cell).
    virtual void onCellModified(int32_t row, int32_t column, Cell* cell, Wave* wave) = 0;
    // The type or direction of a cell of the level changed, or the cell came or went.
    virtual void onFieldCellModified(int32_t row, int32_t column, Cell* cell) = 0;
    // Gravity or a plate changed; wave is null for the level's own borders.
    virtual void onBorderModified(int32_t row, int32_t column, const Side& side, CellBorder* border,
                                  Wave* wave) = 0;
    virtual void onCornerModified(int32_t row, int32_t column, const Side& side) = 0;
    // liquid is the liquid cell now there (null: removed).
    virtual void onLiquidModified(int32_t row, int32_t column, LiquidCell* liquid) = 0;
    // A portal made or removed; a removed one is disposed once the report returns.
    virtual void onPortalModified(Portal& portal) = 0;
    virtual void onFossilModified() = 0;
    virtual void onGeneratorAdded(Generator& generator) = 0;
    // The generator has left the level and is disposed once the report returns.
    virtual void onGeneratorRemoved(Generator& generator) = 0;
    virtual void onGeneratorsModified() = 0;
    virtual void onZoneModified(Zone& zone) = 0;
    virtual void onPadlockCellsEdited(Padlock& padlock, int32_t row, int32_t column) = 0;
    // The selected padlock changed (null: none).
    virtual void onActivePadlockChanged(Padlock* padlock) = 0;
    // Requests to open an editor: the generator at a side, a cell's colour weights, the
    // container data of a cell's chip.
    virtual void editGenerator(Generator& generator) = 0;
    virtual void editCellWeight(CellColorWeight* colorWeight, int32_t row, int32_t column,
                                Cell& cell, Wave* wave) = 0;
    virtual void editChipSnailData(ChipDataContainer& data, int32_t row, int32_t column, Cell& cell,
                                   Wave* wave) = 0;
};

}  // namespace match3
