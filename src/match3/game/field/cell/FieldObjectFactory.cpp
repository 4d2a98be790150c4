// The tables of the pieces' objects and the factories over them.

#include <typeindex>
#include <unordered_map>

#include "error/Error.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/game/field/cell/FieldObjectFactory.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/MultipieceLoaderObject.h"
#include "match3/game/field/cover/RecieverObject.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/fossil/FossilObject.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "match3/game/field/tile/BeltObject.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/GumObject.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TileViewRoad.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"
#include "match3/game/field/tile/bush/BushObject.h"
#include "match3/game/field/tile/cage/CagePieceObject.h"
#include "match3/game/field/tile/chest/BankObject.h"
#include "match3/game/field/tile/chest/ChestObject.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneObject.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/dog/DogSausageObject.h"
#include "match3/game/field/tile/drill/DrillObject.h"
#include "match3/game/field/tile/duck/DucksPieceObject.h"
#include "match3/game/field/tile/icecream/IceCreamPieceObject.h"
#include "match3/game/field/tile/jewel/CoverJewelBoxObject.h"
#include "match3/game/field/tile/jewel/CoverJewelSmallBoxObject.h"
#include "match3/game/field/tile/magicbox/MagicBoxObject.h"
#include "match3/game/field/tile/magnet/MagnetObject.h"
#include "match3/game/field/tile/magnet/TrackObject.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

