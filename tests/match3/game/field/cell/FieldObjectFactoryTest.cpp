// The field's object factories as tables: every engine piece kind gives its object kind, view,
// tile renderer, layer, level and flags; kinds no table knows raise with nothing made; and such
// a failure inside an engine report stays at the report's boundary.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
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
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldObjectFactory.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/AquariumView.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverButterflyConnetctorView.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/MultipieceLoaderObject.h"
#include "match3/game/field/cover/MultipieceLoaderView.h"
#include "match3/game/field/cover/RecieverObject.h"
#include "match3/game/field/cover/RecieversView.h"
#include "match3/game/field/cover/TileViewButterfly.h"
#include "match3/game/field/fossil/FossilObject.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "match3/game/field/tile/BeltObject.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/GumObject.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "match3/game/field/tile/TileViewRoad.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The field's factories, as the streaming reaches them.
struct Probe {
    // The wrappers hand their arguments straight to the factory and return an object that isn't on
    // the field yet. Until it is added, the caller has to dispose of it.
    static CellLayerObject* cover(GameField& f, EngineCell& cell, Cover& cover) {
        return f.cells().factory().createCoverFromEngineCover(cell, cover);
    }
    static CellLayerObject* tile(GameField& f, EngineCell& cell, Tile& tile) {
        return f.cells().factory().createTileFromEngineTile(cell, tile);
    }
    static FieldObject* subchip(GameField& f, EngineCell& cell, Subchip& subchip) {
        return f.cells().factory().createSubchipFromEngineSubchip(cell, subchip);
    }
    static FieldObject* plate(GameField& f, EngineBorder& border, Plate& plate) {
        return f.cells().factory().createPlateFromEnginePlate(border, plate);
    }
    static FieldObject* fossil(GameField& f, Fossil& fossil) {
        return f.cells().factory().createFossilFromEngineFossil(fossil);
    }
    // createFossilView is static and needs no field; the parameter is there to give this wrapper
    // the same shape as the others.
    static FossilView* fossilView(GameField&, Fossil& fossil) {
        return FieldObjectFactory::createFossilView(fossil);
    }
    // Makes just the view, without the object around it or a renderer node, so the caller has a
    // view to dispose of.
    static CellLayerView* coverView(GameField& f, CoverBound& cover) {
        return f.cells().factory().createCoverView(cover);
    }
};

// Kinds of pieces that no table knows.
class UnlistedCover final : public Cover {
public:
    int32_t getLayer() const override { return 3; }
    // The base part is taken down first, then the piece deletes itself. It must therefore be
    // created with `new` and not be touched after dispose(), which is what Owned below takes care
    // of.
    void dispose() override {
        Cover::dispose();
        delete this;
    }
};

class UnlistedTile final : public Tile {
public:
    int32_t getLayer() const override { return 3; }
    void dispose() override {
        Tile::dispose();
        delete this;
    }
};

// Has no dispose of its own, so the tests can keep it as a plain local variable.
class UnlistedSubchip final : public Subchip {};

class UnlistedPlate final : public Plate {
public:
    void dispose() override {
        Plate::dispose();
        delete this;
    }
};

// Engine pieces end through dispose(), which decides whether the memory is deleted or handed back
// to a pool. A plain delete by unique_ptr would bypass that.
template <class Piece>
struct Disposer {
    void operator()(Piece* piece) const { piece->dispose(); }
};
template <class Piece>
using Owned = std::unique_ptr<Piece, Disposer<Piece>>;

// The same idea for made field objects: disposing of one also gives back its views and its
// renderer node, which the tests rely on when they count nodes after a reset.
struct ObjectDisposer {
    void operator()(FieldObject* object) const {
        if (object != nullptr)
            object->dispose();
    }
};
using OwnedObject = std::unique_ptr<FieldObject, ObjectDisposer>;

// Turns a raised error into its text so that it can be compared in one expression. "no error" is
// the mark for a call that returned; a test that doesn't care about the exact message checks that
// the result differs from it.
std::string FactoryErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// A field on a bare three by three engine board, without level or harness. The factories are
// called directly, so what they made is seen before streaming or a field pass has touched it.
class FieldObjectFactoryTest : public ::testing::Test {
protected:
    // The field doesn't receive an engine through its constructor here, so the board's engine is
    // set by hand before a factory can need it.
    FieldObjectFactoryTest() { field->engine = &board.engine; }

    // Row 1, column 2. The two differ on purpose of the checks: a node filed under swapped
    // coordinates wouldn't be found by the getTile(1, 2) calls below.
    EngineCell& cell() { return *board.cell(1, 2); }
    // Every cell tile renderer of the field.
    std::vector<TileRenderer*> renderers() {
        std::vector<TileRenderer*> all{&field->ground().lavaTiles,
                                       &field->ground().hotlavaTiles,
                                       &field->ground().leafTiles,
                                       &field->ground().butterflyRedTiles,
                                       &field->ground().butterflyVioletTiles,
                                       &field->ground().goldenTiles,
                                       &field->ground().grassTiles,
                                       &field->ground().jamTiles,
                                       &field->ground().iceTiles,
                                       &field->ground().energycubeTiles};
        // The gardens have one renderer per group, so they are appended from their container
        // instead of being listed by name.
        for (TileRenderer& garden : field->ground().gardenTiles)
            all.push_back(&garden);
        return all;
    }
    // The cells of the renderers that ask for their tile; a node once used by a tiled object
    // stays filed without requests.
    size_t nodes() {
        // Sums tiledCount over all renderers, so a tile request filed with the wrong renderer
        // shows up as well.
        size_t count = 0;
        for (TileRenderer* renderer : renderers())
            count += renderer->tiledCount();
        return count;
    }
    // The call raises the message, takes nothing from any pool and holds no node.
    void expectRefused(const std::function<void()>& call, const std::string& message) {
        // The pool counter is read before the call and compared after it, so even an object that
        // was taken and given back again would be noticed. The test must hold no tiled object at
        // this point, since the last two checks expect zero for the whole field and not just an
        // unchanged count.
        const uint64_t takes = kestrel::FreeListSlots::takeCount();
        EXPECT_EQ(FactoryErrorOf(call), message);
        EXPECT_EQ(kestrel::FreeListSlots::takeCount(), takes) << message << ": nothing made";
        EXPECT_EQ(nodes(), 0u) << message;
        EXPECT_EQ(field->objectCount(), 0u) << message;
    }

