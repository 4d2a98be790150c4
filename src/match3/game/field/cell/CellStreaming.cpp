// The streaming of engine cells into field objects, the mapping of engine pieces to their
// objects and the tile invalidation queue.

#include "match3/game/field/cell/CellStreaming.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/cell/CellMappings.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/cell/FieldObjectFactory.h"
#include "match3/game/field/cell/GeneratorObject.h"
#include "match3/game/field/cell/InvalidationQueue.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

namespace {

// The walk order for portals and borders, the same on load and on unload.
constexpr std::array<const Side*, 4> CellSides{&Side::Left, &Side::Top, &Side::Right,
                                               &Side::Bottom};
// Any other link type takes the belt templates.
constexpr std::string_view NormalPortal = "normal";

// The gentle way out: the object stays on the field until the field acts on the permission. A
// failed load calls removeObject instead.
void Release(FieldObject& object) {
    object.onEngineDropsRef();
    object.allowRemove();
}

}  // namespace

// The factory is built from the field's ground and plates, so the field must have both ready
// before it constructs its streaming.
CellStreaming::CellStreaming(GameField& field)
    : f_(field),
      cellLoads_(std::make_unique<CellLoadRecord>()),
      cellMappings_(std::make_unique<CellMappings>(field)),
      invalidated_(std::make_unique<InvalidationQueue>()),
      cellLookup_(std::make_unique<FieldCellLookup>(*this)),
      factory_(std::make_unique<FieldObjectFactory>(field.ground(), field.plates)) {}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// includes above supply.
CellStreaming::~CellStreaming() = default;

// CellMappings::reset releases nothing, so this suits a field whose objects are already gone. The
// loads recorded in cellLoads_ are not touched.
void CellStreaming::forgetMappings() {
    cellMappings_->reset();
    mapping_.reset();
    invalidated_->clear();
    f_.plates.reset();
}

// Just queues the position; the objects hear of it in validateCells. A position without a cell may
// be queued too, as validation skips it.
void CellStreaming::updateCellTile(int32_t row, int32_t column) {
    invalidated_->push(row, column);
}

// A valve exists only while the cell that made it is loaded, so a chip generated out of view
// passes without effect.
void CellStreaming::chipGenerated(const Chip& chip, const CellEdge& edge) {
    if (GeneratorObject* valve = cellMappings_->valveOn(edge))
        valve->on_generates(chip.velocityBegin);
}

// How to take back each step of a cell's load, newest last.
struct CellStreaming::LoadJournal {
    std::vector<std::function<void()>> undo;

    void rollBack() {
        while (!undo.empty()) {
            // Taken off the list before it runs, so a step that throws is not left behind to run
            // twice.
            std::function<void()> step = std::move(undo.back());
            undo.pop_back();
            step();
        }
    }
};

// Lookups.

CellObject* CellStreaming::getCellMapping(const EngineCell& cell) const {
    // Looked up by position, not by the cell's address, so any cell object with the same row and
    // column finds the same anchor.
    return cellMappings_->anchorAt(cell.row, cell.column);
}

ChipObject* CellStreaming::getObjectMapping(const Chip& chip) const {
    // The cast is unchecked. It holds because each place here that enters a chip passes a
    // ChipObject; a new caller of enter must keep to that.
    return static_cast<ChipObject*>(mapping_.find(&chip));
}

FieldObject* CellStreaming::getObjectMapping(const Subchip& subchip) const {
    return mapping_.find(&subchip);
}

CellLayerObject* CellStreaming::getObjectMapping(const Cover& cover) const {
    return static_cast<CellLayerObject*>(mapping_.find(&cover));
}

CellLayerObject* CellStreaming::getObjectMapping(const Tile& tile) const {
    return static_cast<CellLayerObject*>(mapping_.find(&tile));
}

PlateObject* CellStreaming::getObjectMapping(const Plate& plate) const {
    // Plates are kept in the field's own plate map, so mapping_ knows nothing of them.
    return f_.plates.objectOf(plate);
}

FieldObject* CellStreaming::getObjectMapping(const Fossil& fossil) const {
    return mapping_.find(&fossil);
}