namespace {

using Catalogue = FieldResourceCatalogue;

// A plain cell-layer object around the view; the view is given back when the object cannot
// be made.
CellLayerObject* Plain(CellLayerView& view, int32_t flags) {
    // The callers build the view in the argument itself and keep no pointer to it, so this is the
    // last place that can dispose of it when Make raises.
    try {
        return CellLayerObject::Make(view, flags);
    } catch (...) {
        view.dispose();
        // Rethrown, not turned into a null result: null already means a cover without an object,
        // and a cell load relies on the exception to take back what it has made so far.
        throw;
    }
}

// A multi-cell cover's placeholder piece: it draws nothing, as the main piece draws the whole
// cover, and keeps the main piece loaded while it is shown.
CellLayerObject* Placeholder(Cover& piece) {
    // Takes the piece and no view, so there is nothing to dispose of if Make raises.
    return MultipieceLoaderObject::Make(piece);
}

// The object of a tiled piece around its view: the node of the view's renderer at the cell,
// then the object, which holds the node.
CellLayerObject* Tiled(TiledView& view, const EngineCell& cell) {
    // Taken from the view, so that the node comes from the renderer the view was made for. The
    // release in the catch has to go to this same renderer.
    TileRenderer& renderer = view.renderer();
    // Declared outside the try so that the catch can tell the two failures apart: still null when
    // acquireTile raised, set when TiledObject::Make raised afterwards.
    TileRendererNode* node = nullptr;
    try {
        // Inside the try because the view already exists: a failure to acquire the node must still
        // dispose of it.
        node = &renderer.acquireTile(cell.row, cell.column);
        return TiledObject::Make(view.tiledType(), view, *node);
    } catch (...) {
        // Release is asked with the row and column the node was acquired with. The node goes back
        // first and the view after it, the reverse of the order in which they were obtained.
        if (node != nullptr)
            renderer.releaseTile(cell.row, cell.column, node);
        view.dispose();
        throw;
    }
}

// Makes the view first and hands it to the overload above, which from then on disposes of it on
// failure. If TiledView::Make itself raises, no node has been acquired yet and nothing needs
// undoing.
CellLayerObject* Tiled(TileRenderer& renderer, int32_t tiledType, int32_t layer, int32_t level,
                       const EngineCell& cell) {
    return Tiled(*TiledView::Make(renderer, tiledType, layer, level), cell);
}

using CoverEntry = CellLayerObject* (*)(GroundTiles& ground, EngineCell& cell, Cover& cover);

// Maps the exact dynamic type of a cover to the function that makes its object. A class derived
// from a listed one is not found and needs an entry of its own. The table is built on the first
// call and shared by all factories, so its entries capture nothing and get the ground renderers,
// the cell and the cover as arguments. CoverBound covers are handled before the lookup and have no
// entry here.
const std::unordered_map<std::type_index, CoverEntry>& CoverTable() {
    static const std::unordered_map<std::type_index, CoverEntry> table{
        {typeid(CoverGarden),
         [](GroundTiles& ground, EngineCell& cell, Cover& cover) {
             // The static casts in this table rest on the key: an entry runs only for a cover
             // whose typeid equals it. An entry put under the wrong key would cast to a type the
             // cover does not have.
             const auto& garden = static_cast<CoverGarden&>(cover);
             // The level model knows four garden groups.
             if (garden.group < 0 ||
                 garden.group >= static_cast<int32_t>(ground.gardenTiles.size()))
                 throw kestrel::Error("unknown engine cover");
             // The group picks the renderer by index and the flower becomes the view's level. With
             // four renderers, groups 0 to 3 get here, while -1 or 4 has raised before any view
             // was made; a garden in group 2 with a flower uses gardenTiles[2] at level 1.
             return Tiled(ground.gardenTiles[static_cast<size_t>(garden.group)],
                          TiledObject::TYPE_GARDEN, SortLayer::CoverGarden, garden.flower ? 1 : 0,
                          cell);
         }},
        {typeid(CoverButterfly),
         [](GroundTiles& ground, EngineCell& cell, Cover& cover) -> CellLayerObject* {
             const auto& butterfly = static_cast<CoverButterfly&>(cover);
             // Red and violet butterflies differ here only in the renderer they are given;
             // whatever IsRed does not accept is drawn as violet.
             return ButterflyObject::Make(ButterflyObject::IsRed(butterfly)
                                              ? ground.butterflyRedTiles
                                              : ground.butterflyVioletTiles,
                                          butterfly, 0, cell);
         }},
        {typeid(CoverSnakePiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             // No test for the main piece, unlike the multi-cell covers below: every snake piece
             // gets a full object of its own.
             return SnakePieceObject::Make(static_cast<CoverSnakePiece&>(cover));
         }},
        {typeid(CoverDucksPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             // The pattern for covers that span several cells: only the main piece gets the object
             // that draws, and each other piece a placeholder, so every piece still has an object
             // in its own cell. A new multi-cell cover needs the same test, or each of its cells
             // would make a full drawing object.
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return DucksPieceObject::Make(static_cast<CoverDucksPiece&>(cover));
         }},
        {typeid(CoverBookshelfPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return BookshelfPieceObject::Make(static_cast<CoverBookshelfPiece&>(cover));
         }},
        {typeid(CoverCagePiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return CagePieceObject::Make(static_cast<CoverCagePiece&>(cover));
         }},
        {typeid(CoverBloopletPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return BloopletPieceObject::Make(static_cast<CoverBloopletPiece&>(cover));
         }},
        {typeid(CoverNestPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return NestPieceObject::Make(static_cast<CoverNestPiece&>(cover));
         }},
        {typeid(CoverCatsBusket),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return CatsBusketObject::Make(static_cast<CoverCatsBusket&>(cover));
         }},
        {typeid(CoverReciever),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return RecieverObject::Make(static_cast<CoverReciever&>(cover), 0);
         }},
        {typeid(CoverPadlock),
         [](GroundTiles&, EngineCell&, Cover&) -> CellLayerObject* { return nullptr; }},
        {typeid(CoverDog),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return DogObject::Make(static_cast<CoverDog&>(cover));
         }},
        {typeid(CoverSausage),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return DogSausageObject::Make(static_cast<CoverSausage&>(cover));
         }},
        {typeid(CoverChest),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return ChestObject::Make(static_cast<CoverChest&>(cover));
         }},
        {typeid(CoverBank),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return BankObject::Make(static_cast<CoverBank&>(cover));
         }},
        {typeid(CoverBoomberryPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return BoomberryPieceObject::Make(static_cast<CoverBoomberryPiece&>(cover));
         }},
        {typeid(CoverDrillCore),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             // No main piece test is needed, because the drill's two parts are separate classes:
             // the core comes here and its bits have the next entry.
             return DrillObject::Make(static_cast<CoverDrillCore&>(cover));
         }},
        // A bit keeps the drill core, the drill's main piece, loaded.
        {typeid(CoverDrillBit),
         [](GroundTiles&, EngineCell&, Cover& cover) { return Placeholder(cover); }},
        {typeid(CoverJewelBoxPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             // Reached by the main piece only. LARGE is the one type told apart; any other value
             // gets the small box object.
             auto& box = static_cast<CoverJewelBoxPiece&>(cover);
             if (box.type == CoverJewelBoxPiece::LARGE)
                 return CoverJewelBoxObject::Make(box);
             return CoverJewelSmallBoxObject::Make(box);
         }},
        {typeid(CoverMagnet),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return MagnetObject::Make(static_cast<CoverMagnet&>(cover));
         }},
        {typeid(CoverTrack),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return TrackObject::Make(static_cast<CoverTrack&>(cover));
         }},
        {typeid(CoverIceCreamPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return IceCreamPieceObject::Make(static_cast<CoverIceCreamPiece&>(cover));
         }},
        {typeid(CoverMagicBox),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return MagicBoxObject::Make(static_cast<CoverMagicBox&>(cover));
         }},
        {typeid(CoverColoredStone),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             return ColoredStoneObject::Make(static_cast<CoverColoredStone&>(cover));
         }},
        {typeid(CoverBushPiece),
         [](GroundTiles&, EngineCell&, Cover& cover) -> CellLayerObject* {
             if (!cover.isMainPiece())
                 return Placeholder(cover);
             return BushObject::Make(static_cast<CoverBushPiece&>(cover));
         }},
    };
    // A reference to the one static table, so an iterator from one call may be compared with end()
    // from another, as createCoverFromEngineCover does.
    return table;
}