    // The board is declared first and the field last. Members are destroyed in reverse, so the
    // field goes while its engine, resources and token pool still exist.
    testing::AsciiBoard board{R"(
        . . .
        . . .
        . . .
    )"};
    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

TEST_F(FieldObjectFactoryTest, TheRenderersUseTheirTilesetsAtTheirLayers) {
    struct Case {
        TileRenderer& renderer;
        const char* tileset;
        int32_t layer;
    };
    // These are the layers of the renderers themselves. An object's view can sit on another one:
    // the garden renderers are at 295 and their objects at 296, the ice renderer is at 125 and the
    // ice object at 130.
    const Case cases[] = {
        {field->ground().lavaTiles, "Lava", 237},
        {field->ground().hotlavaTiles, "Hotlava", 237},
        {field->ground().leafTiles, "Leaf", 428},
        {field->ground().gardenTiles[0], "Garden", 295},
        {field->ground().gardenTiles[3], "Garden", 295},
        {field->ground().butterflyRedTiles, "ButterflyRed", 299},
        {field->ground().butterflyVioletTiles, "ButterflyViolet", 299},
        {field->ground().goldenTiles, "Golden", 120},
        {field->ground().grassTiles, "Grass", 122},
        {field->ground().jamTiles, "Energy", 60},
        {field->ground().iceTiles, "Ice", 125},
        {field->ground().energycubeTiles, "Energycube", 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.renderer.tileset().name(), c.tileset);
        EXPECT_EQ(c.renderer.sortLayer(), c.layer) << c.tileset;
    }
    // The border networks of the plates have their own renderers, one per plate kind. The solid
    // plates' renderer is at 403, although the view of a solid plate object is expected at 401
    // further down.
    EXPECT_EQ(field->plates.plateTiles.sortLayer(), 401);
    EXPECT_EQ(field->plates.triplePlateTiles.sortLayer(), 402);
    EXPECT_EQ(field->plates.plateSolidTiles.sortLayer(), 403);
}

// Every blocker type: plain blockers are cell-layer objects around their blocker view (the
// honey one with the cover's bee, the frozen one riding on its chip, the gum one gumming it),
// tiled ones hold their renderer's node at the cell, the aquarium gets its own object.
TEST_F(FieldObjectFactoryTest, EveryBlockerTypeGivesItsObjectViewRendererLayerLevelAndFlags) {
    // Picks the set of checks for a row; what holds for all blocker types is checked before the
    // switch.
    enum class Kind { Plain, Tiled, Aquarium };
    struct Case {
        int32_t type;
        Kind kind;
        int32_t viewKind;  // blocker view kind, or tiled type
        TileRenderer* renderer;
        int32_t layer;
        int32_t flags;
    };
    // One row for each type from 0 to 13. The volcano types 8 and 9 share the renderers of types 2
    // and 4, so they join the same tile networks, but their views are at layer 240 instead of 237.
    const Case cases[] = {
        {0, Kind::Plain, CoverViewBlocker::TYPE_BOUND, nullptr, 350, 0},
        {1, Kind::Plain, CoverViewBlocker::TYPE_HONEY, nullptr, 375, 0},
        {2, Kind::Tiled, TiledObject::TYPE_CHOCOLATE, &field->ground().lavaTiles, 237, 0},
        {3, Kind::Plain, CoverViewBlocker::TYPE_STONE, nullptr, 236, 0},
        {4, Kind::Tiled, TiledObject::TYPE_HOTLAVA, &field->ground().hotlavaTiles, 237, 0},
        {5, Kind::Plain, CoverViewBlocker::TYPE_FROZEN, nullptr, 233,
         CellLayerObject::FLAG_ATTACHABLE},
        {6, Kind::Plain, CoverViewBlocker::TYPE_FIZZPURPLE, nullptr, 234, 0},
        {7, Kind::Plain, CoverViewBlocker::TYPE_FIZZBLUE, nullptr, 235, 0},
        {8, Kind::Tiled, TiledObject::TYPE_VOLCANO_CHOCOLATE, &field->ground().lavaTiles, 240, 0},
        {9, Kind::Tiled, TiledObject::TYPE_VOLCANO_HOTLAVA, &field->ground().hotlavaTiles, 240, 0},
        {10, Kind::Plain, CoverViewBlocker::TYPE_GUM, nullptr, 320, CellLayerObject::FLAG_GUMS},
        {11, Kind::Plain, CoverViewBlocker::TYPE_STATUE, nullptr, 220, 0},
        {12, Kind::Aquarium, 0, nullptr, 218, 0},
        {13, Kind::Tiled, TiledObject::TYPE_LEAF, &field->ground().leafTiles, 428, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("blocker type " + std::to_string(c.type));
        // Each cover has level 2, a value that a view left at a default of 0 or 1 wouldn't show by
        // chance. The last argument is true for all types, which is what lets the bee check below
        // tell honey apart.
        Owned<CoverBound> cover(CoverBound::Make(board.field, c.type, 2, true));
        // A node once used stays filed, with the reference of its first factory.
        const TileRendererNode* used = c.renderer ? c.renderer->getTile(1, 2) : nullptr;
        // Type 2 is the first on the lava renderer, so it starts from 0 and reaches 2. When its
        // object goes, the factory's reference stays, so type 8 on the same renderer starts from 1
        // and reaches 3. Comparing with a fixed 2 would fail there.
        const int32_t refsBefore = used ? used->refCount() : 0;
        // Declared after the cover, so on any early return the object is disposed of before the
        // cover it was made from.
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        // The owner stores the base type, while the factory returns a CellLayerObject, so the
        // downcast needs no runtime check. The more special classes are tested with dynamic_cast
        // in the cases below.
        auto* object = static_cast<CellLayerObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->flags(), c.flags);
        EXPECT_EQ(object->primaryView(), object->view());
        ASSERT_NE(object->view(), nullptr);
        EXPECT_EQ(object->view()->sortLayer(), c.layer);
        switch (c.kind) {
            case Kind::Plain: {
                EXPECT_EQ(object->className(), "match3::CellLayerObject");
                auto* view = dynamic_cast<CoverViewBlocker*>(object->view());
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->kind(), c.viewKind);
                EXPECT_EQ(view->level(), 2);
                EXPECT_EQ(view->bee(), c.type == CoverBound::TYPE_HONEY) << "only honey has a bee";
                // A plain blocker draws itself and asks no renderer for a tile.
                EXPECT_EQ(nodes(), 0u);
                break;
            }
            case Kind::Tiled: {
                auto* tiled = dynamic_cast<TiledObject*>(object);
                ASSERT_NE(tiled, nullptr);
                EXPECT_EQ(tiled->tiledType(), c.viewKind);
                TiledView* view = tiled->tiledView();
                EXPECT_EQ(view->tiledType(), c.viewKind);
                EXPECT_EQ(&view->renderer(), c.renderer);
                EXPECT_EQ(view->getLevel(), 2);
                // False means that the tile is drawn as part of its network, joined with its
                // neighbours, and not on its own.
                EXPECT_FALSE(view->isolatedTile());
                TileRendererNode* node = c.renderer->getTile(1, 2);
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(tiled->node(), node);
                EXPECT_EQ(node->refCount(), refsBefore + 2)
                    << "the factory's reference and the object's";
                // A single piece in the cell makes one request, and with no other piece there the
                // node's highest level is this cover's 2.
                EXPECT_EQ(node->tileRequests(), 1);
                EXPECT_EQ(node->getMaxLevel(), 2);
                EXPECT_EQ(nodes(), 1u);
                break;
            }
            case Kind::Aquarium: {
                auto* aquarium = dynamic_cast<AquariumObject*>(object);
                ASSERT_NE(aquarium, nullptr);
                EXPECT_EQ(aquarium->className(), "match3::AquariumObject");
                auto* view = dynamic_cast<AquariumView*>(object->view());
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->level(), 2);
                EXPECT_FALSE(view->empty());
                EXPECT_EQ(nodes(), 0u);
                break;
            }
        }
        // Reset by hand, so that the count can be checked while the cover still exists and the
        // next row starts from zero requests.
        made.reset();
        EXPECT_EQ(nodes(), 0u) << "the object gives its node back";
    }
}

