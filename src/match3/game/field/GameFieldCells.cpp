// The field's face of the streaming of cells (cell/CellStreaming): the lookups, the loads and
// the tile invalidation, each forwarded to the streaming (the handlers reach its entity
// operations through cells()).

#include <vector>

#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/chip/CellLayerObject.h"

namespace match3 {

// Answers the field's cell lookups and passes its load, unload, update and validate requests on to
// cells_. Nothing is cached or checked on the way, so cells_ must be set before any of these
// methods runs, and a result is whatever the streaming returns. A cover asked for through
// FieldCellLookup takes one more hop: it goes to the field's cover overload, then to cells_, and
// comes back as the base FieldObject.
FieldObject* FieldCellLookup::coverObject(const Cover& cover) const {
    return field_.getObjectMapping(cover);
}

CellObject* GameField::getCellMapping(const EngineCell& cell) const {
    return cells_->getCellMapping(cell);
}

ChipObject* GameField::getObjectMapping(const Chip& chip) const {
    return cells_->getObjectMapping(chip);
}

FieldObject* GameField::getObjectMapping(const Subchip& subchip) const {
    return cells_->getObjectMapping(subchip);
}

CellLayerObject* GameField::getObjectMapping(const Cover& cover) const {
    return cells_->getObjectMapping(cover);
}

CellLayerObject* GameField::getObjectMapping(const Tile& tile) const {
    return cells_->getObjectMapping(tile);
}

PlateObject* GameField::getObjectMapping(const Plate& plate) const {
    return cells_->getObjectMapping(plate);
}

FieldObject* GameField::getObjectMapping(const Fossil& fossil) const {
    return cells_->getObjectMapping(fossil);
}

GeneratorObject* GameField::getObjectMapping(const CellEdge& edge) const {
    return cells_->getObjectMapping(edge);
}

// Unlike the other lookups, a node maps to a list of sprites. The list is const, so a caller may
// read it but not add or remove entries.
const std::vector<SpriteFieldObject*>* GameField::getObjectMapping(const PortalNode& node) const {
    return cells_->getObjectMapping(node);
}

EngineCell* GameField::getVisibleCell(int32_t row, int32_t column) const {
    return cells_->getVisibleCell(row, column);
}

void GameField::loadCell(int32_t row, int32_t column) {
    cells_->loadCell(row, column);
}

void GameField::unloadCell(int32_t row, int32_t column) {
    cells_->unloadCell(row, column);
}

void GameField::updateCell(const EngineCell& cell) {
    cells_->updateCell(cell);
}

void GameField::validateCells() {
    cells_->validateCells();
}

// Goes one step further than the other forwards: the frame is handed to the load record that
// cells_ exposes, not to the streaming itself.
void GameField::updateLoadedFrame(const FieldFrame& frame) {
    cells_->cellLoads().loadedFrame(frame);
}

}  // namespace match3