using TileEntry = CellLayerObject* (*)(GroundTiles& ground, EngineCell& cell, Tile& tile);

// The counterpart of CoverTable for tiles, with the same rule: keyed by the exact dynamic type,
// built once, and each cast valid only because of its key.
const std::unordered_map<std::type_index, TileEntry>& TileTable() {
    static const std::unordered_map<std::type_index, TileEntry> table{
        {typeid(TileEngineGold),
         [](GroundTiles& ground, EngineCell& cell, Tile& tile) {
             // The gold level goes into the view when it is made. Grass and jam below have no
             // level to read and pass 0.
             return Tiled(ground.goldenTiles, TiledObject::TYPE_GOLDEN, SortLayer::TileGolden,
                          static_cast<TileEngineGold&>(tile).level, cell);
         }},
        {typeid(TileEngineGrass),
         [](GroundTiles& ground, EngineCell& cell, Tile&) {
             return Tiled(ground.grassTiles, TiledObject::TYPE_GRASS, SortLayer::TileGrass, 0,
                          cell);
         }},
        {typeid(TileEngineIce),
         [](GroundTiles& ground, EngineCell& cell, Tile& tile) -> CellLayerObject* {
             // Ice gets the renderer and the cell's place instead of a finished view and node, so
             // there is nothing here to give back on failure.
             return IceObject::Make(static_cast<TileEngineIce&>(tile), ground.iceTiles, cell.row,
                                    cell.column);
         }},
        {typeid(RoadTile),
         [](GroundTiles&, EngineCell&, Tile& tile) {
             // The road uses none of the ground renderers and needs no node: its view depends only
             // on whether the road is built. It goes through Plain so that the view is disposed of
             // if the object cannot be made.
             return Plain(*TileViewRoad::Make(static_cast<RoadTile&>(tile).built), 0);
         }},
        {typeid(TileEngineJam),
         [](GroundTiles& ground, EngineCell& cell, Tile&) {
             return Tiled(ground.jamTiles, TiledObject::TYPE_JAM, SortLayer::TileJam, 0, cell);
         }},
        {typeid(BeltTile),
         [](GroundTiles&, EngineCell&, Tile& tile) -> CellLayerObject* {
             return BeltObject::Make(static_cast<BeltTile&>(tile));
         }},
        // A gum tile gums the chip of its cell.
        {typeid(TileEngineGum),
         [](GroundTiles&, EngineCell&, Tile& tile) -> CellLayerObject* {
             return GumObject::Make(static_cast<TileEngineGum&>(tile));
         }},
    };
    return table;
}