TEST_F(FieldObjectFactoryTest, ABlockerViewComesOnlyForTheTypesWithOne) {
    // One cover serves for all types: createCoverView goes by the `type` field, so the test
    // overwrites it instead of making a new cover.
    Owned<CoverBound> cover(CoverBound::Make(board.field, CoverBound::TYPE_HONEY, 1, false));
    for (int32_t type : {0, 1, 3, 5, 6, 7, 10, 11}) {
        cover->type = type;
        CellLayerView* view = Probe::coverView(*field, *cover);
        EXPECT_NE(dynamic_cast<CoverViewBlocker*>(view), nullptr) << type;
        // The view belongs to no object here, so it has to be disposed of by hand.
        view->dispose();
    }
    for (int32_t type : {2, 4, 8, 9, 13}) {
        cover->type = type;
        CellLayerView* view = Probe::coverView(*field, *cover);
        EXPECT_NE(dynamic_cast<TiledView*>(view), nullptr) << type;
        view->dispose();
        EXPECT_EQ(nodes(), 0u) << "a view alone holds no node";
    }
    // Type 12 is the aquarium. The object factory knows it, as the test above shows, but it has no
    // view from this function, so it is refused just like 14 and -1, which lie outside the table.
    for (int32_t type : {12, 14, -1}) {
        cover->type = type;
        expectRefused([&] { Probe::coverView(*field, *cover); }, "unknown engine cover");
    }
}

TEST_F(FieldObjectFactoryTest, ABlockerTypeOutsideTheTableIsRefusedWithNothingMade) {
    Owned<CoverBound> cover(CoverBound::Make(board.field, CoverBound::TYPE_STONE, 0, false));
    // 14 is one past the last type of the table, -1 lies before the first, and 99 is far beyond.
    // The type is set after Make, so the refusal comes from the object factory itself.
    for (int32_t type : {14, -1, 99}) {
        cover->type = type;
        expectRefused([&] { Probe::cover(*field, cell(), *cover); }, "unknown engine cover");
    }
}

// Gardens by group and flower; two groups never share a renderer.
TEST_F(FieldObjectFactoryTest, AGardenTakesTheRendererOfItsGroupAndShowsItsFlower) {
    // Four groups with and without flower give eight gardens, all in the same cell. The group
    // chooses the renderer and the flower becomes the level: 1 with it, 0 without.
    for (int32_t group = 0; group < 4; ++group) {
        for (bool flower : {false, true}) {
            Owned<CoverGarden> garden(CoverGarden::Make(board.field, group, flower));
            OwnedObject made(Probe::cover(*field, cell(), *garden));
            auto* tiled = dynamic_cast<TiledObject*>(made.get());
            ASSERT_NE(tiled, nullptr);
            EXPECT_EQ(tiled->tiledType(), TiledObject::TYPE_GARDEN);
            EXPECT_EQ(tiled->flags(), 0);
            TiledView* view = tiled->tiledView();
            EXPECT_EQ(&view->renderer(), &field->ground().gardenTiles[static_cast<size_t>(group)]);
            EXPECT_EQ(view->sortLayer(), 296);
            EXPECT_EQ(view->getLevel(), flower ? 1 : 0);
            EXPECT_EQ(tiled->node(),
                      field->ground().gardenTiles[static_cast<size_t>(group)].getTile(1, 2));
        }
    }
    Owned<CoverGarden> first(CoverGarden::Make(board.field, 0, true));
    Owned<CoverGarden> second(CoverGarden::Make(board.field, 1, true));
    // Neighbouring cells, so that two gardens of one group would join up. With groups 0 and 1 each
    // renderer counts a single tile.
    OwnedObject a(Probe::cover(*field, *board.cell(1, 1), *first));
    OwnedObject b(Probe::cover(*field, *board.cell(1, 2), *second));
    EXPECT_EQ(field->ground().gardenTiles[0].tiledCount(), 1u);
    EXPECT_EQ(field->ground().gardenTiles[1].tiledCount(), 1u);
    // The loop above has used this very cell with group 0, and a used node stays filed. The check
    // therefore accepts a node here as long as nothing asks it for a tile.
    const TileRendererNode* other = field->ground().gardenTiles[0].getTile(1, 2);
    EXPECT_TRUE(other == nullptr || !other->hasTile()) << "the neighbour is another network";
    // Both have to go before expectRefused, which demands that no renderer of the field holds a
    // request.
    a.reset();
    b.reset();
    // A group the level model does not know.
    Owned<CoverGarden> strange(CoverGarden::Make(board.field, 0, true));
    // Set after Make. 4 is the first value past the four garden renderers, so an unchecked use as
    // an index would read beyond them.
    strange->group = 4;
    expectRefused([&] { Probe::cover(*field, cell(), *strange); }, "unknown engine cover");
}

