#pragma once
// What the initialisation hands the level importer: the contents of every engine cell, the
// plates of borders, the fossils and the padlocks, inside one import bracket. The
// initialiser fixes the order of the calls (and with it the order of every random draw);
// the importer makes the pieces and puts them in place.

namespace match3 {

class Cell;
class CellBorder;
class EngineBorder;
class EngineCell;
class Field;
class FossilTemplate;
class Padlock;

class LevelContentImport {
public:
    virtual ~LevelContentImport() = default;

    // Opens the import into the field.
    virtual void beginImport(Field& field) = 0;
    // The contents of one engine cell, in this order: the subchip, the chip (an egg or a
    // snail draws its two seeds from the engine generator here), the tiles from the top of
    // the level cell's stack down, then the covers from the top down, every piece of a cover
    // put into its own cell in spawn order. Every engine cell exists already.
    virtual void importCellContents(Field& field, EngineCell& cell, Cell& levelCell) = 0;
    // A level border that holds a plate, on the engine border of the same cell and side.
    virtual void importPlate(Field& field, EngineBorder& border, CellBorder& levelBorder) = 0;
    // Imports the fossil and adds it to the field's fossils.
    virtual void importFossil(Field& field, FossilTemplate& fossil) = 0;
    // Colours the chips left for automatic colouring, then closes the import.
    virtual void endImport(Field& field) = 0;
    // Closes an import that failed half-way without colouring anything: nothing of the field
    // stays held. Does nothing when no import is open.
    virtual void abortImport(Field& field) = 0;
    // After gravity and liquids, outside the bracket: imports the padlock and adds it to the
    // field's padlock manager.
    virtual void importPadlock(Field& field, Padlock& padlock) = 0;
};

}  // namespace match3