GeneratorObject* CellStreaming::getObjectMapping(const CellEdge& edge) const {
    return cellMappings_->valveOn(edge);
}

const ObjectMapping::PortalSprites* CellStreaming::getObjectMapping(const PortalNode& node) const {
    return mapping_.portal(node);
}

void CellStreaming::setObjectMapping(const Chip& chip, ChipObject& object) {
    mapping_.enter(&chip, object);
}

void CellStreaming::setObjectMapping(const Cover& cover, CellLayerObject& object) {
    // The adopting object takes over the requests the cover's cells hold.
    if (CellLayerObject* before = getObjectMapping(cover); before && before != &object) {
        // With two requests outstanding and none carried over, the first removeCoverLoadRequest
        // would count the new object down to -1 and remove it while another cell still shows the
        // cover. The same object entered again is left out above, because the next line would wipe
        // its count.
        object.loadRequestCount = before->loadRequestCount;
        before->loadRequestCount = 0;
    }
    mapping_.enter(&cover, object);
}

// Visible means that the position has an anchor. An engine cell that exists but is not loaded
// gives null, and so does a loaded one as soon as CellMappings::unload has run for it.
EngineCell* CellStreaming::getVisibleCell(int32_t row, int32_t column) const {
    if (!f_.engine)
        return nullptr;
    EngineCell* cell = f_.engine->field().getAnyCell(row, column);
    return cell && cellMappings_->anchorAt(row, column) ? cell : nullptr;
}

// Entity operations.

ChipObject* CellStreaming::createChipEntity(EngineCell* cell, Chip* chip) {
    if (!chip)
        return nullptr;
    // An object that is already there is returned as it stands: it is neither moved to the given
    // cell nor updated.
    if (ChipObject* existing = getObjectMapping(*chip))
        return existing;
    ChipObject* object = ChipFactory::createChipFromEngineChip(&f_, *chip, cellLookup_.get());
    f_.addObject(*object);
    if (cell) {
        object->placeAtCellPosition(cell->row, cell->column);
        // The tile follows the chip's own current cell, which may be missing or differ from the
        // cell that sets the position. Without one, no tile is updated here.
        if (const EngineCell* current = chip->currentCell)
            object->updateTile(current->row, current->column);
    }
    mapping_.enter(chip, *object);
    return object;
}

FieldObject* CellStreaming::createSubchipEntity(EngineCell& cell, Subchip* subchip) {
    if (!subchip)
        return nullptr;
    // As for chips, a second call returns the first object, so callers that must know who made it
    // have to ask the mapping beforehand.
    if (FieldObject* existing = mapping_.find(subchip))
        return existing;
    FieldObject* object = factory_->createSubchipFromEngineSubchip(cell, *subchip);
    f_.addObject(*object);
    object->placeAtCellPosition(cell.row, cell.column);
    mapping_.enter(subchip, *object);
    return object;
}

CellLayerObject* CellStreaming::createCoverEntity(EngineCell& cell, Cover* cover) {
    // A padlock cover gets no layer object, so the null here also means that no load request is
    // counted for it.
    if (!cover || dynamic_cast<const CoverPadlock*>(cover))
        return nullptr;
    if (CellLayerObject* existing = getObjectMapping(*cover))
        return existing;
    CellLayerObject* object = factory_->createCoverFromEngineCover(cell, *cover);
    f_.addObject(*object);
    mapping_.enter(cover, *object);
    object->placeAtCellPosition(cell.row, cell.column);
    // Reaches the chip only if its object is mapped by now, which is why a cell's load makes the
    // chip before the covers. A cover that existed already returned above and is not applied
    // again.
    if (cell.currentChip)
        if (ChipObject* chip = getObjectMapping(*cell.currentChip))
            chip->applyCover(*object);
    return object;
}

CellLayerObject* CellStreaming::createTileEntity(EngineCell& cell, Tile* tile) {
    if (!tile)
        return nullptr;
    if (CellLayerObject* existing = getObjectMapping(*tile))
        return existing;
    CellLayerObject* object = factory_->createTileFromEngineTile(cell, *tile);
    f_.addObject(*object);
    object->placeAtCellPosition(cell.row, cell.column);
    mapping_.enter(tile, *object);
    return object;
}