// The collector covers: the main piece gets its own object around its own view (a big jewel
// box for type 1, the small box for any other), on its kind's layer.
TEST_F(FieldObjectFactoryTest, JewelBoxesDucksAndBoomberriesGiveTheirOwnObjects) {
    // The covers that need a colour all get the first one; the expectations don't depend on which
    // it is.
    Field& f = board.field;
    EngineColor* color = board.engine.colors().atIndex(0);
    struct Case {
        const char* name;
        Cover* cover;
        const char* className;
        int32_t layer;
    };
    // The arguments pick piece 0 of each cover, the main one. The jewel box has its type before
    // the piece: types 0 and 2 both end in the small box object, so just type 1 is singled out.
    const Case cases[] = {
        {"ducks main", CoverDucksPiece::Make(f, 0, 3, 3), "match3::DucksPieceObject", 259},
        {"blooplet main", CoverBloopletPiece::Make(f, 0, 2), "match3::BloopletPieceObject", 421},
        {"boomberry main", CoverBoomberryPiece::Make(f, 0, 0), "match3::BoomberryPieceObject", 248},
        {"large jewel box main", CoverJewelBoxPiece::Make(f, 1, 0, 0, 3, color),
         "match3::CoverJewelBoxObject", 289},
        {"small jewel box main", CoverJewelBoxPiece::Make(f, 0, 0, 0, 3, color),
         "match3::CoverJewelSmallBoxObject", 289},
        {"jewel box of another type", CoverJewelBoxPiece::Make(f, 2, 0, 0, 3, color),
         "match3::CoverJewelSmallBoxObject", 289},
        {"bookshelf main", CoverBookshelfPiece::Make(f, 0, 2, false),
         "match3::BookshelfPieceObject", 250},
        {"ice cream main", CoverIceCreamPiece::Make(f, 0, 0, color, false),
         "match3::IceCreamPieceObject", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds bare pointers; from here the cover is owned and is disposed of at the
        // end of its round, after the object declared below it.
        Owned<Cover> cover(c.cover);
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        auto* object = dynamic_cast<CellLayerObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className(), c.className);
        EXPECT_EQ(object->flags(), 0);
        ASSERT_NE(object->view(), nullptr);
        EXPECT_EQ(object->view()->sortLayer(), c.layer);
        // These covers draw through their own views, so no cell renderer may have been asked for a
        // tile.
        EXPECT_EQ(nodes(), 0u);
    }
}

// The pieces of multi-cell covers that are not the main piece get placeholders that draw
// nothing; a padlock gets no object; an unknown cover class is refused.
TEST_F(FieldObjectFactoryTest, EveryOtherCoverClassGivesItsObject) {
    Field& f = board.field;
    EngineColor* mutableColor = board.engine.colors().atIndex(0);
    // The counterpart of the main pieces: the same Make functions with a piece number other than
    // 0. A drill bit has no such number and gets a placeholder as well.
    const struct {
        const char* name;
        Cover* cover;
    } cases[] = {
        {"ducks other", CoverDucksPiece::Make(f, 3, 3, 3)},
        {"bookshelf other", CoverBookshelfPiece::Make(f, 1, 2, false)},
        {"cage other", CoverCagePiece::Make(f, 2, 1)},
        {"blooplet other", CoverBloopletPiece::Make(f, 1, 2)},
        {"nest other", CoverNestPiece::Make(f, &Direction::Horizontal, 1, 1)},
        {"boomberry other", CoverBoomberryPiece::Make(f, 3, 0)},
        {"drill bit", CoverDrillBit::Make(f, &Side::Right)},
        {"large jewel box other", CoverJewelBoxPiece::Make(f, 1, 0, 1, 3, mutableColor)},
        {"ice cream other", CoverIceCreamPiece::Make(f, 1, 1, mutableColor, false)},
        {"bush other", CoverBushPiece::Make(f, 2, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<Cover> cover(c.cover);
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        // Whatever the cover's class, the placeholder is of one type and at layer 500, so the rows
        // need no expectations of their own.
        auto* object = dynamic_cast<MultipieceLoaderObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->flags(), 0);
        ASSERT_NE(object->view(), nullptr);
        EXPECT_EQ(object->view()->sortLayer(), 500);
        EXPECT_EQ(nodes(), 0u);
        // The placeholder keeps a pointer to the engine's cover and doesn't own it, so the cover
        // has to outlive the object.
        EXPECT_EQ(object->cover, cover.get());
        EXPECT_NE(dynamic_cast<MultipieceLoaderView*>(object->view()), nullptr)
            << "a placeholder draws nothing; its main piece draws the cover";
    }
    // Null is a valid answer of the cover factory, so callers have to check for it. It differs
    // from the refusal below: a padlock is known and has nothing to make, while an unknown class
    // raises.
    Owned<Cover> padlock(CoverPadlock::Make(f));
    // Read after the padlock was made, so that the padlock's own allocation doesn't count; the
    // factory must then take nothing from any pool.
    const uint64_t takes = kestrel::FreeListSlots::takeCount();
    EXPECT_EQ(Probe::cover(*field, cell(), *padlock), nullptr) << "the padlock views draw it";
    EXPECT_EQ(kestrel::FreeListSlots::takeCount(), takes);

    Owned<Cover> strange(new UnlistedCover);
    expectRefused([&] { Probe::cover(*field, cell(), *strange); }, "unknown engine cover");
}

// Cages, bushes, coloured stones, chests, banks, magic boxes, magnets, tracks and dogs: their
// own objects at their main piece, with flags 0 and the view's layer; the other pieces of cages
// and bushes are placeholders (in the table above).
TEST_F(FieldObjectFactoryTest, LayeredCoversAndMechanismsGiveTheirOwnObjects) {
    Field& f = board.field;
    EngineColor* color = board.engine.colors().atIndex(0);
    struct Case {
        Cover* cover;
        const char* className;
        int32_t layer;
    };
    // The two sausages differ just in their side and land on different layers, 247 for the left
    // and 245 for the top, so the factory has to look at the direction and not at the class alone.
    const Case cases[] = {
        {CoverCagePiece::Make(f, 0, 1), "match3::CagePieceObject", 249},
        {CoverChest::Make(f), "match3::ChestObject", 224},
        {CoverBank::Make(f, 2), "match3::BankObject", 225},
        {CoverMagicBox::Make(f, 1), "match3::MagicBoxObject", 217},
        {CoverColoredStone::Make(f, color, 1), "match3::ColoredStoneObject", 236},
        {CoverBushPiece::Make(f, 0, 1), "match3::BushObject", 236},
        {CoverDog::Make(f), "match3::DogObject", 241},
        {CoverSausage::Make(f, &Side::Left), "match3::DogSausageObject", 247},
        {CoverSausage::Make(f, &Side::Top), "match3::DogSausageObject", 245},
        {CoverMagnet::Make(f, &Side::Right), "match3::MagnetObject", 232},
        {CoverTrack::Make(f, &Side::Left, &Side::Right), "match3::TrackObject", 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Owned<Cover> cover(c.cover);
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        // The exact class is compared by name below; the cast makes sure that the object has the
        // common base through which its view and flags are read.
        auto* object = dynamic_cast<CellLayerObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className(), c.className);
        EXPECT_EQ(object->flags(), 0);
        ASSERT_NE(object->view(), nullptr);
        EXPECT_EQ(object->view()->sortLayer(), c.layer);
    }
}

// Red for type 0, violet for any other type, as the engine reads it; the node of the cell on
// the colour's renderer holds the object's tile request.
TEST_F(FieldObjectFactoryTest, AButterflyShowsItsColoursPictureAreaCellAndLinks) {
    Field& f = board.field;
    struct Case {
        const char* name;
        int32_t type;
        int32_t kind;
        int32_t tiledType;
        TileRenderer* renderer;
    };
    // Type 7 stands for any value other than 0 and 1: it must fall to violet and not be refused,
    // unlike unknown types of blockers or receivers.
    const Case cases[] = {
        {"red", 0, CoverViewBlocker::TYPE_REDBUTTERFLY, TiledObject::TYPE_BUTTERFLY_RED,
         &field->ground().butterflyRedTiles},
        {"violet", 1, CoverViewBlocker::TYPE_VIOLETBUTTERFLY, TiledObject::TYPE_BUTTERFLY_VIOLET,
         &field->ground().butterflyVioletTiles},
        {"another type", 7, CoverViewBlocker::TYPE_VIOLETBUTTERFLY,
         TiledObject::TYPE_BUTTERFLY_VIOLET, &field->ground().butterflyVioletTiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made as type 0 and then overwritten, so the odd type reaches the factory without
        // depending on what Make accepts.
        Owned<CoverButterfly> cover(CoverButterfly::Make(f, 0, 2));
        cover->butterflyType = c.type;
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        auto* object = dynamic_cast<ButterflyObject*>(made.get());
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->blockerView(), nullptr);
        EXPECT_EQ(object->primaryView(), object->blockerView());
        // The butterfly has three views that must agree on the colour: the picture at layer 310,
        // the tile at 299 and the connector at 300. The picture and the connector use the same
        // kind constant, while the tile has its own tiled type.
        EXPECT_EQ(object->blockerView()->kind(), c.kind);
        EXPECT_EQ(object->blockerView()->level(), 2);
        EXPECT_TRUE(object->blockerView()->bee());
        EXPECT_EQ(object->blockerView()->sortLayer(), 310);
        ASSERT_NE(object->tileView(), nullptr);
        EXPECT_EQ(object->tileView()->tiledType(), c.tiledType);
        EXPECT_EQ(&object->tileView()->renderer(), c.renderer);
        EXPECT_EQ(object->tileView()->sortLayer(), 299);
        ASSERT_NE(object->connectorView(), nullptr);
        EXPECT_EQ(object->connectorView()->getButerglyViweType(), c.kind);
        EXPECT_EQ(object->connectorView()->sortLayer(), 300);
        // The tile's level is 0 although the cover was made with 2; that level is shown by the
        // blocker view and isn't passed on to the tile.
        EXPECT_EQ(object->getLevel(), 0);
        EXPECT_TRUE(object->getTileStatus());
        // The violet renderer serves two rows of the table. The object of the round before has
        // given its request back by then, so the node in the same cell counts 1 again and not 2.
        EXPECT_EQ(object->node(), c.renderer->getTile(1, 2));
        EXPECT_EQ(object->node()->tileRequests(), 1);
    }
}

TEST_F(FieldObjectFactoryTest, AReceiverShowsItsTypeAndRefusesAnUnknownOne) {
    Field& f = board.field;
    for (int32_t type : {CoverReciever::TYPE_ENERGYCUBE, CoverReciever::TYPE_JAM}) {
        SCOPED_TRACE(type);
        Owned<CoverReciever> cover(CoverReciever::Make(f, type));
        OwnedObject made(Probe::cover(*field, cell(), *cover));
        auto* object = dynamic_cast<RecieverObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type(), type);
        // The type is checked on the object and on its view, because both carry a copy that has to
        // match the engine's cover.
        auto* view = dynamic_cast<RecieversView*>(object->view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->type(), type);
        EXPECT_EQ(view->sortLayer(), 210);
    }
    Owned<CoverReciever> odd(CoverReciever::Make(f, 0));
    // Any value other than the two above would do. The message is the receiver's own and not the
    // general "unknown engine cover", as the class is known and just its type is not.
    odd->type = 5;
    const uint64_t takes = kestrel::FreeListSlots::takeCount();
    expectRefused([&] { Probe::cover(*field, cell(), *odd); }, "unknown CoverReciever type");
    EXPECT_EQ(kestrel::FreeListSlots::takeCount(), takes) << "nothing made";
}

