#pragma once
// The streaming of engine cells into field objects. The camera loads and unloads the cells of
// its loaded frame; a loaded cell gets its anchor, its fall-away arrow and the valves of its
// generators (CellMappings), its portal sprites, the objects of its chip, subchip, tiles,
// covers and fossil (ObjectMapping, keyed by the engine piece) and the plates of its borders
// (counted per border). Whoever changes a cell's contents queues the cells whose look depends
// on it (InvalidationQueue); the field works the queue off at the start of every frame and
// after every engine step. Owns the mapping of pieces to objects, the anchors and valves, the
// queue, the factories of the pieces' objects, the cell lookup the chip factory takes and the
// record of the camera's loads.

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
class FieldObjectFactory;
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

    // Lookups: null for a piece (or cell) without an object, which every caller must expect, as
    // pieces outside the loaded frame have none. Padlock covers have no object; the valve of a
    // generator edge; the sprites of a portal end (none, or bottom then top).
    CellObject* getCellMapping(const EngineCell& cell) const;
    ChipObject* getObjectMapping(const Chip& chip) const;
    FieldObject* getObjectMapping(const Subchip& subchip) const;
    CellLayerObject* getObjectMapping(const Cover& cover) const;
    CellLayerObject* getObjectMapping(const Tile& tile) const;
    PlateObject* getObjectMapping(const Plate& plate) const;
    FieldObject* getObjectMapping(const Fossil& fossil) const;
    GeneratorObject* getObjectMapping(const CellEdge& edge) const;
    const ObjectMapping::PortalSprites* getObjectMapping(const PortalNode& node) const;
    // A handler that adopts or morphs an object maps the piece to it (a cover keeps its load
    // requests); the object it replaces, if any, is the handler's to release.
    void setObjectMapping(const Chip& chip, ChipObject& object);
    void setObjectMapping(const Cover& cover, CellLayerObject& object);
    // The engine cell at the place when it is shown, else null.
    EngineCell* getVisibleCell(int32_t row, int32_t column) const;
    bool isCellVisible(const EngineCell& cell) const { return getCellMapping(cell) != nullptr; }

    // Entity operations of the handlers and the wave spawner. A create returns the object
    // already mapped for the piece, else a new one, added to the field, placed and mapped; null
    // for no piece. A remove unmaps the piece, drops the engine's hold on its object and
    // returns it (null when it was not mapped); the caller releases it at once (allowRemove)
    // or after a death effect.
    ChipObject* createChipEntity(EngineCell* cell, Chip* chip);
    FieldObject* createSubchipEntity(EngineCell& cell, Subchip* subchip);
    // Counts no load request; the chip object of the cell's current chip takes the cover on.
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
    // One load request more on the cover's object, made (without a request of its own) when
    // missing; null for a padlock cover.
    CellLayerObject* addCoverLoadRequest(EngineCell& cell, Cover& cover);
    // One request less; at zero or below the cover is unmapped and its object released at
    // once. Nothing for a cover without an object.
    void removeCoverLoadRequest(const Cover& cover);
    // The object if there is one (no new request), else addCoverLoadRequest.
    CellLayerObject* loadCoverWithLoadRequest(EngineCell& cell, Cover& cover);
    // The load requests counted on the cover's object; 0 without one.
    int32_t coverLoadRequests(const Cover& cover) const;
    // A fossil that appears during play counted once for every shown cell of its rectangle;
    // its object, or null when no cell of it is shown.
    FieldObject* projectFossil(Fossil& fossil);
    // The shown cells counted on the fossil's object; 0 without one.
    int32_t fossilLoadedCells(const Fossil& fossil) const;
    // The chip's object, made for the cell when missing (createChipEntity); then, with a cell,
    // the cell's covers that ride on chips are loaded, and the chip's own covers are loaded
    // for its current cell and put on the object. Also for the belt handler.
    ChipObject* appearChip(EngineCell* cell, Chip& chip);
    // Maps an existing object to the chip (a flying object handed on to the chip it becomes);
    // refused with AdoptMapped, nothing changed, when the chip has an object already.
    void adoptChipObject(ChipObject& chipObject, const Chip& chip);
    static constexpr const char* AdoptMapped = "cannot adopt chip object: a mapping already exists";

    // Called by the camera for every position that enters or leaves the loaded frame, whether
    // or not the engine has a cell there. Loading shows the engine's cell there (any cell,
    // active or not) with everything in it and counts its four borders, whose plates show on
    // their first count; then its four neighbours are queued. A position whose cell is shown
    // already makes nothing in the cell but counts its borders again. A load that raises (a
    // piece no factory knows) takes back what it made and counted. Unloading releases the
    // borders' last counts, the cell's objects (they go at the next object pass, without an
    // effect) and queues the 3x3 block.
    void loadCell(int32_t row, int32_t column);
    void unloadCell(int32_t row, int32_t column);

    // Tile invalidation: a cell queued for its look; the 3x3 block around the cell; the plates
    // around the border at once, then the cells at its two ends queued.
    void updateCellTile(int32_t row, int32_t column);
    void updateCell(const EngineCell& cell);
    void updateBorder(const EngineBorder& border);
    void updateBorderTile(int32_t row, int32_t column, const Side& side);
    void updateFossilArea(const Fossil* fossil);
    // Every queued cell, in request order, recomputes its look once; the queue is emptied (the
    // frame step calls it).
    void validateCells();
    const InvalidationQueue& invalidatedCells() const { return *invalidated_; }

    // A chip the engine generated on the edge: the edge's valve, if any, plays it.
    void chipGenerated(const Chip& chip, const CellEdge& edge);
    // The anchors and valves of the shown cells.
    const CellMappings& cellMappings() const { return *cellMappings_; }
    // The pieces' objects, also the objects an effect handler shows for an engine trigger
    // (missile, line arrow, singularity), entered and removed by that handler, keyed by the
    // trigger's identity.
    ObjectMapping& mapping() { return mapping_; }
    const ObjectMapping& mapping() const { return mapping_; }
    // The lookup of shown cells that the chip objects made for the field use.
    FieldCellLookup& cellLookup() { return *cellLookup_; }
    // The factories of the pieces' objects.
    FieldObjectFactory& factory() { return *factory_; }
    // The camera's calls and the loaded frames it tells after every change, recorded once
    // turned on (setRecording).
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
    std::unique_ptr<FieldObjectFactory> factory_;
};

}  // namespace match3