PlateObject* CellStreaming::createPlateEntity(EngineBorder& border, Plate* plate) {
    if (!plate)
        return nullptr;
    if (PlateObject* existing = f_.plates.objectOf(*plate))
        return existing;
    FieldObject* made = factory_->createPlateFromEnginePlate(border, *plate);
    // The factory promises no more than a FieldObject, but the plate map and updateBorderTile need
    // a PlateObject.
    auto* object = dynamic_cast<PlateObject*>(made);
    if (!object) {
        // The name is copied out before dispose, after which the object must not be used. It was
        // not added to the field yet, so disposing of it is enough.
        const std::string kind = made->className();
        made->dispose();
        throw kestrel::KestrelError("not_a_plate_object",
                                    "the plate factory made a " + kind + ", not a plate object");
    }
    f_.addObject(*object);
    object->placeAtBorderPosition(border.row(), border.column(), border.vertical());
    f_.plates.map(*plate, *object);
    return object;
}

FieldObject* CellStreaming::createFossilEntity(Fossil* fossil) {
    if (!fossil)
        return nullptr;
    if (FieldObject* existing = mapping_.find(fossil))
        return existing;
    FieldObject* object = factory_->createFossilFromEngineFossil(*fossil);
    f_.addObject(*object);
    // Placed by the fossil's own row and column, not by those of the cell being loaded, since
    // several cells can share one fossil and any of them may come first.
    object->placeAtCellPosition(fossil->row, fossil->column);
    mapping_.enter(fossil, *object);
    return object;
}

// Unmaps the piece and drops the engine's reference but leaves the object on the field. The caller
// picks the ending: allowRemove after a normal unload, removeObject when a load is rolled back.
// Null means that nothing was mapped.
FieldObject* CellStreaming::removeEntity(const void* piece) {
    FieldObject* object = mapping_.remove(piece);
    if (object)
        object->onEngineDropsRef();
    return object;
}

ChipObject* CellStreaming::removeChipEntity(const Chip& chip) {
    return static_cast<ChipObject*>(removeEntity(&chip));
}

FieldObject* CellStreaming::removeSubchipEntity(const Subchip& subchip) {
    return removeEntity(&subchip);
}

CellLayerObject* CellStreaming::removeCoverEntity(const Cover& cover) {
    return static_cast<CellLayerObject*>(removeEntity(&cover));
}

CellLayerObject* CellStreaming::removeTileEntity(const Tile& tile) {
    return static_cast<CellLayerObject*>(removeEntity(&tile));
}

PlateObject* CellStreaming::removePlateEntity(const Plate& plate) {
    // The same contract as removeEntity, with the plate map in place of mapping_.
    PlateObject* object = f_.plates.unmap(plate);
    if (object)
        object->onEngineDropsRef();
    return object;
}

FieldObject* CellStreaming::removeFossilEntity(const Fossil& fossil) {
    return removeEntity(&fossil);
}

// One request stands for one loaded cell that shows the cover. A cover met by two loaded cells is
// made by the first and ends with a count of 2.
CellLayerObject* CellStreaming::addCoverLoadRequest(EngineCell& cell, Cover& cover) {
    CellLayerObject* object = createCoverEntity(cell, &cover);
    if (object)
        ++object->loadRequestCount;
    return object;
}

void CellStreaming::removeCoverLoadRequest(const Cover& cover) {
    CellLayerObject* shown = getObjectMapping(cover);
    // From 2 the count falls to 1 and the object stays; from 1 it falls to 0 and the object is
    // unmapped and allowed to go. A cover without an object, such as a padlock, returns at once.
    if (!shown || --shown->loadRequestCount > 0)
        return;
    if (CellLayerObject* object = removeCoverEntity(cover))
        object->allowRemove();
}

// Adds a request only when it has to make the object, unlike addCoverLoadRequest, which counts on
// each call that yields one. A cell's load must use the other, or its unload would take away a
// request it never added.
CellLayerObject* CellStreaming::loadCoverWithLoadRequest(EngineCell& cell, Cover& cover) {
    if (CellLayerObject* existing = getObjectMapping(cover))
        return existing;
    return addCoverLoadRequest(cell, cover);
}