TEST_F(FieldObjectFactoryTest, EveryTileClassGivesItsObject) {
    Field& f = board.field;
    enum class Kind { Tiled, Road, Belt, Ice, Gum };
    struct Case {
        const char* name;
        Tile* tile;
        Kind kind;
        int32_t tiledType;
        const char* label;
        TileRenderer* renderer;
        int32_t layer;
        int32_t level;
        int32_t flags;
    };
    // The layer is that of the object's view. `renderer` is null for the kinds that use no cell
    // renderer, namely road, belt and gum, and their cases below don't read it.
    const Case cases[] = {
        {"gold", TileEngineGold::Make(f, 3), Kind::Tiled, TiledObject::TYPE_GOLDEN, "",
         &field->ground().goldenTiles, 120, 3, 0},
        {"grass", TileEngineGrass::Make(f), Kind::Tiled, TiledObject::TYPE_GRASS, "",
         &field->ground().grassTiles, 122, 0, 0},
        {"ice", TileEngineIce::Make(f, 1), Kind::Ice, 4, "", &field->ground().iceTiles, 130, 1, 0},
        {"road", RoadTile::Make(f, RoadTile::MaskLeft), Kind::Road, 0, "", nullptr, 90, 0, 0},
        {"jam", TileEngineJam::Make(f), Kind::Tiled, TiledObject::TYPE_JAM, "",
         &field->ground().jamTiles, 60, 0, 0},
        {"belt", BeltTile::Make(f, 0, 2), Kind::Belt, 0, "", nullptr, 140, 0, 0},
        {"gum", TileEngineGum::Make(f), Kind::Gum, 0, "", nullptr, 135, 0,
         CellLayerObject::FLAG_GUMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<Tile> tile(c.tile);
        OwnedObject made(Probe::tile(*field, cell(), *tile));
        auto* object = dynamic_cast<CellLayerObject*>(made.get());
        // The checks that follow the cast hold for all tile kinds; the switch then looks at the
        // special class behind the common base.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->flags(), c.flags);
        ASSERT_NE(object->view(), nullptr);
        EXPECT_EQ(object->view()->sortLayer(), c.layer);
        switch (c.kind) {
            case Kind::Tiled: {
                auto* tiled = dynamic_cast<TiledObject*>(object);
                ASSERT_NE(tiled, nullptr);
                EXPECT_EQ(tiled->tiledType(), c.tiledType);
                EXPECT_EQ(tiled->tiledView()->tiledType(), c.tiledType);
                EXPECT_EQ(&tiled->tiledView()->renderer(), c.renderer);
                // Gold was made with 3 and reports 3, while grass and jam take no level and report
                // 0.
                EXPECT_EQ(tiled->getLevel(), c.level);
                EXPECT_EQ(tiled->node(), c.renderer->getTile(1, 2));
                EXPECT_EQ(tiled->node()->tileRequests(), 1);
                break;
            }
            case Kind::Ice: {
                auto* ice = dynamic_cast<IceObject*>(object);
                ASSERT_NE(ice, nullptr);
                EXPECT_EQ(ice->getLevel(), c.level);
                // Ice has its own object and view classes but still uses a shared network
                // renderer, so its node is checked in the same way as for the tiled kinds.
                EXPECT_EQ(&ice->iceView()->renderer(), c.renderer);
                EXPECT_EQ(ice->iceView()->tiledType(), c.tiledType);
                EXPECT_EQ(ice->node(), c.renderer->getTile(1, 2));
                EXPECT_TRUE(ice->node()->hasTile());
                break;
            }
            case Kind::Gum: {
                auto* gum = dynamic_cast<GumObject*>(object);
                ASSERT_NE(gum, nullptr);
                // The gum has a second view for its connectors, at layer 137, next to its main one
                // at 135. Both belong to the one object.
                EXPECT_NE(dynamic_cast<TileViewGum*>(gum->view()), nullptr);
                ASSERT_NE(gum->connectors(), nullptr);
                EXPECT_EQ(gum->connectors()->sortLayer(), 137);
                break;
            }
            case Kind::Road:
                // A road needs no object class of its own; the class name shows that it is the
                // common cell object around a road view.
                EXPECT_EQ(object->className(), "match3::CellLayerObject");
                EXPECT_NE(dynamic_cast<TileViewRoad*>(object->view()), nullptr);
                break;
            case Kind::Belt: {
                auto* belt = dynamic_cast<BeltObject*>(object);
                ASSERT_NE(belt, nullptr);
                ASSERT_NE(belt->beltView(), nullptr);
                // The belt and its arrows are separate views, at layers 140 and 142. Both must
                // receive the directions 0 and 2 of the engine's tile, otherwise the arrows would
                // point another way than the belt runs.
                EXPECT_EQ(belt->beltView()->dir_from(), 0);
                EXPECT_EQ(belt->beltView()->dir_to(), 2);
                ASSERT_NE(belt->arrowsView(), nullptr);
                EXPECT_EQ(belt->arrowsView()->dir_from(), 0);
                EXPECT_EQ(belt->arrowsView()->dir_to(), 2);
                EXPECT_EQ(belt->arrowsView()->sortLayer(), 142);
                EXPECT_EQ(nodes(), 0u);
                break;
            }
        }
    }
    // The object of a round is disposed of at its end, so no request may be left after the loop;
    // the refusal at the end of the test also depends on this.
    EXPECT_EQ(nodes(), 0u);
    for (bool built : {false, true}) {
        Owned<RoadTile> road(RoadTile::Make(f, RoadTile::MaskTop));
        // The flag is set before the factory runs, as the view reads it when it is made; both
        // values are tried so that a fixed one can't pass.
        road->built = built;
        OwnedObject made(Probe::tile(*field, cell(), *road));
        auto* view = dynamic_cast<TileViewRoad*>(static_cast<CellLayerObject*>(made.get())->view());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->built(), built);
    }
    Owned<Tile> strange(new UnlistedTile);
    expectRefused([&] { Probe::tile(*field, cell(), *strange); }, "unknown engine tile");
}