// The view kind and the object flags of the plain blockers, by CoverBound type.
struct PlainBlocker {
    // A CoverViewBlocker constant, not a CoverBound one. The names match, but the two sets are
    // separate, so the engine's type must not be passed to the view directly.
    int32_t viewKind;
    // Needed only for the object. createCoverView ignores it, and createCoverFromEngineCover
    // passes it to Plain.
    int32_t flags;
};

// Fills out and returns true for a plain blocker; otherwise returns false and leaves out
// untouched, so that the caller can go on to the tiled blockers. A new plain type needs just a
// case here, as both createCoverView and createCoverFromEngineCover read this table.
bool PlainBlockerOf(int32_t type, PlainBlocker& out) {
    switch (type) {
        case CoverBound::TYPE_BOUND:
            out = {CoverViewBlocker::TYPE_BOUND, 0};
            return true;
        case CoverBound::TYPE_HONEY:
            out = {CoverViewBlocker::TYPE_HONEY, 0};
            return true;
        case CoverBound::TYPE_STONE:
            out = {CoverViewBlocker::TYPE_STONE, 0};
            return true;
        case CoverBound::TYPE_FROZEN:
            // Frozen and gum are the only plain blockers with an object flag; the other cases pass
            // 0.
            out = {CoverViewBlocker::TYPE_FROZEN, CellLayerObject::FLAG_ATTACHABLE};
            return true;
        case CoverBound::TYPE_FIZZPURPLE:
            out = {CoverViewBlocker::TYPE_FIZZPURPLE, 0};
            return true;
        case CoverBound::TYPE_FIZZBLUE:
            out = {CoverViewBlocker::TYPE_FIZZBLUE, 0};
            return true;
        case CoverBound::TYPE_GUM:
            out = {CoverViewBlocker::TYPE_GUM, CellLayerObject::FLAG_GUMS};
            return true;
        case CoverBound::TYPE_STATUE:
            out = {CoverViewBlocker::TYPE_STATUE, 0};
            return true;
        default:
            return false;
    }
}

// The tiled type, renderer and layer of the tiled blockers, by CoverBound type.
struct TiledBlocker {
    int32_t tiledType;
    // Points into the factory's ground renderers and is not owned. It is set whenever
    // TiledBlockerOf returns true, so callers may dereference it after that without a null test.
    TileRenderer* renderer;
    int32_t layer;
};

// Same contract as PlainBlockerOf, which callers ask first. A type entered in both tables would
// therefore be made as a plain blocker.
bool TiledBlockerOf(GroundTiles& ground, int32_t type, TiledBlocker& out) {
    switch (type) {
        case CoverBound::TYPE_CHOCOLATE:
            // Chocolate and its volcano share lavaTiles, and the two hot kinds share hotlavaTiles.
            // Within a pair, the tiled type and the layer tell them apart.
            out = {TiledObject::TYPE_CHOCOLATE, &ground.lavaTiles, SortLayer::CoverChocolate};
            return true;
        case CoverBound::TYPE_HOTLAVA:
            out = {TiledObject::TYPE_HOTLAVA, &ground.hotlavaTiles, SortLayer::CoverChocolate};
            // Hot lava lies on the same layer as chocolate; only its renderer and tiled type
            // differ.
            return true;
        case CoverBound::TYPE_VOLCANO:
            out = {TiledObject::TYPE_VOLCANO_CHOCOLATE, &ground.lavaTiles, SortLayer::CoverVolcano};
            return true;
        case CoverBound::TYPE_HOTVOLCANO:
            out = {TiledObject::TYPE_VOLCANO_HOTLAVA, &ground.hotlavaTiles,
                   SortLayer::CoverVolcano};
            return true;
        case CoverBound::TYPE_LEAF:
            out = {TiledObject::TYPE_LEAF, &ground.leafTiles, SortLayer::CoverLeaf};
            return true;
        default:
            return false;
    }
}