int32_t CellStreaming::coverLoadRequests(const Cover& cover) const {
    const CellLayerObject* object = getObjectMapping(cover);
    return object ? object->loadRequestCount : 0;
}

FieldObject* CellStreaming::loadFossil(Fossil& fossil) {
    createFossilEntity(&fossil);
    // The fossil is mapped after createFossilEntity whether it was found or made, hence the
    // unchecked dereference. The count sits in the mapping entry, not on the object as it does for
    // covers.
    ObjectMapping::Entry& entry = *mapping_.entry(&fossil);
    ++entry.count;
    return entry.object;
}

void CellStreaming::unloadFossil(const Fossil& fossil) {
    ObjectMapping::Entry* entry = mapping_.entry(&fossil);
    // Each loaded cell of the fossil takes back one count, and the one that reaches 0 removes the
    // object.
    if (!entry || --entry->count > 0)
        return;
    if (FieldObject* object = removeFossilEntity(fossil))
        object->allowRemove();
}

// For a fossil that turns up while its cells are already loaded: every visible cell inside the
// inclusive bounds adds one count, matching the one that cell's unload takes back. An area of 2 by
// 2 with three visible cells gives a count of 3. A second call would add them again. Null means
// that no cell was visible.
FieldObject* CellStreaming::projectFossil(Fossil& fossil) {
    FieldObject* object = nullptr;
    const FieldFrame& area = fossil.bounds();
    for (int32_t r = area.minRow; r <= area.maxRow; ++r)
        for (int32_t c = area.minColumn; c <= area.maxColumn; ++c)
            if (getVisibleCell(r, c))
                object = loadFossil(fossil);
    return object;
}

int32_t CellStreaming::fossilLoadedCells(const Fossil& fossil) const {
    // The cast serves a plain read; the entry is not changed.
    auto* entry = const_cast<ObjectMapping&>(mapping_).entry(&fossil);
    return entry ? entry->count : 0;
}

// Portals.

void CellStreaming::createPortalNode(PortalNode& node) {
    if (mapping_.portal(node))
        return;
    // "normal" once any link is; else the type of the last link walked, outgoing first.
    std::string_view kind;
    // Links typed x, normal, y end as normal, because the test stops any later overwrite; x, y end
    // as y. The second loop carries on from the first one's result.
    for (PortalNodeLink* link = node.sourceLink; link; link = link->nextSourceLink)
        if (kind != NormalPortal)
            kind = link->type;
    for (PortalNodeLink* link = node.targetLink; link; link = link->nextTargetLink)
        if (kind != NormalPortal)
            kind = link->type;
    const bool normal = kind == NormalPortal;
    ObjectMapping::PortalSprites sprites;
    try {
        showPortalSprites(node, normal, sprites);
    } catch (...) {
        // Not mapped yet: the sprites made so far go at once.
        for (SpriteFieldObject* sprite : sprites) {
            sprite->onEngineDropsRef();
            f_.removeObject(*sprite);
        }
        throw;
    }
    // Mapped once all sprites are made. A node whose templates are missing is mapped with an empty
    // list, so it is not tried again while it stays mapped.
    mapping_.enterPortal(node, std::move(sprites));
}

void CellStreaming::showPortalSprites(const PortalNode& node, bool normal,
                                      ObjectMapping::PortalSprites& sprites) {
    // A node with both kinds of link is drawn as a source. Without any link it gets no sprites.
    if (node.sourceLink) {
        createPortal(normal ? f_.resources.sourcePortalBottom : f_.resources.beltPortalBottom,
                     SortLayer::PortalBottom, node, sprites);
        createPortal(normal ? f_.resources.sourcePortalTop : f_.resources.beltPortalTop,
                     SortLayer::PortalTop, node, sprites);
    } else if (node.targetLink) {
        createPortal(normal ? f_.resources.targetPortalBottom : f_.resources.beltPortalBottom,
                     SortLayer::PortalBottom, node, sprites);
        createPortal(normal ? f_.resources.targetPortalTop : f_.resources.beltPortalTop,
                     SortLayer::PortalTop, node, sprites);
    }
}

