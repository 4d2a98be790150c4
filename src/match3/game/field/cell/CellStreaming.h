#pragma once
// The streaming of engine cells into field objects. The camera loads and unloads the cells of
// its loaded frame; a loaded cell gets its anchor, its fall-away arrow and the valves of its
// generators (CellMappings), its portal sprites, the objects of its chip, subchip, tiles,
// covers and fossil (ObjectMapping, keyed by the engine piece) and the plates of its borders
// (counted per border). Whoever changes a cell's contents queues the cells whose look depends
// on it (InvalidationQueue); the field works the queue off at the start of every frame and
// after every engine step. Owns the mapping of pieces to objects, the anchors and valves, the
// queue, the cell lookup the chip factory takes and the record of the camera's loads; the
// field's face (GameFieldCells.cpp) forwards to it.

#include <cstdint>
#include <memory>
#include <vector>

#include "match3/game/field/cell/ObjectMapping.h"

namespace kestrel {
class DisplayTemplate;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class CellLayerObject;
class CellLoadRecord;
class CellMappings;
class CellObject;
class Chip;
class ChipObject;
class Cover;
class EngineBorder;
class EngineCell;
class FieldCellLookup;
class FieldObject;
class Fossil;
class GameField;
class GeneratorObject;
class InvalidationQueue;
class Plate;
class PlateObject;
class PortalNode;
class Side;
class Subchip;
class Tile;

class CellStreaming {
public:
    // The field's engine, its object list and piece factories, its plates, and the liquid,
    // padlocks and decor told of every load; the resources' portal pictures.
    explicit CellStreaming(GameField& field);
    ~CellStreaming();
    CellStreaming(const CellStreaming&) = delete;
    CellStreaming& operator=(const CellStreaming&) = delete;

    // Lookups (GameField's of the same names).
    CellObject* getCellMapping(const EngineCell& cell) const;
    ChipObject* getObjectMapping(const Chip& chip) const;
    FieldObject* getObjectMapping(const Subchip& subchip) const;
    CellLayerObject* getObjectMapping(const Cover& cover) const;
    CellLayerObject* getObjectMapping(const Tile& tile) const;
    PlateObject* getObjectMapping(const Plate& plate) const;
    FieldObject* getObjectMapping(const Fossil& fossil) const;
    GeneratorObject* getObjectMapping(const CellEdge& edge) const;
    const ObjectMapping::PortalSprites* getObjectMapping(const PortalNode& node) const;
    void setObjectMapping(const Chip& chip, ChipObject& object);
    void setObjectMapping(const Cover& cover, CellLayerObject& object);
    EngineCell* getVisibleCell(int32_t row, int32_t column) const;

    // Entity operations (GameField's of the same names).
    ChipObject* createChipEntity(EngineCell* cell, Chip* chip);
    FieldObject* createSubchipEntity(EngineCell& cell, Subchip* subchip);
    CellLayerObject* createCoverEntity(EngineCell& cell, Cover* cover);
    CellLayerObject* createTileEntity(EngineCell& cell, Tile* tile);
    PlateObject* createPlateEntity(EngineBorder& border, Plate* plate);
    FieldObject* createFossilEntity(Fossil* fossil);
    ChipObject* removeChipEntity(const Chip& chip);
    FieldObject* removeSubchipEntity(const Subchip& subchip);
    CellLayerObject* removeCoverEntity(const Cover& cover);
    CellLayerObject* removeTileEntity(const Tile& tile);
    PlateObject* removePlateEntity(const Plate& plate);
    FieldObject* removeFossilEntity(const Fossil& fossil);
    CellLayerObject* addCoverLoadRequest(EngineCell& cell, Cover& cover);
    void removeCoverLoadRequest(const Cover& cover);
    CellLayerObject* loadCoverWithLoadRequest(EngineCell& cell, Cover& cover);
    int32_t coverLoadRequests(const Cover& cover) const;
    FieldObject* projectFossil(Fossil& fossil);
    int32_t fossilLoadedCells(const Fossil& fossil) const;
    ChipObject* appearChip(EngineCell* cell, Chip& chip);
    void adoptChipObject(ChipObject& chipObject, const Chip& chip);

    // The camera's loads (GameField::loadCell, unloadCell).
    void loadCell(int32_t row, int32_t column);
    void unloadCell(int32_t row, int32_t column);

    // Tile invalidation (GameField's of the same names).
    void updateCellTile(int32_t row, int32_t column);
    void updateCell(const EngineCell& cell);
    void updateBorder(const EngineBorder& border);
    void updateBorderTile(int32_t row, int32_t column, const Side& side);
    void updateFossilArea(const Fossil* fossil);
    void validateCells();
    const InvalidationQueue& invalidatedCells() const { return *invalidated_; }

    // A chip the engine generated on the edge: the edge's valve, if any, plays it.
    void chipGenerated(const Chip& chip, const CellEdge& edge);
    const CellMappings& cellMappings() const { return *cellMappings_; }
    ObjectMapping& mapping() { return mapping_; }
    const ObjectMapping& mapping() const { return mapping_; }
    FieldCellLookup& cellLookup() { return *cellLookup_; }
    CellLoadRecord& cellLoads() const { return *cellLoads_; }

    // Replaces the maps of loaded cells and engine pieces (and the field's plates) by empty
    // ones, and empties the queue, without releasing what they held: the field's reset
    // removes every object right after.
    void forgetMappings();

private:
    // How to take back each step of a cell's load, newest last.
    struct LoadJournal;
    void createCellFromEngineCell(EngineCell& cell, LoadJournal& journal);
    void loadPortal(int32_t row, int32_t column, const Side& side, LoadJournal& journal);
    void createPortalNode(PortalNode& node);
    void showPortalSprites(const PortalNode& node, bool normal,
                           ObjectMapping::PortalSprites& sprites);
    void createPortal(const std::shared_ptr<const kestrel::DisplayTemplate>& symbol, int32_t layer,
                      const PortalNode& node, ObjectMapping::PortalSprites& sprites);
    void destroyPortalNode(const PortalNode& node);
    void loadBorder(int32_t row, int32_t column, const Side& side, LoadJournal& journal);
    void unloadBorder(int32_t row, int32_t column, const Side& side);
    void unloadCellContents(EngineCell& cell);
    FieldObject* loadFossil(Fossil& fossil);
    void unloadFossil(const Fossil& fossil);
    void validateCellTile(int32_t row, int32_t column);
    // Unmaps the piece and drops the engine's hold on its object.
    FieldObject* removeEntity(const void* piece);

    GameField& f_;
    std::unique_ptr<CellLoadRecord> cellLoads_;
    std::unique_ptr<CellMappings> cellMappings_;
    ObjectMapping mapping_;
    std::unique_ptr<InvalidationQueue> invalidated_;
    std::vector<int32_t> validating_;
    std::unique_ptr<FieldCellLookup> cellLookup_;
};

}  // namespace match3