TEST_F(FieldObjectFactoryTest, AnEnergyCubeHoldsTheEnergyCubeNodeOfItsCell) {
    Owned<SubchipEnergycube> cube(SubchipEnergycube::Make());
    OwnedObject made(Probe::subchip(*field, cell(), *cube));
    auto* object = dynamic_cast<SubchipObject*>(made.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->subchip(), cube.get());
    ASSERT_NE(object->view(), nullptr);
    EXPECT_EQ(object->primaryView(), object->view());
    EXPECT_EQ(object->view()->kind(), "energycube");
    EXPECT_EQ(object->view()->sortLayer(), 50);
    TileRendererNode* node = field->ground().energycubeTiles.getTile(1, 2);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(object->node(), node);
    // The field is new in this test, so the node starts without earlier references and the count
    // is exactly 2.
    EXPECT_EQ(node->refCount(), 2) << "the factory's reference and the object's";
    EXPECT_EQ(node->tileRequests(), 1);
    // Switching the tile off withdraws the request but keeps the object's reference to the node;
    // the reference goes with the object itself.
    object->setTileStatus(false);
    EXPECT_EQ(node->tileRequests(), 0);
    made.reset();
    // The pointer may still be used after the reset, because the renderer keeps the node. One
    // reference remains, the factory's, and no request.
    EXPECT_EQ(field->ground().energycubeTiles.getTile(1, 2), node)
        << "filed for the renderer's life";
    EXPECT_EQ(node->refCount(), 1);
    EXPECT_FALSE(node->hasTile());

    // The cube was reset before this, so the field holds no tile request when the refusal is
    // checked.
    UnlistedSubchip strange;
    expectRefused([&] { Probe::subchip(*field, cell(), strange); }, "unknown engine subchip");
}

TEST_F(FieldObjectFactoryTest, EachPlateKindGivesItsObjectViewAndNetwork) {
    // The flag tells the border's direction, and the plate's side follows from it: a vertical
    // border gives Side::Right and a horizontal one Side::Bottom.
    Owned<EngineBorder> vertical(EngineBorder::Make(1, 1, true));
    Owned<EngineBorder> horizontal(EngineBorder::Make(1, 1, false));
    struct Case {
        Plate* plate;
        EngineBorder& border;
        const char* className;
        BorderTileRenderer& renderer;
        int32_t layer;
        const Side& side;
        int32_t level;  // a triple blocker's; -1 for none
    };
    // The solid plate shares its object class and view layer with the plate blocker, so the
    // renderer is what tells them apart here: plateSolidTiles instead of plateTiles.
    const Case cases[] = {
        {PlateBlocker::Make(), *vertical, "match3::PlateObject", field->plates.plateTiles, 401,
         Side::Right, -1},
        {TripleBlocker::Make(2), *horizontal, "match3::TripleBlockerObject",
         field->plates.triplePlateTiles, 402, Side::Bottom, 2},
        {PlateSolid::Make(), *horizontal, "match3::PlateObject", field->plates.plateSolidTiles, 401,
         Side::Bottom, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Owned<Plate> plate(c.plate);
        OwnedObject made(Probe::plate(*field, c.border, *plate));
        auto* object = dynamic_cast<PlateObject*>(made.get());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className(), c.className);
        EXPECT_EQ(object->renderer(), &c.renderer);
        EXPECT_EQ(&object->view()->renderer(), &c.renderer);
        // Sides are single shared objects, so comparing addresses is enough and stricter than
        // comparing their contents.
        EXPECT_EQ(&object->view()->side(), &c.side);
        EXPECT_EQ(object->view()->sortLayer(), c.layer);
        auto* triple = dynamic_cast<TripleBlockerView*>(object->view());
        // Checks both directions: a plate with a level must have the triple view, and one marked
        // -1 must not.
        EXPECT_EQ(triple != nullptr, c.level >= 0);
        if (triple != nullptr) {
            EXPECT_EQ(triple->level(), c.level) << "the view starts at the plate's level";
        }
    }
    Owned<Plate> strange(new UnlistedPlate);
    expectRefused([&] { Probe::plate(*field, *vertical, *strange); }, "unknown engine plate");
}