void CellStreaming::createPortal(const kestrel::DisplayTemplatePtr& symbol, int32_t layer,
                                 const PortalNode& node, ObjectMapping::PortalSprites& sprites) {
    // A missing template or instance leaves out this one layer; the other layer of the portal is
    // still made.
    if (!symbol)
        return;
    kestrel::DisplayObjectRef instance = symbol->createInstance();
    if (!instance)
        return;
    SpriteFieldObject* sprite = SpriteFieldObject::Make(instance.get(), layer);
    f_.addObject(*sprite);
    // Listed at once, so that a failure further on takes it back with the node.
    sprites.push_back(sprite);
    sprite->placeAtCellPosition(node.row, node.column);
    const Side& side = *node.side;
    // Turns the side's offset into degrees: row 0, column 1 gives 0; row 1, column 0 gives 90; row
    // 0, column -1 gives 180; row -1, column 0 gives -90.
    sprite->containerTransform()->angle.setBase(std::atan2(side.offsetRow, side.offsetColumn) *
                                                180 / std::numbers::pi);
}

void CellStreaming::destroyPortalNode(const PortalNode& node) {
    ObjectMapping::PortalSprites sprites;
    // A node that is not mapped is ignored, so asking for every side of a cell during its unload
    // does no harm.
    if (!mapping_.removePortal(node, sprites))
        return;
    for (SpriteFieldObject* sprite : sprites)
        Release(*sprite);
}

// Loading and unloading.

void CellStreaming::loadCell(int32_t row, int32_t column) {
    // Collects the way back for the cell's objects and its borders together, so a border that
    // fails also undoes the finished cell. The error is passed on after the roll back.
    LoadJournal journal;
    // The liquid before the cell's objects; it holds no objects, so nothing to take back.
    f_.handlers().liquids().cellLoaded(row, column);
    try {
        // Without an engine, or where the field has no cell, the borders are still loaded. A cell
        // that has its anchor is skipped, or its cover requests and fossil count would rise a
        // second time.
        if (f_.engine)
            if (EngineCell* cell = f_.engine->field().getAnyCell(row, column))
                if (!getCellMapping(*cell))
                    createCellFromEngineCell(*cell, journal);
        for (const Side* side : CellSides)
            loadBorder(row, column, *side, journal);
    } catch (...) {
        journal.rollBack();
        throw;
    }
    // From here on the load has succeeded; a failed one is not recorded and the padlocks and decor
    // do not hear of it.
    cellLoads_->load(row, column);
    f_.padlocks.onCellLoaded(row, column);
    f_.decorSet.onCellLoaded(row, column);
    // Queues the four direct neighbours, not the diagonals. Unloading a shown cell goes wider,
    // through the 3 by 3 block of updateCell.
    updateCellTile(row - 1, column);
    updateCellTile(row + 1, column);
    updateCellTile(row, column - 1);
    updateCellTile(row, column + 1);
}