// Being noreturn lets createCoverView end in this call without a return value. The message is the
// same one the garden entry raises for an unknown group.
[[noreturn]] void UnknownCover() {
    throw kestrel::Error("unknown engine cover");
}

}  // namespace

// Makes only the view of a plain or tiled blocker, which the caller must hand to an object or
// dispose of. Any other type raises, including TYPE_AQUARIUM, whose object
// createCoverFromEngineCover makes without this function.
CellLayerView* FieldObjectFactory::createCoverView(CoverBound& cover) {
    PlainBlocker plain{};
    // The bee is passed on for honey only; for every other type the view is told there is none,
    // whatever the cover's field holds.
    if (PlainBlockerOf(cover.type, plain))
        return CoverViewBlocker::Make(plain.viewKind, cover.level,
                                      cover.type == CoverBound::TYPE_HONEY && cover.bee);
    TiledBlocker tiled{};
    // The cover's level is used as it is, with no range check here.
    if (TiledBlockerOf(ground_, cover.type, tiled))
        return TiledView::Make(*tiled.renderer, tiled.tiledType, tiled.layer, cover.level);
    UnknownCover();
}

// Two ways to an object: a CoverBound, one class for many blockers, is told apart by its type
// field, and every other cover by its class through CoverTable. For a frozen cover of level 2,
// PlainBlockerOf gives the frozen view kind and FLAG_ATTACHABLE, createCoverView makes the view at
// level 2, and Plain wraps it with that flag.
CellLayerObject* FieldObjectFactory::createCoverFromEngineCover(EngineCell& cell, Cover& cover) {
    // A dynamic_cast also accepts classes derived from CoverBound, whereas the table lookup
    // further down would match the exact class only.
    if (auto* bound = dynamic_cast<CoverBound*>(&cover)) {
        PlainBlocker plain{};
        // The table is asked here for the flags and again inside createCoverView for the view
        // kind; both answers come from the same type.
        if (PlainBlockerOf(bound->type, plain))
            return Plain(*createCoverView(*bound), plain.flags);
        TiledBlocker tiled{};
        // The downcast holds because createCoverView asks the same two tables in the same order: a
        // type that failed the plain table and is found in the tiled one comes back as a
        // TiledView. Changing the order or the tests in only one of the two functions would break
        // it.
        if (TiledBlockerOf(ground_, bound->type, tiled))
            return Tiled(static_cast<TiledView&>(*createCoverView(*bound)), cell);
        if (bound->type == CoverBound::TYPE_AQUARIUM)
            return AquariumObject::Make(*bound);
        // A CoverBound of unknown type stops here and never falls through to the class table.
        UnknownCover();
    }
    // Applied to a reference to a polymorphic object, typeid gives the class of the actual cover,
    // not Cover.
    auto found = CoverTable().find(typeid(cover));
    if (found == CoverTable().end())
        UnknownCover();
    // Null is a valid result: the padlock's entry returns it, as padlocks have no object on the
    // field. Callers have to test for it before they map or place the object.
    return found->second(ground_, cell, cover);
}

CellLayerObject* FieldObjectFactory::createTileFromEngineTile(EngineCell& cell, Tile& tile) {
    // There is no step before the lookup as there is for covers: each kind of tile is a class of
    // its own. An unknown one raises before anything has been made.
    auto found = TileTable().find(typeid(tile));
    if (found == TileTable().end())
        throw kestrel::Error("unknown engine tile");
    return found->second(ground_, cell, tile);
}