TEST_F(FieldObjectFactoryTest, AFossilGetsTheDefaultViewOfItsTypeAndRotation) {
    // A long shape with a rotation other than the default, so that a view which ignored either of
    // them would be noticed.
    Owned<Fossil> fossil(Fossil::Make(FossilType::Fossil_4x2, 1, 1, FossilRotation::RotateLeft));
    OwnedObject made(Probe::fossil(*field, *fossil));
    auto* object = dynamic_cast<FossilObject*>(made.get());
    ASSERT_NE(object, nullptr);
    // Both the class and the type's identity are checked, and the view also points back to the
    // fossil, which therefore has to outlive the object.
    auto* view = dynamic_cast<FossilViewDefault*>(object->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(object->primaryView(), view);
    EXPECT_EQ(&view->type(), &FossilType::Fossil_4x2);
    EXPECT_EQ(view->rotation(), &FossilRotation::RotateLeft);
    EXPECT_EQ(view->fossil(), fossil.get());
    EXPECT_EQ(view->sortLayer(), 100);
    // The score pickup's picture is the same kind of view, owned by the caller.
    FossilView* picture = Probe::fossilView(*field, *fossil);
    EXPECT_NE(dynamic_cast<FossilViewDefault*>(picture), nullptr);
    // Nothing has taken over this second view, so the test disposes of it; the object's own view
    // goes with the object.
    picture->dispose();
}

// Two tiled pieces of one cell share its node; switching one out of the network withdraws its
// request and has its view draw the tile alone; the wave spawn's hiding does the same.
TEST_F(FieldObjectFactoryTest, ATiledObjectSwitchedOutOfItsNetworkDrawsItsTileAlone) {
    // Chocolate of level 1 and a volcano of level 3 use the same lava renderer, so they meet on
    // one node of the cell. The different levels let the node's highest level show which of them
    // still counts.
    Owned<CoverBound> lava(CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 1, false));
    Owned<CoverBound> volcano(CoverBound::Make(board.field, CoverBound::TYPE_VOLCANO, 3, false));
    OwnedObject first(Probe::cover(*field, cell(), *lava));
    OwnedObject second(Probe::cover(*field, cell(), *volcano));
    auto* a = static_cast<TiledObject*>(first.get());
    auto* b = static_cast<TiledObject*>(second.get());
    TileRendererNode* node = field->ground().lavaTiles.getTile(1, 2);
    ASSERT_EQ(a->node(), node);
    ASSERT_EQ(b->node(), node);
    // Two references for each piece make 4, but just one tile request for each makes 2. The node's
    // level is the highest among the requests, here 3.
    EXPECT_EQ(node->refCount(), 4) << "each piece's factory reference and its own";
    EXPECT_EQ(node->tileRequests(), 2);
    EXPECT_EQ(node->getMaxLevel(), 3);
    b->setTileStatus(false);
    EXPECT_FALSE(b->getTileStatus());
    // A piece out of the network must still be visible, so its view changes to drawing a tile
    // without neighbours.
    EXPECT_TRUE(b->tiledView()->isolatedTile());
    EXPECT_EQ(node->tileRequests(), 1);
    EXPECT_EQ(node->getMaxLevel(), 1) << "the switched-off piece no longer counts";
    // Without a guard against the same status, this call would withdraw a second request, the one
    // that belongs to the other piece, and the count would fall to 0.
    b->setTileStatus(false);
    EXPECT_EQ(node->tileRequests(), 1) << "the same status again changes nothing";
    a->hideWaveSpawn();
    EXPECT_FALSE(a->getTileStatus());
    EXPECT_EQ(node->tileRequests(), 0);
    // This piece has withdrawn its request already, so disposing of it takes just its reference,
    // from 4 to 3; the next goes to 2, which are the factory's references of both pieces.
    second.reset();
    EXPECT_EQ(node->refCount(), 3);
    first.reset();
    EXPECT_EQ(node->refCount(), 2) << "the node stays filed without requests";
    EXPECT_EQ(field->ground().lavaTiles.getTile(1, 2), node);
}

// A cell the renderer cannot file (beyond the spiral index's range) fails the tiled piece after
// its view was made: the view goes back to its pool and no node is held.
TEST_F(FieldObjectFactoryTest, APieceThatFailsMidwayGivesBackWhatItMade) {
    // Owned by the test and not part of the board. Its row is so far out that filing a node for it
    // fails, and that step comes after the view has been made.
    Owned<EngineCell> far(EngineCell::Make(-40000, 7));
    Owned<CoverBound> chocolate(
        CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 0, false));
    Owned<SubchipEnergycube> cube(SubchipEnergycube::Make());
    // Warm pools, so that their idle counts compare.
    TiledView::Make(field->ground().lavaTiles, TiledObject::TYPE_CHOCOLATE, 237, 0)->dispose();
    SubchipView::Make("energycube")->dispose();
    auto& tiledViews = kestrel::FreeList<TiledView>::Immortal();
    auto& subchipViews = kestrel::FreeList<SubchipView>::Immortal();
    const size_t tiledIdle = tiledViews.idleCount();
    const size_t subchipIdle = subchipViews.idleCount();
    // The test asks just for some error, as the text comes from the renderer's index and not from
    // the factory.
    EXPECT_NE(FactoryErrorOf([&] { Probe::cover(*field, *far, *chocolate); }), "no error");
    EXPECT_NE(FactoryErrorOf([&] { Probe::subchip(*field, *far, *cube); }), "no error");
    // A lower count would mean that the view was not given back when the error passed through the
    // factory.
    EXPECT_EQ(tiledViews.idleCount(), tiledIdle) << "the view is back in its pool";
    EXPECT_EQ(subchipViews.idleCount(), subchipIdle);
    EXPECT_EQ(nodes(), 0u);
    EXPECT_EQ(field->objectCount(), 0u);
}

// A made object goes on the field like any other: its view joins the draw list and leaves it.
TEST_F(FieldObjectFactoryTest, AMadeObjectJoinsTheFieldWithItsView) {
    Owned<CoverBound> cover(CoverBound::Make(board.field, CoverBound::TYPE_CHOCOLATE, 0, false));
    // Held by a bare pointer on purpose: addObject hands the object to the field, and removeObject
    // disposes of it. An OwnedObject would dispose of it a second time.
    CellLayerObject* object = Probe::cover(*field, cell(), *cover);
    ASSERT_NE(object, nullptr);
    field->addObject(*object);
    EXPECT_EQ(object->view()->container(), &field->viewContainer);
    // The view is drawn with the token of its object, so both have the same place in the order.
    EXPECT_EQ(object->view()->token(), object->orderToken());
    field->removeObject(*object);
    // The object is gone after the removal, so from here just the field and its renderer are
    // asked.
    EXPECT_EQ(field->objectCount(), 0u);
    EXPECT_EQ(field->ground().lavaTiles.tiledCount(), 0u)
        << "removing disposes the object and its request";
}