// Every object made or counted here is followed at once by its entry in the journal, so rolling
// back undoes just the steps that finished, newest first.
void CellStreaming::createCellFromEngineCell(EngineCell& cell, LoadJournal& journal) {
    // Objects made here and taken back go at once: they were never shown.
    const auto discard = [this](FieldObject* object) {
        if (!object)
            return;
        object->onEngineDropsRef();
        f_.removeObject(*object);
    };
    // The journal runs after this function has returned when a border fails, so the stored step
    // copies the piece and discard instead of referring to these locals.
    const auto made = [&](const void* piece) {
        journal.undo.push_back([this, piece, discard] { discard(removeEntity(piece)); });
    };
    // A count on an object that was there before is taken back; a new object goes.
    const auto counted = [&](const void* piece, bool existed, int32_t& count) {
        // A cover that a neighbour had loaded goes from 1 to 2 and back to 1, while one made here
        // is removed whole. The step keeps a reference to the counter, which must therefore stay
        // at its address until the load has ended.
        if (existed)
            journal.undo.push_back([&count] { --count; });
        else
            made(piece);
    };

    // The anchor with the arrow and the valves (out of the cell's order: CellMappings makes
    // them together).
    cellMappings_->load(cell);
    // The position is copied, as the step may run after this call.
    journal.undo.push_back(
        [this, row = cell.row, column = cell.column] { cellMappings_->discard(row, column); });

    for (const Side* side : CellSides)
        loadPortal(cell.row, cell.column, *side, journal);

    // The mapping is asked first because createChipEntity would hand back an existing object, and
    // the roll back would then remove something this load did not make.
    if (Chip* chip = cell.currentChip; chip && !mapping_.find(chip)) {
        createChipEntity(&cell, chip);
        made(chip);
    }
    if (Subchip* subchip = cell.subchip; subchip && !mapping_.find(subchip)) {
        createSubchipEntity(cell, subchip);
        made(subchip);
    }
    for (Tile* tile = cell.tiles.top; tile; tile = tile->next) {
        if (mapping_.find(tile))
            continue;
        createTileEntity(cell, tile);
        made(tile);
    }
    for (Cover* cover = cell.covers.top; cover; cover = cover->next) {
        // Has to be asked before the request is added, since that maps the cover and the answer
        // would be true every time.
        const bool existed = mapping_.find(cover) != nullptr;
        if (CellLayerObject* object = addCoverLoadRequest(cell, *cover))
            counted(cover, existed, object->loadRequestCount);
    }
    if (Fossil* fossil = cell.fossilLink) {
        // Asked before loadFossil for the same reason as with the covers.
        const bool existed = mapping_.find(fossil) != nullptr;
        loadFossil(*fossil);
        counted(fossil, existed, mapping_.entry(fossil)->count);
    }
}

void CellStreaming::loadPortal(int32_t row, int32_t column, const Side& side,
                               LoadJournal& journal) {
    // Needs the engine, which loadCell has checked before it gets here.
    PortalNode* node = f_.engine->field().portals().findPortal(row, column, side);
    if (!node || mapping_.portal(*node))
        return;
    createPortalNode(*node);
    // Like destroyPortalNode, except that the sprites leave the field at once.
    journal.undo.push_back([this, node] {
        ObjectMapping::PortalSprites sprites;
        if (!mapping_.removePortal(*node, sprites))
            return;
        for (SpriteFieldObject* sprite : sprites) {
            sprite->onEngineDropsRef();
            f_.removeObject(*sprite);
        }
    });
}

void CellStreaming::loadBorder(int32_t row, int32_t column, const Side& side,
                               LoadJournal& journal) {
    const bool first = f_.plates.borders.load(row, column, side);
    // Recorded before the plate is made, so the border's load is taken back even if that fails,
    // and also when the border had been loaded before. The side is held by reference, which works
    // because CellSides points at the static Side objects.
    journal.undo.push_back(
        [this, row, column, &side] { f_.plates.borders.unload(row, column, side); });
    if (!first || !f_.engine)
        return;
    EngineBorder* border = f_.engine->field().getAnyBorder(row, column, side);
    // A plate that already has an object is left alone and gets no journal entry, so a roll back
    // keeps it.
    if (!border || !border->plate() || f_.plates.objectOf(*border->plate()))
        return;
    Plate* plate = border->plate();
    createPlateEntity(*border, plate);
    // Runs before the step that unloads the border, as the journal goes backwards.
    journal.undo.push_back([this, plate] {
        if (PlateObject* object = removePlateEntity(*plate))
            f_.removeObject(*object);
    });
}

void CellStreaming::unloadCell(int32_t row, int32_t column) {
    // The borders and the load records are undone even without an engine or a cell, mirroring what
    // loadCell does for such a position.
    for (const Side* side : CellSides)
        unloadBorder(row, column, *side);
    f_.handlers().liquids().cellUnloaded(row, column);
    cellLoads_->unload(row, column);
    f_.padlocks.onCellUnloaded(row, column);
    f_.decorSet.onCellUnloaded(row, column);
    if (!f_.engine)
        return;
    // A position that was not shown holds no load requests nor counts.
    if (EngineCell* cell = getVisibleCell(row, column))
        unloadCellContents(*cell);
}

