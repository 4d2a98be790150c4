/*
 * Shows all the tiles stacked in a cell as children of one pooled object on the Tile layer. Make
 * walks the set from its top tile down and has makeView build each view: a road object, a turned
 * belt symbol or a plain symbol found by name. The object keeps a reference to each view, and
 * deinitialize destroys them before it leaves the layer.
 */
#include "match3/editor/canvas/objects/CanvasTile.h"

#include <numbers>

#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/TileRoadObject.h"
#include "match3/editor/context/EditorConstants.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGolden.h"
#include "match3/level/tile/TileIce.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileTemplateSet.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

CanvasObject::Pool<CanvasTile>& CanvasTile::Cache() {
    static Pool<CanvasTile>* pool = new Pool<CanvasTile>();
    return *pool;
}

size_t CanvasTile::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasTile::layer() const {
    return CanvasLayer::Tile;
}

std::string CanvasTile::SymbolName(const TileType& type) {
    const std::string& id = type.id();
    // Tested by class before the grass id, so a golden tile gets its level's picture whatever its
    // id. Level 0 gives "GameField.Grass_1_1"; the level is widened first so that adding 1 cannot
    // overflow 32 bits.
    if (const auto* golden = dynamic_cast<const TileGolden*>(&type))
        return "GameField.Grass_" + std::to_string(int64_t{golden->level()} + 1) + "_1";
    if (id == TileType::ID_GRASS)
        return "GameField.PinkGrass";
    if (const auto* ice = dynamic_cast<const TileIce*>(&type))
        return "Editor.TileIce_" + std::to_string(int64_t{ice->level()} + 1);
    if (id == TileType::ID_JAM)
        return "Editor.TileJam";
    if (id == TileType::ID_GUM)
        return "GameField.TileGum_1_1";
    return "";
}

CanvasTile::Belt CanvasTile::BeltOf(int32_t fromSide, int32_t toSide) {
    static constexpr double Quarter = std::numbers::pi / 2;
    // Sides an even distance apart are opposite, so the belt is straight: from 0 to 2 it is turned
    // by two quarters. A negative odd difference leaves -1, which also counts as a corner.
    if ((fromSide - toSide) % 2 == 0)
        return {"Editor.TileBeltStraight", toSide * Quarter, false};
    // From 0 to 1 gives no rotation, mirrored; from 1 to 0 gives minus a quarter turn, not
    // mirrored. The remainder by 4 lets the step from 3 to 0 count as mirrored too.
    return {"Editor.TileBeltCorner", (toSide - 1) * Quarter, toSide == (fromSide + 1) % 4};
}

kestrel::DisplayObjectRef CanvasTile::makeView(const TileType& type) {
    // Roads and belts come first because SymbolName has no name for them. The road object takes
    // the canvas by reference, so the tile must already be initialised.
    if (const auto* road = dynamic_cast<const TileRoad*>(&type))
        return kestrel::DisplayObject::Make<TileRoadObject>(*road, *canvas);
    if (const auto* belt = dynamic_cast<const TileBelt*>(&type)) {
        const Belt look = BeltOf(belt->from_side(), belt->to_side());
        kestrel::DisplayObjectRef symbol = createSymbol(look.symbol);
        if (symbol) {
            symbol->transform().setScaleX(look.mirrored ? -1 : 1);
            symbol->transform().setRotation(look.rotation);
        }
        return symbol;
    }
    const std::string name = SymbolName(type);
    return name.empty() ? kestrel::DisplayObjectRef() : createSymbol(name);
}

kestrel::DisplayRef<CanvasTile> CanvasTile::Make(CanvasField& field, const TileTemplateSet& set) {
    kestrel::DisplayRef<CanvasTile> object = Cache().take();
    object->tiles = &set;
    object->initializeObject(field);
    object->transform().setUniformScale(EditorConstants::ChipsScale);
    for (const TileTemplate* tile = set.top; tile; tile = tile->next) {
        if (!tile->type)
            continue;
        kestrel::DisplayObjectRef view = object->makeView(*tile->type);
        if (!view)
            continue;
        // Prepending reverses the walk: tiles A (top), B, C become children C, B, A, which leaves
        // the top tile as the last child.
        object->prependChild(view.get());
        // Moved only after the view has joined the object, as the move empties the local
        // reference.
        object->views.push_back(std::move(view));
    }
    return object;
}

void CanvasTile::deinitialize() {
    for (kestrel::DisplayObjectRef& view : views)
        DestroyView(view);
    // Make only appends to this list, so entries left here would pile up in the next use.
    views.clear();
    CanvasObject::deinitialize();
}

void CanvasTile::dispose() {
    requireInitialized();
    deinitialize();
    tiles = nullptr;
    Cache().give(*this);
}

}  // namespace match3
