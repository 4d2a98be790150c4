// The field's face of the streaming of cells (cell/CellStreaming): the lookups, the entity
// operations, the loads and the tile invalidation, each forwarded to the streaming.

#include <vector>

#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/chip/CellLayerObject.h"

namespace match3 {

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

const std::vector<SpriteFieldObject*>* GameField::getObjectMapping(const PortalNode& node) const {
    return cells_->getObjectMapping(node);
}

void GameField::setObjectMapping(const Chip& chip, ChipObject& object) {
    cells_->setObjectMapping(chip, object);
}

void GameField::setObjectMapping(const Cover& cover, CellLayerObject& object) {
    cells_->setObjectMapping(cover, object);
}

FieldObject* GameField::getTriggerMapping(const void* trigger) const {
    return cells_->mapping().find(trigger);
}

void GameField::setTriggerMapping(const void* trigger, FieldObject& object) {
    cells_->mapping().enter(trigger, object);
}

FieldObject* GameField::removeTriggerMapping(const void* trigger) {
    return cells_->mapping().remove(trigger);
}

EngineCell* GameField::getVisibleCell(int32_t row, int32_t column) const {
    return cells_->getVisibleCell(row, column);
}

ChipObject* GameField::createChipEntity(EngineCell* cell, Chip* chip) {
    return cells_->createChipEntity(cell, chip);
}

FieldObject* GameField::createSubchipEntity(EngineCell& cell, Subchip* subchip) {
    return cells_->createSubchipEntity(cell, subchip);
}

CellLayerObject* GameField::createCoverEntity(EngineCell& cell, Cover* cover) {
    return cells_->createCoverEntity(cell, cover);
}

CellLayerObject* GameField::createTileEntity(EngineCell& cell, Tile* tile) {
    return cells_->createTileEntity(cell, tile);
}

PlateObject* GameField::createPlateEntity(EngineBorder& border, Plate* plate) {
    return cells_->createPlateEntity(border, plate);
}

FieldObject* GameField::createFossilEntity(Fossil* fossil) {
    return cells_->createFossilEntity(fossil);
}

ChipObject* GameField::removeChipEntity(const Chip& chip) {
    return cells_->removeChipEntity(chip);
}

FieldObject* GameField::removeSubchipEntity(const Subchip& subchip) {
    return cells_->removeSubchipEntity(subchip);
}

CellLayerObject* GameField::removeCoverEntity(const Cover& cover) {
    return cells_->removeCoverEntity(cover);
}

CellLayerObject* GameField::removeTileEntity(const Tile& tile) {
    return cells_->removeTileEntity(tile);
}

PlateObject* GameField::removePlateEntity(const Plate& plate) {
    return cells_->removePlateEntity(plate);
}

FieldObject* GameField::removeFossilEntity(const Fossil& fossil) {
    return cells_->removeFossilEntity(fossil);
}

CellLayerObject* GameField::addCoverLoadRequest(EngineCell& cell, Cover& cover) {
    return cells_->addCoverLoadRequest(cell, cover);
}

void GameField::removeCoverLoadRequest(const Cover& cover) {
    cells_->removeCoverLoadRequest(cover);
}

CellLayerObject* GameField::loadCoverWithLoadRequest(EngineCell& cell, Cover& cover) {
    return cells_->loadCoverWithLoadRequest(cell, cover);
}

int32_t GameField::coverLoadRequests(const Cover& cover) const {
    return cells_->coverLoadRequests(cover);
}

FieldObject* GameField::projectFossil(Fossil& fossil) {
    return cells_->projectFossil(fossil);
}

int32_t GameField::fossilLoadedCells(const Fossil& fossil) const {
    return cells_->fossilLoadedCells(fossil);
}

ChipObject* GameField::appearChip(EngineCell* cell, Chip& chip) {
    return cells_->appearChip(cell, chip);
}

void GameField::adoptChipObject(ChipObject& chipObject, const Chip& chip) {
    cells_->adoptChipObject(chipObject, chip);
}

void GameField::loadCell(int32_t row, int32_t column) {
    cells_->loadCell(row, column);
}

void GameField::unloadCell(int32_t row, int32_t column) {
    cells_->unloadCell(row, column);
}

void GameField::updateCellTile(int32_t row, int32_t column) {
    cells_->updateCellTile(row, column);
}

void GameField::updateCell(const EngineCell& cell) {
    cells_->updateCell(cell);
}

void GameField::updateBorder(const EngineBorder& border) {
    cells_->updateBorder(border);
}

void GameField::updateBorderTile(int32_t row, int32_t column, const Side& side) {
    cells_->updateBorderTile(row, column, side);
}

void GameField::updateFossilArea(const Fossil* fossil) {
    cells_->updateFossilArea(fossil);
}

void GameField::validateCells() {
    cells_->validateCells();
}

const InvalidationQueue& GameField::invalidatedCells() const {
    return cells_->invalidatedCells();
}

const CellMappings& GameField::cellMappings() const {
    return cells_->cellMappings();
}

void GameField::chipGenerated(const Chip& chip, const CellEdge& edge) {
    cells_->chipGenerated(chip, edge);
}

ObjectMapping& GameField::mapping() {
    return cells_->mapping();
}

FieldCellLookup& GameField::cellLookup() {
    return cells_->cellLookup();
}

void GameField::updateLoadedFrame(const FieldFrame& frame) {
    cells_->cellLoads().loadedFrame(frame);
}

void GameField::recordCellLoads(bool on) {
    cells_->cellLoads().setRecording(on);
}

const CellLoadRecord& GameField::cellLoads() const {
    return cells_->cellLoads();
}

void GameField::clearCellLoads() {
    cells_->cellLoads().clear();
}

}  // namespace match3