void CellStreaming::unloadBorder(int32_t row, int32_t column, const Side& side) {
    // The order of the two tests matters: the border's load is taken back even when there is no
    // engine. The plate is touched only if unload returned true.
    if (!f_.plates.borders.unload(row, column, side) || !f_.engine)
        return;
    EngineBorder* border = f_.engine->field().getAnyBorder(row, column, side);
    if (!border || !border->plate())
        return;
    if (PlateObject* object = removePlateEntity(*border->plate()))
        object->allowRemove();
}

// The anchor goes first, so from then on getVisibleCell gives null for this position; the rest
// works from the cell reference itself.
void CellStreaming::unloadCellContents(EngineCell& cell) {
    // The anchor, its arrow and the cell's valves.
    cellMappings_->unload(cell.row, cell.column);
    for (Cover* cover = cell.covers.top; cover; cover = cover->next)
        removeCoverLoadRequest(*cover);
    // Tiles, chip and subchip carry no count, so their objects go with this cell, unlike covers
    // and the fossil, which stay while another cell holds them.
    for (Tile* tile = cell.tiles.top; tile; tile = tile->next)
        if (CellLayerObject* object = removeTileEntity(*tile))
            object->allowRemove();
    if (cell.currentChip)
        if (ChipObject* object = removeChipEntity(*cell.currentChip))
            object->allowRemove();
    if (cell.subchip)
        if (FieldObject* object = removeSubchipEntity(*cell.subchip))
            object->allowRemove();
    for (const Side* side : CellSides)
        if (PortalNode* node =
                f_.engine->field().portals().findPortal(cell.row, cell.column, *side))
            destroyPortalNode(*node);
    // Gives back the single count this cell added in loadFossil; the object goes with the last
    // one.
    if (cell.fossilLink)
        unloadFossil(*cell.fossilLink);
    updateCell(cell);
}

// Tile invalidation.

void CellStreaming::updateCell(const EngineCell& cell) {
    // Covers the cell and its eight neighbours: cell (4, 7) queues rows 3 to 5 and columns 6 to 8.
    for (int32_t r = cell.row - 1; r <= cell.row + 1; ++r)
        for (int32_t c = cell.column - 1; c <= cell.column + 1; ++c)
            updateCellTile(r, c);
}

// Refreshes the plate on the border and on the six borders that touch its two ends, at once, and
// queues two cells. A vertical border is the right side of (r, c), so it continues in the rows
// above and below and meets the tops and bottoms of columns c and c + 1. A horizontal one is the
// bottom of (r, c), with rows and columns swapped.
void CellStreaming::updateBorder(const EngineBorder& border) {
    const int32_t r = border.row();
    const int32_t c = border.column();
    if (border.vertical()) {
        updateBorderTile(r, c, Side::Right);
        updateBorderTile(r + 1, c, Side::Right);
        updateBorderTile(r - 1, c, Side::Right);
        updateBorderTile(r, c, Side::Bottom);
        updateBorderTile(r, c, Side::Top);
        updateBorderTile(r, c + 1, Side::Bottom);
        updateBorderTile(r, c + 1, Side::Top);
        updateCellTile(r, c + 1);
        updateCellTile(r + 1, c + 1);
    } else {
        updateBorderTile(r, c, Side::Bottom);
        updateBorderTile(r, c - 1, Side::Bottom);
        updateBorderTile(r, c + 1, Side::Bottom);
        updateBorderTile(r, c, Side::Left);
        updateBorderTile(r, c, Side::Right);
        updateBorderTile(r + 1, c, Side::Left);
        updateBorderTile(r + 1, c, Side::Right);
        updateCellTile(r + 1, c);
        updateCellTile(r + 1, c + 1);
    }
}

// Acts immediately instead of queueing. A missing engine, border, plate or plate object simply
// ends it, so updateBorder can name neighbours past the edge of the field.
void CellStreaming::updateBorderTile(int32_t row, int32_t column, const Side& side) {
    if (!f_.engine)
        return;
    EngineBorder* border = f_.engine->field().getAnyBorder(row, column, side);
    if (!border || !border->plate())
        return;
    // The object is told the border's own row, column and side, not the arguments it was looked up
    // by.
    if (PlateObject* object = f_.plates.objectOf(*border->plate()))
        object->updateTile(border->row(), border->column(), border->side());
}

