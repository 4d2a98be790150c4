#pragma once
// The canvas field's primitives for everything of the level that is not a cell's contents:
// gravity on borders and diagonal gravity at corners, plates, portals, generators, liquid
// cells with the active liquid levels, cell colour weights, the selected zone's rectangle,
// the selected padlock's cells, the selected tag's marks and fossils. Gravity, diagonal
// gravity, portals, generators, liquids, colour weights and tags edit the level's field
// whatever wave is selected (colour weights do nothing while one is); plates and fossils edit
// the selected wave's borders and fossils while a wave is selected. Every change goes to the
// reports; positions beyond the writer's range are left alone (CanvasEditRange).
//
// The widget holds one of these beside the cell primitives and hands both to the tools
// through the field. Portals, generators and fossils are shown at once: the operations make,
// reload or drop their views on the field. The zone and padlock selection is kept here in
// step with the field's (the widget passes a change on to the other).

#include <cstdint>
#include <map>

namespace match3 {

class CanvasField;
class Cell;
class CellColorWeight;
class CellTagging;
class FossilRotation;
class FossilSet;
class FossilTemplate;
class FossilType;
class Generator;
class ICanvasFieldReports;
class LiquidCell;
class Padlock;
class PlateType;
class Portal;
class Side;
class Zone;

class CanvasStructurePrimitives {
public:
    CanvasStructurePrimitives(CanvasField& field, ICanvasFieldReports& reports);
    CanvasStructurePrimitives(const CanvasStructurePrimitives&) = delete;
    CanvasStructurePrimitives& operator=(const CanvasStructurePrimitives&) = delete;

    // Gravity on the level's borders (straight sides). Without a record only a bottom side
    // between two cells of the field carries gravity, the automatic downward one.
    bool hasGravity(int32_t row, int32_t column, const Side& side) const;
    // Gravity leaving the cell through the side (nothing for none).
    void addGravity(int32_t row, int32_t column, const Side* side);
    // Keeps the record and its plate with gravity 0.
    void removeGravity(int32_t row, int32_t column, const Side& side);
    // Clears the gravity leaving the cell, the automatic one included, then adds it through
    // the side (none: adds nothing).
    void rotateGravity(int32_t row, int32_t column, const Side* side);

    // The corner of the cell on a diagonal side; 16 (automatic) removes its record.
    void putDiagonalGravity(int32_t row, int32_t column, const Side& side, int32_t gravity);

    // The plate on the editable border (none removes it).
    void modifyPlateType(int32_t row, int32_t column, const Side& side, const PlateType* plate);

    // A portal of the type ("normal" or "belt") unless a portal of any type already links the
    // two sides in that direction.
    void makePortal(const char* type, int32_t startRow, int32_t startColumn, const Side& startSide,
                    int32_t endRow, int32_t endColumn, const Side& endSide);
    // Every portal that starts or ends at the side, sources first.
    void removePortalsAt(int32_t row, int32_t column, const Side& side);
    // Takes the portal out of the level, reports it, then disposes it; nothing for a portal
    // the level does not hold.
    void removePortal(Portal& portal);

    // A new generator where the side has none (true); otherwise asks to edit the one there.
    bool addOrEditGenerator(int32_t row, int32_t column, const Side& side);
    // Takes ownership; one beyond the range is disposed unadded.
    void addGenerator(Generator* generator);
    // Takes the generator out of the level, reports it, then disposes it; nothing for one the
    // level does not hold.
    void removeGenerator(Generator& generator);
    void removeGeneratorAt(int32_t row, int32_t column, const Side& side);
    // Right, bottom, left and top.
    void removeGeneratorsAt(int32_t row, int32_t column);
    // A generator's settings were changed in place.
    void onGeneratorEdited(int32_t row, int32_t column, const Side& side);
    // The generator of the level at the side, or null.
    Generator* findLevelGenerator(int32_t row, int32_t column, const Side& side) const;

    // The liquid cell, made when missing (null beyond the range).
    LiquidCell* putLiquid(int32_t row, int32_t column);
    LiquidCell* findLiquid(int32_t row, int32_t column) const;
    void removeLiquid(int32_t row, int32_t column);
    // A tool changed the liquid cell in place.
    void onLiquidModified(int32_t row, int32_t column);
    // The level of a liquid type the liquid tool works on (0 until set).
    void setActiveLiquidLevel(int32_t type, int32_t level);
    int32_t getActiveLiquidLevel(int32_t type) const;

    // Colour weights of the level's cells; nothing while a wave is selected.
    // Gives a cell without weights 100 for each colour of the level and 0 for the others,
    // then asks to edit them.
    void editCellColorWeight(int32_t row, int32_t column);
    // The cell shares the record (null clears).
    void putCellColorWeight(int32_t row, int32_t column, CellColorWeight* colorWeight);
    void clearCellColorWeight(int32_t row, int32_t column);

    void selectZone(Zone* zone) { selectedZone_ = zone; }
    Zone* getSelectedZone() const { return selectedZone_; }
    // Forgets the selection when it is this zone.
    void removeZone(Zone& zone);
    // The selected zone's rectangle between the two corners, in any order.
    void updateZone(int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn);
    // Centres the scroll on the zone.
    void scrollToZone(const Zone& zone);

    // Reports a change of the selection.
    void selectPadlock(Padlock* padlock);
    Padlock* getSelectedPadlock() const { return selectedPadlock_; }
    // Forgets the selection, without a report, when it is this padlock.
    void removePadlock(Padlock& padlock);
    // Adds the cell to the selected padlock (true) or takes it out (false).
    void setCellInPadlock(int32_t row, int32_t column, bool value);

    // The selected tag's mark on the level's cell, or null.
    CellTagging* getCurrentTagAt(int32_t row, int32_t column) const;
    void insertCurrentTagAt(int32_t row, int32_t column, bool bit);
    void clearCurrentTagAt(int32_t row, int32_t column);

    // Places a fossil with its top-left cell at (row, column), removing every fossil under
    // it; on a fossil of the same type and rotation (or its half turn) it turns that fossil
    // by half a turn in place. None removes the fossil at the cell.
    void modifyFossil(int32_t row, int32_t column, const FossilType* fossil,
                      const FossilRotation& rotation);

private:
    FossilSet& workingFossils() const;
    void removeFossil(FossilSet& fossils, FossilTemplate& fossil);
    // The level's cell for colour weights: none while a wave is selected or beyond the range.
    Cell* weightCell(int32_t row, int32_t column) const;

    CanvasField& field_;
    ICanvasFieldReports& reports_;
    std::map<int32_t, int32_t> activeLiquidLevels_;
    Zone* selectedZone_ = nullptr;
    Padlock* selectedPadlock_ = nullptr;
};

}  // namespace match3