// A factory that raises inside an engine report (here the turn's opening, whose screen
// observer asks for the object) stays at that report's boundary: one error report naming the
// report and the message, nothing added to the field, and the game goes on.
struct ReportCase {
    // Becomes the suffix of the test's name, for which googletest accepts letters, digits and
    // underscores and needs each to be unique.
    const char* name;
    const char* message;
    // Receives the engine as well, because the blocker case needs its board to make a valid cover
    // first.
    std::function<void(GameField&, Match3Engine&)> call;
};

class GameFieldFactoryReportTest : public ::testing::TestWithParam<ReportCase> {
protected:
    // The reports are kept by static functions of CrashHandler and not by the fixture, so they
    // outlive a test. They are cleared after the start, so that the test counts its own, and again
    // in TearDown for whatever runs next.
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
    }
    void TearDown() override { CrashHandler::clear(); }

    testsupport::FieldHarness harness;
};

TEST_P(GameFieldFactoryReportTest, AFactoryErrorInsideAReportIsReportedOnceAndTheGameGoesOn) {
    using Lines = std::vector<std::string>;
    const ReportCase& c = GetParam();
    GameField& field = harness.field();
    // Takes the place of the harness's observer for one move and calls the factory from inside the
    // turn's opening report.
    struct Asking : testsupport::FieldHarness::Observer {
        std::function<void()> ask;
        size_t objectsBefore = 0;
        size_t objectsAfter = 0;
        void onTurnBegins(GameField& f, int32_t) override {
            objectsBefore = f.objectCount();
            // The call is moved out and cleared before it runs, so it happens once even if it
            // raises; a later turn seen by this observer finds nothing to ask. The clearing is
            // explicit, since a moved-from std::function has no defined content.
            std::function<void()> once = std::move(ask);
            ask = nullptr;
            // Counted also when the call raises, as it is meant to.
            struct Count {
                GameField& field;
                size_t& after;
                // The destructor runs while the error passes through, so the count is taken
                // straight after the failing call and before the move adds effects.
                ~Count() { after = field.objectCount(); }
            } count{f, objectsAfter};
            if (once)
                once();
        }
    } asking;
    harness.loadGame(GEMVALE_TEST_DATA "/../../data/levels/demo.match3", 1);
    // The field has to accept moves before one can be submitted; the wait below then steps it
    // until it stands ready for the player.
    field.setInteractive(true);
    ASSERT_TRUE(harness.stepUntil([&] { return field.state() == GameField::StateReadyForMove; }));
    // The capture starts after loading, so warnings from the level's start aren't among the lines
    // searched later.
    testing_support::LogCapture capture;
    // The observer is a local of this test, while the field lives on in the fixture. The harness's
    // own observer is therefore set again further down, before this one goes out of scope.
    field.setObserver(&asking);
    asking.ask = [&] { c.call(field, harness.engine()); };
    // The move opens a turn, which calls onTurnBegins and with it the failing factory. The error
    // must not come out of this call: it still reports success.
    ASSERT_TRUE(harness.submitBestMove());
    // Counted around the failing call: the move itself shows effects.
    EXPECT_EQ(asking.objectsAfter, asking.objectsBefore) << "nothing added";
    // The handler's entry holds just the report's code. The name of the engine report and the
    // factory's message are in the log line searched for below.
    EXPECT_EQ(CrashHandler::reports(), (Lines{"Match3 engine error 'report_failed'"}));
    size_t found = 0;
    // Other warnings may be present, so the matching lines are counted rather than the whole log
    // compared. Exactly one rules out both a swallowed error and one reported twice.
    for (const auto& line : capture.at("warning"))
        found += line.text == "Match3 engine error 'report_failed'[null]: onTurnBegins failed: " +
                                  std::string(c.message);
    EXPECT_EQ(found, 1u);
    EXPECT_TRUE(harness.engine().failure().empty()) << "the engine never sees the error";
    // The game goes on to its next wait.
    field.setObserver(&harness.observer());
    field.startProcessing();
    // The end of the game also stops the waiting, so an unexpected end fails at the state check
    // below instead of running until the steps are used up.
    ASSERT_TRUE(harness.stepUntil(
        [&] { return field.state() == GameField::StateReadyForMove || field.isEnded(); }));
    EXPECT_EQ(field.state(), GameField::StateReadyForMove);
    // Still one: the turn that went on after the failure raised nothing new.
    EXPECT_EQ(CrashHandler::reports().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryUnknownKind, GameFieldFactoryReportTest,
    ::testing::Values(
        ReportCase{"CoverClass", "unknown engine cover",
                   [](GameField& field, Match3Engine&) {
                       // Owned, so the piece is disposed of when the error leaves the lambda.
                       Owned<Cover> cover(new UnlistedCover);
                       // The temporary cell lives until the end of the full expression, so it
                       // exists for the whole factory call. It isn't a cell of the level, and the
                       // cover is refused before that could matter.
                       Probe::cover(field, *Owned<EngineCell>(EngineCell::Make(0, 0)), *cover);
                   }},
        ReportCase{"BlockerType", "unknown engine cover",
                   [](GameField& field, Match3Engine& engine) {
                       // Made as a valid stone blocker; the type is then set to TypeCount, one
                       // that names no blocker, so that the type table refuses it and not the
                       // lookup of the class.
                       Owned<CoverBound> cover(CoverBound::Make(engine.field(), 3, 0, false));
                       cover->type = CoverBound::TypeCount;
                       Probe::cover(field, *Owned<EngineCell>(EngineCell::Make(0, 0)), *cover);
                   }},
        ReportCase{"TileClass", "unknown engine tile",
                   [](GameField& field, Match3Engine&) {
                       Owned<Tile> tile(new UnlistedTile);
                       Probe::tile(field, *Owned<EngineCell>(EngineCell::Make(0, 0)), *tile);
                   }},
        ReportCase{"SubchipClass", "unknown engine subchip",
                   [](GameField& field, Match3Engine&) {
                       // A plain local is enough, as this piece has no dispose that deletes it.
                       UnlistedSubchip subchip;
                       Probe::subchip(field, *Owned<EngineCell>(EngineCell::Make(0, 0)), subchip);
                   }},
        ReportCase{"PlateClass", "unknown engine plate",
                   [](GameField& field, Match3Engine&) {
                       // A plate lies on a border and not in a cell, so this case makes a border
                       // of its own, which is disposed of after the plate.
                       Owned<EngineBorder> border(EngineBorder::Make(0, 0, true));
                       Owned<Plate> plate(new UnlistedPlate);
                       Probe::plate(field, *border, *plate);
                   }}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match3