void CellStreaming::updateFossilArea(const Fossil* fossil) {
    if (!fossil)
        return;
    const FieldFrame& area = fossil->bounds();
    // Each cell of the inclusive bounds queues its own 3 by 3 block, so the blocks overlap: a 2 by
    // 2 fossil pushes 36 times for 16 different positions.
    for (int32_t r = area.minRow; r <= area.maxRow; ++r)
        for (int32_t c = area.minColumn; c <= area.maxColumn; ++c)
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc)
                    updateCellTile(r + dr, c + dc);
}

void CellStreaming::validateCells() {
    if (invalidated_->empty())
        return;
    // A local list, so that a validation that validates again walks its own; the storage is
    // kept for the next frame.
    std::vector<int32_t> keys = std::move(validating_);
    // A position queued while the walk below is running goes into invalidated_, not into this
    // list, so the loop cannot grow under itself.
    invalidated_->take(keys);
    kestrel::IPair place;
    for (int32_t key : keys) {
        // The queue holds each position as one spiral number; decoded, x is the row and y the
        // column.
        kestrel::MathExt::SpiralToNormal(key, place);
        validateCellTile(place.x, place.y);
    }
    // Clearing keeps the capacity, which then moves back into the member for the next call.
    keys.clear();
    validating_ = std::move(keys);
}

void CellStreaming::validateCellTile(int32_t row, int32_t column) {
    if (!f_.engine)
        return;
    // The cell is read now, not when it was queued, so pieces that came or went in between are
    // handled as they stand. Pieces without an object are passed over.
    EngineCell* cell = f_.engine->field().getAnyCell(row, column);
    if (!cell)
        return;
    if (cell->currentChip)
        if (ChipObject* chip = getObjectMapping(*cell->currentChip))
            chip->updateTile(row, column);
    // The cast turns both a null and an object of another class into a skip, so unmapped tiles and
    // padlock covers need no test of their own.
    const auto update = [row, column](FieldObject* object) {
        if (auto* layer = dynamic_cast<CellLayerObject*>(object))
            layer->updateTile(row, column);
    };
    for (Tile* tile = cell->tiles.top; tile; tile = tile->next)
        update(mapping_.find(tile));
    for (Cover* cover = cell->covers.top; cover; cover = cover->next)
        update(mapping_.find(cover));
}

ChipObject* CellStreaming::appearChip(EngineCell* cell, Chip& chip) {
    // The chip's object comes first, so that a cover made below can find it through
    // createCoverEntity.
    ChipObject* object = createChipEntity(cell, &chip);
    // Looked up or made: a cover shown already keeps the one request its cell's load counted.
    if (cell)
        for (Cover* cover = cell->covers.top; cover; cover = cover->next)
            if (cover->isAttachable())
                loadCoverWithLoadRequest(*cell, *cover);
    // The chip's own covers belong to its current cell, which need not be the cell passed in. They
    // are applied here explicitly because createCoverEntity does so only for a cover it has just
    // made, and only to the chip the cell holds.
    if (EngineCell* current = chip.currentCell)
        for (Cover* cover = chip.own_covers; cover; cover = cover->next)
            if (CellLayerObject* shown = loadCoverWithLoadRequest(*current, *cover))
                object->applyCover(*shown);
    return object;
}

void CellStreaming::adoptChipObject(ChipObject& chipObject, const Chip& chip) {
    // Refused rather than replaced, so a chip does not change its object unnoticed here. The chip
    // overload of setObjectMapping has no such check.
    if (getObjectMapping(chip))
        throw kestrel::Error(AdoptMapped);
    mapping_.enter(&chip, chipObject);
}

// createChipEntity passes this lookup to ChipFactory, which can so reach the object of a cover
// without knowing the streaming class.
FieldObject* FieldCellLookup::coverObject(const Cover& cover) const {
    return streaming_.getObjectMapping(cover);
}

}  // namespace match3
