/*
 * Stands in as a level importer that makes no pieces: a level passes only while it has no content
 * to import, and the first piece met ends the import with an EngineExternalError. Cells are
 * inspected, since empty ones are handed over too, whereas a call for a plate, fossil or padlock
 * already means there is one and throws at once.
 */
#include "match3/engine/init/LevelContentImport.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/level/Cell.h"

namespace match3 {

namespace {

// Never returns, so the checks that call it need no else; the position reported is the engine's
// row and column.
[[noreturn]] void refuse(const std::string& piece, int32_t row, int32_t column) {
    throw EngineExternalError("level_content_unsupported",
                              "Level " + piece + " at row " + std::to_string(row) + ", column " +
                                  std::to_string(column) + " cannot be imported by this engine");
}

}  // namespace

NoContentImport& NoContentImport::Instance() {
    static NoContentImport instance;
    return instance;
}

void NoContentImport::importCellContents(Field&, EngineCell& cell, Cell& levelCell) {
    // The first kind found is the one reported: a cell with both a chip and a cover is refused as
    // "chip".
    if (levelCell.subchip())
        refuse("subchip", cell.row, cell.column);
    if (levelCell.chip())
        refuse("chip", cell.row, cell.column);
    if (levelCell.tiles.hasAny())
        refuse("tile", cell.row, cell.column);
    if (levelCell.covers.hasAny())
        refuse("cover", cell.row, cell.column);
}

void NoContentImport::importPlate(Field&, EngineBorder& border, CellBorder&) {
    refuse("plate", border.row(), border.column());
}

void NoContentImport::importFossil(Field&, FossilTemplate&) {
    throw EngineExternalError("level_content_unsupported",
                              "Level fossils cannot be imported by this engine");
}

void NoContentImport::importPadlock(Field&, Padlock&) {
    throw EngineExternalError("level_content_unsupported",
                              "Level padlocks cannot be imported by this engine");
}

}  // namespace match3