// Compares the exact class, so a class derived from SubchipEnergycube is refused as well.
SubchipView* FieldObjectFactory::createSubchipView(Subchip& subchip) {
    if (typeid(subchip) == typeid(SubchipEnergycube))
        return SubchipView::Make("energycube");
    throw kestrel::Error("unknown engine subchip");
}

FieldObject* FieldObjectFactory::createSubchipFromEngineSubchip(EngineCell& cell,
                                                                Subchip& subchip) {
    // The view first, then the node.
    SubchipView* view = createSubchipView(subchip);
    // The view was made outside the try: had it raised, there would be nothing to undo. From here
    // on, both the view and the node, once acquired, must be given back on failure.
    TileRendererNode* node = nullptr;
    try {
        // The energycube renderer can be named outright because createSubchipView has refused
        // every other subchip. A second kind would need its renderer chosen here and in the
        // release below.
        node = &ground_.energycubeTiles.acquireTile(cell.row, cell.column);
        return SubchipObject::Make(subchip, *view, *node);
    } catch (...) {
        if (node != nullptr)
            ground_.energycubeTiles.releaseTile(cell.row, cell.column, node);
        view->dispose();
        throw;
    }
}

// Picks the renderer and the view by the plate's exact class. PlateBlocker and PlateSolid differ
// only in the renderer and share the object creation at the end; TripleBlocker has a view and an
// object of its own and returns from its branch.
FieldObject* FieldObjectFactory::createPlateFromEnginePlate(EngineBorder& border, Plate& plate) {
    const Side& side = border.side();
    // Both pointers are set in each branch that reaches the shared end; the triple blocker's
    // branch returns or raises, and an unknown plate raises. A new branch that falls through must
    // set both, as they are dereferenced without a test.
    BorderTileRenderer* renderer = nullptr;
    PlateView* view = nullptr;
    if (typeid(plate) == typeid(PlateBlocker)) {
        renderer = &plates_.plateTiles;
        view = PlateView::Make(*renderer, side);
    } else if (typeid(plate) == typeid(TripleBlocker)) {
        renderer = &plates_.triplePlateTiles;
        // Kept in a variable of its own type, since TripleBlockerObject is made from this view and
        // not from a PlateView. The level is read once, when the view is made.
        auto* triple =
            TripleBlockerView::Make(*renderer, side, static_cast<TripleBlocker&>(plate).level);
        // A separate try because the shared one at the end knows only the view variable, which
        // stays null in this branch.
        try {
            return TripleBlockerObject::Make(*renderer, *triple);
        } catch (...) {
            triple->dispose();
            throw;
        }
    } else if (typeid(plate) == typeid(PlateSolid)) {
        renderer = &plates_.plateSolidTiles;
        view = PlateView::Make(*renderer, side);
    } else {
        throw kestrel::Error("unknown engine plate");
    }
    // Only the view has to be undone: no node is acquired for a plate here, as the object is given
    // the renderer itself.
    try {
        return PlateObject::Make(*renderer, *view);
    } catch (...) {
        view->dispose();
        throw;
    }
}

FossilView* FieldObjectFactory::createFossilView(Fossil& fossil) {
    // Must come before the view is made, which dereferences the type. The test is for a missing
    // type only; fossils are not told apart by class as the other pieces are.
    if (fossil.type == nullptr)
        throw kestrel::Error("unknown engine fossil");
    return FossilViewDefault::Make(*fossil.type, fossil, fossil.rotation);
}

// Takes no cell, unlike the chip-layer pieces: a fossil covers a rectangle of cells, and its one
// object is counted for each shown cell by the streaming.
FieldObject* FieldObjectFactory::createFossilFromEngineFossil(Fossil& fossil) {
    FossilView* view = createFossilView(fossil);
    // The view is made before the try, so a fossil without a type raises with nothing to dispose
    // of, and the catch always has a view.
    try {
        return FossilObject::Make(*view);
    } catch (...) {
        view->dispose();
        throw;
    }
}

}  // namespace match3
