// The single-cell cover and tile objects on a field: the butterflies' chain shake, levels,
// deaths, tag, tile status and links to their neighbours; the receivers' pictures and deaths;
// the placeholders' load requests on their main piece and their empty view; the aquarium
// register; and the belt's arrows drawn as the belt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "error/Error.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/AquariumManager.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverButterflyConnetctorView.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/MultipieceLoaderObject.h"
#include "match3/game/field/cover/MultipieceLoaderView.h"
#include "match3/game/field/cover/RecieverObject.h"
#include "match3/game/field/cover/RecieversView.h"
#include "match3/game/field/cover/TileViewButterfly.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BeltObject.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/cover/CoverLayer.h"
#include "math/Matrix2D.h"

namespace match3 {
namespace {

using namespace destruction_test;

std::string Num(const char* effect, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%g)", effect, value);
    return text;
}

// A picture that notes its name when drawn and which way its x axis points on the stage.
class Probe final : public kestrel::DisplayObject {
public:
    Probe(std::string name, Lines* log) : name_(std::move(name)), log_(log) {}
    void doOwnRender(kestrel::Render2D& render) override {
        const kestrel::Matrix2D& m = render.getCurrentMatrix();
        const char* axis = std::fabs(m.c) < 1e-9 && m.a > 0   ? " right"
                           : std::fabs(m.a) < 1e-9 && m.c > 0 ? " down"
                                                              : " turned otherwise";
        log_->push_back(name_ + axis);
    }

private:
    std::string name_;
    Lines* log_;
};

class SingleCellObjectsTest : public DestructionFixture {
protected:
    // The field's pictures of the links and the receivers note their draws.
    void probePictures() {
        GameFieldResources& r = harness.resources();
        for (auto [member, name] :
             {std::pair{&GameFieldResources::redButterflyConnector, "RedButterflyConnection"},
              std::pair{&GameFieldResources::violetButterflyConnector, "VioletButterflyConnection"},
              std::pair{&GameFieldResources::coverRecieverEnergyCube,
                        "CoverEnergyCubeReciever_1_1"},
              std::pair{&GameFieldResources::coverRecieverJam, "CoverJamReciever_1_1"}})
            r.*member = kestrel::DisplayObject::Make<Probe>(name, &drawn);
    }
    // The probes drawn in a frame, sorted (views of one layer draw in token order).
    Lines frame() {
        drawn.clear();
        harness.renderView();
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    }
    // Each butterfly's links as a grid like the board's: 'R' right, 'D' down, 'B' both, '-'
    // none, '.' no butterfly.
    std::vector<std::string> links(const std::vector<std::string>& rows) {
        std::vector<std::string> out = rows;
        for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
            for (int32_t c = 0; c < static_cast<int32_t>(rows[r].size()); ++c) {
                char& mark = out[r][static_cast<size_t>(c)];
                if (mark == '.')
                    continue;
                const CoverButterflyConnetctorView& view = *butterflyAt(r, c).connectorView();
                mark = view.right() ? (view.down() ? 'B' : 'R') : (view.down() ? 'D' : '-');
            }
        }
        return out;
    }

    SingleCellObjectsTest() {
        board = std::make_unique<AsciiBoard>(R"(
            a b c d a b
            b c d a b c
            c d a b c d
            d a b c d a
            a b c d a b
            b c d a b c
        )");
    }

    // Butterflies of the grid's letters ('r' red, 'v' violet, 'w' of type 5, '.' none) put on
    // the board's cells, then every cell loaded and the tile updates run.
    void butterflies(const std::vector<std::string>& rows) {
        // The butterflies of an earlier case go first, with their objects.
        field().reset();
        for (int32_t r = 0; r < 6; ++r) {
            for (int32_t c = 0; c < 6; ++c) {
                if (Cover* old = cell(r, c).covers.find(CoverLayer::Butterfly)) {
                    cell(r, c).covers.extract(board->field, old);
                    old->dispose();
                }
            }
        }
        for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
            for (int32_t c = 0; c < static_cast<int32_t>(rows[r].size()); ++c) {
                const char mark = rows[r][static_cast<size_t>(c)];
                if (mark == '.')
                    continue;
                CoverButterfly* cover = CoverButterfly::Make(board->field, mark == 'r' ? 0 : 1, 1);
                if (mark == 'w')
                    cover->butterflyType = 5;
                cell(r, c).putCover(board->field, cover);
            }
        }
        field().reset();
        for (int32_t r = 0; r < 6; ++r)
            for (int32_t c = 0; c < 6; ++c)
                field().cells().loadCell(r, c);
        field().update(0);
        takeEffects();
    }
    CoverButterfly& coverAt(int32_t row, int32_t column) {
        return *static_cast<CoverButterfly*>(cell(row, column).covers.find(CoverLayer::Butterfly));
    }
    ButterflyObject& butterflyAt(int32_t row, int32_t column) {
        auto* object =
            dynamic_cast<ButterflyObject*>(field().cells().getObjectMapping(coverAt(row, column)));
        EXPECT_NE(object, nullptr) << row << "," << column;
        return *object;
    }
    double shakeTime() { return harness.field().constants.CoverButterflyShakeTime; }
    double shakeOffset() { return harness.field().constants.CoverButterflyShakeTimeOffset; }

    Lines drawn;
};

// A level lost at the hit butterfly: its level effect with the cover's new level, then the
// shakes of the walk in its order, up to three steps away, each once.
TEST_F(SingleCellObjectsTest, ALostLevelShakesTheChainOfSameColouredButterflies) {
    const double t = shakeTime();
    const double o = shakeOffset();
    ASSERT_GT(t, 0);
    ASSERT_GT(o, 0);
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int32_t row, column;
        Lines effects;
    };
    const Case cases[] = {
        {"alone", {"r....."}, 0, 0, {"RedButterFlyLevelDestroy(0)", "ShakeButterfly1(0)"}},
        {"five in a line",
         {"rrrrr."},
         0,
         0,
         {"RedButterFlyLevelDestroy(0)", "ShakeButterfly1(0)", Num("ShakeButterfly1", t),
          Num("ShakeButterfly2", 2 * t), Num("ShakeButterfly3", 3 * t)}},
        {"a violet neighbour",
         {"rv....", "r....."},
         0,
         0,
         {"RedButterFlyLevelDestroy(0)", "ShakeButterfly1(0)", Num("ShakeButterfly1", t)}},
        // Above first, then below: the second waits one offset more.
        {"two neighbours",
         {".r....", ".r....", ".r...."},
         1,
         1,
         {"RedButterFlyLevelDestroy(0)", "ShakeButterfly1(0)", Num("ShakeButterfly1", t),
          Num("ShakeButterfly1", t + o)}},
        // Any type but red is violet; the walk joins equal types only.
        {"violet of another type",
         {"wwv..."},
         0,
         0,
         {"VioletButterFlyLevelDestroy(0)", "ShakeButterfly1(0)", Num("ShakeButterfly1", t)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        butterflies(c.grid);
        CoverButterfly& cover = coverAt(c.row, c.column);
        ButterflyObject& object = butterflyAt(c.row, c.column);
        cover.level = 0;
        field().onButterflyLevelDestroyed(&cover);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(object.blockerView()->level(), 0);
        EXPECT_TRUE(CrashHandler::reports().empty());
    }
}

TEST_F(SingleCellObjectsTest, ADestroyedButterflyPlaysItsDeathUnlessItsScoreWasShown) {
    struct Case {
        char mark;
        bool scored;
        Lines effects;
    };
    const Case cases[] = {
        {'r', false, {"RedButterflyDestroy"}},        {'v', false, {"VioletButterflyDestroy"}},
        {'w', false, {"VioletButterflyDestroy"}},     {'r', true, {"RedButterflyScoreDestroy"}},
        {'w', true, {"VioletButterflyScoreDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.mark) + (c.scored ? " scored" : ""));
        butterflies({std::string(1, c.mark)});
        CoverButterfly& cover = coverAt(0, 0);
        ButterflyObject& object = butterflyAt(0, 0);
        if (c.scored) {
            // As the score pickups show it.
            cover.added_to_score = true;
            object.destyroyWithPickUps(cover);
        }
        field().onCoverDestroyed(&cover, 0);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_NE(object.deadFX(), nullptr);
        EXPECT_TRUE(CrashHandler::reports().empty());
    }
}

TEST_F(SingleCellObjectsTest, TheConnectorTagHidesOnlyTheButterflyPicture) {
    butterflies({"r"});
    ButterflyObject& object = butterflyAt(0, 0);
    object.notifyTag(ButterflyObject::ConnectorTag, "hide");
    EXPECT_FALSE(object.blockerView()->visible());
    EXPECT_TRUE(object.tileView()->visible());
    EXPECT_TRUE(object.connectorView()->visible());
    object.notifyTag("other", "show");
    EXPECT_FALSE(object.blockerView()->visible());
    object.notifyTag(ButterflyObject::ConnectorTag, "show");
    EXPECT_TRUE(object.blockerView()->visible());
}

TEST_F(SingleCellObjectsTest, AButterflysTileStatusHoldsOrWithdrawsItsRequest) {
    butterflies({"r"});
    ButterflyObject& object = butterflyAt(0, 0);
    TileRendererNode* node = object.node();
    ASSERT_EQ(node, field().ground().butterflyRedTiles.getTile(0, 0));
    EXPECT_EQ(node->tileRequests(), 1);
    for (bool status : {false, false, true, true}) {
        object.setTileStatus(status);
        EXPECT_EQ(object.getTileStatus(), status);
        EXPECT_EQ(node->tileRequests(), status ? 1 : 0);
        EXPECT_EQ(object.tileView()->isolatedTile(), !status);
    }
    object.hideWaveSpawn();
    EXPECT_EQ(node->tileRequests(), 0);
}

// The picture is drawn as an overlay over a chip (every cell of this board has one) and not
// over an empty cell.
TEST_F(SingleCellObjectsTest, AButterflyOverAChipIsDrawnAsAnOverlay) {
    butterflies({"r"});
    ButterflyObject& object = butterflyAt(0, 0);
    EXPECT_TRUE(object.blockerView()->overlay);
    Chip* chip = cell(0, 0).currentChip;
    cell(0, 0).currentChip = nullptr;
    object.updateTile(0, 0);
    EXPECT_FALSE(object.blockerView()->overlay);
    cell(0, 0).currentChip = chip;
}

TEST_F(SingleCellObjectsTest, AReceiversDeathDependsOnItsTypeAndItsShownScore) {
    struct Case {
        int32_t type;
        bool scored;
        const char* effect;
    };
    const Case cases[] = {
        {CoverReciever::TYPE_ENERGYCUBE, false, "DestroyEnergyCubeReciever"},
        {CoverReciever::TYPE_ENERGYCUBE, true, "DestroyOnlyEnergyCubeReciever"},
        {CoverReciever::TYPE_JAM, false, "DestroyJamReciever"},
        {CoverReciever::TYPE_JAM, true, "DestroyOnlyJamReciever"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        CoverReciever& cover = shownCover(CoverReciever::Make(board->field, c.type));
        cover.added_to_score = c.scored;
        auto* object = dynamic_cast<RecieverObject*>(field().cells().getObjectMapping(cover));
        ASSERT_NE(object, nullptr);
        field().onCoverDestroyed(&cover, 0);
        EXPECT_EQ(takeEffects(), Lines{c.effect});
        EXPECT_NE(object->deadFX(), nullptr);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A piece of a cover of two: the main piece stands in an unloaded cell.
class TwoPieceCover final : public Cover {
public:
    explicit TwoPieceCover(Cover& main) : main_(main) {}
    int32_t getLayer() const override { return 3; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return false; }
    void enumerate_pieces(Field&, std::vector<Cover*>& out) override {
        out.push_back(&main_);
        out.push_back(this);
    }

private:
    Cover& main_;
};

// Links look only right and down, to a loaded neighbour whose butterfly has the same engine
// type ('w' is violet on screen but of type 5).
TEST_F(SingleCellObjectsTest, ButterfliesLinkOnlyRightAndDownToNeighboursOfTheirType) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"two reds side by side", {"rr"}, {"R-"}},
        {"a red and a violet", {"rv"}, {"--"}},
        {"a column of violets", {"v", "v"}, {"D", "-"}},
        {"a square of reds", {"rr", "rr"}, {"BD", "R-"}},
        {"a gap between", {"r.r"}, {"-.-"}},
        {"a violet and another type", {"vw", "ww"}, {"-D", "R-"}},
        {"at the board's edge", {".....r", ".....r"}, {".....D", ".....-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        butterflies(c.rows);
        EXPECT_EQ(links(c.rows), c.links);
    }
}

// A neighbour that is destroyed or no longer loaded loses its link once the cell is
// revalidated, not before.
TEST_F(SingleCellObjectsTest, ALinkGoesWithItsNeighbourOnceTheCellIsRevalidated) {
    butterflies({"rr", "r."});
    ButterflyObject& object = butterflyAt(0, 0);
    coverAt(0, 1).destroyTimestamp = 0;
    EXPECT_EQ(links({"rr", "r."}), (std::vector<std::string>{"B-", "-."}));
    object.updateTile(0, 0);
    EXPECT_EQ(links({"rr", "r."}), (std::vector<std::string>{"D-", "-."}));
    field().cells().unloadCell(1, 0);
    object.updateTile(0, 0);
    EXPECT_FALSE(object.connectorView()->down());
}

// The left butterfly of a pair draws its colour's link unturned, the upper one of a column
// turned to point down; the other views of the colour draw nothing, and so does a link view
// of any other type.
TEST_F(SingleCellObjectsTest, ALinkIsDrawnInItsColourTowardsTheRightAndDownwards) {
    probePictures();
    butterflies({"rrv", "r.v"});
    EXPECT_EQ(frame(), (Lines{"RedButterflyConnection down", "RedButterflyConnection right",
                              "VioletButterflyConnection down"}));
    CoverButterflyConnetctorView* odd = CoverButterflyConnetctorView::Make(1);
    odd->updateTile(field(), 0, 0);
    ASSERT_TRUE(odd->right());
    CellLayerObject* shown = CellLayerObject::Make(*odd, 0);
    field().addObject(*shown);
    shown->placeAtCellPosition(0, 0);
    EXPECT_EQ(frame().size(), 3u);
    field().removeObject(*shown);
}

// A receiver shows its type's picture; a placeholder piece's view is on the board with the
// effects and draws nothing.
TEST_F(SingleCellObjectsTest, AReceiverShowsItsTypesPictureAndAPlaceholderNothing) {
    probePictures();
    shownCover(CoverReciever::Make(board->field, CoverReciever::TYPE_ENERGYCUBE), 0, 0);
    EXPECT_EQ(frame(), Lines{"CoverEnergyCubeReciever_1_1 right"});
    shownCover(CoverReciever::Make(board->field, CoverReciever::TYPE_JAM), 0, 1);
    EXPECT_EQ(frame(), (Lines{"CoverEnergyCubeReciever_1_1 right", "CoverJamReciever_1_1 right"}));

    CoverBound* main = CoverBound::Make(board->field, CoverBound::TYPE_HONEY, 1, false);
    cell(3, 0).putCover(board->field, main);
    TwoPieceCover piece(*main);
    MultipieceLoaderObject* loader = MultipieceLoaderObject::Make(piece);
    const size_t views = field().viewContainer.viewCount();
    field().addObject(*loader);
    loader->placeAtCellPosition(0, 2);
    EXPECT_EQ(field().viewContainer.viewCount(), views + 2) << "its own and its main piece's";
    EXPECT_EQ(loader->view()->sortLayer(), SortLayer::Effect);
    EXPECT_EQ(frame().size(), 2u);
    field().removeObject(*loader);
    field().update(0);
}

// Each view's clone has its parameters; a second dispose is refused.
TEST_F(SingleCellObjectsTest, TheSmallViewsCloneTheirParametersAndRefuseASecondDispose) {
    CoverButterflyConnetctorView* link =
        CoverButterflyConnetctorView::Make(CoverViewBlocker::TYPE_VIOLETBUTTERFLY);
    TileViewButterfly* ground = TileViewButterfly::Make(field().ground().butterflyVioletTiles,
                                                        TiledObject::TYPE_BUTTERFLY_VIOLET, 299, 0);
    ground->update_level(2);
    RecieversView* receiver = RecieversView::Make(CoverReciever::TYPE_JAM);
    MultipieceLoaderView* loader = MultipieceLoaderView::Make();
    auto* linkCopy = dynamic_cast<CoverButterflyConnetctorView*>(link->clone());
    auto* groundCopy = dynamic_cast<TileViewButterfly*>(ground->clone());
    auto* receiverCopy = dynamic_cast<RecieversView*>(receiver->clone());
    auto* loaderCopy = dynamic_cast<MultipieceLoaderView*>(loader->clone());
    ASSERT_TRUE(linkCopy && groundCopy && receiverCopy && loaderCopy);
    EXPECT_EQ(linkCopy->getButerglyViweType(), CoverViewBlocker::TYPE_VIOLETBUTTERFLY);
    EXPECT_EQ(linkCopy->sortLayer(), SortLayer::CoverButterflyConnector);
    EXPECT_EQ(ground->sortLayer(), SortLayer::ButterflyTiles) << "kept when the level changes";
    EXPECT_EQ(groundCopy->getLevel(), 2);
    EXPECT_EQ(groundCopy->tiledType(), TiledObject::TYPE_BUTTERFLY_VIOLET);
    EXPECT_EQ(groundCopy->sortLayer(), SortLayer::ButterflyTiles);
    EXPECT_TRUE(groundCopy->isolatedTile()) << "a clone draws its tile alone";
    EXPECT_EQ(receiverCopy->type(), CoverReciever::TYPE_JAM);
    EXPECT_EQ(receiverCopy->sortLayer(), SortLayer::CoverReciever);
    EXPECT_EQ(loaderCopy->sortLayer(), SortLayer::Effect);
    for (ObjectView* view : std::vector<ObjectView*>{link, ground, receiver, loader, linkCopy,
                                                     groundCopy, receiverCopy, loaderCopy}) {
        view->dispose();
#if !defined(GEMVALE_ASAN)
        try {
            view->dispose();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "double free");
        }
#endif
    }
}

TEST_F(SingleCellObjectsTest, APlaceholderHoldsOneRequestOnItsMainPieceWhileOnTheField) {
    CoverBound* main = CoverBound::Make(board->field, CoverBound::TYPE_HONEY, 1, false);
    cell(3, 0).putCover(board->field, main);
    TwoPieceCover piece(*main);
    MultipieceLoaderObject* loader = MultipieceLoaderObject::Make(piece);
    EXPECT_EQ(loader->cover, &piece);
    field().addObject(*loader);
    EXPECT_EQ(loader->requests(), std::vector<Cover*>{main});
    ASSERT_NE(field().cells().getObjectMapping(*main), nullptr)
        << "the main piece's object is made";
    EXPECT_EQ(field().cells().coverLoadRequests(*main), 1);

    // The main piece's own cell loaded and unloaded again: the loader's request keeps it.
    field().cells().loadCell(3, 0);
    EXPECT_EQ(field().cells().coverLoadRequests(*main), 2);
    field().cells().unloadCell(3, 0);
    EXPECT_EQ(field().cells().coverLoadRequests(*main), 1);
    EXPECT_NE(field().cells().getObjectMapping(*main), nullptr);

    field().removeObject(*loader);
    EXPECT_EQ(field().cells().getObjectMapping(*main), nullptr) << "the last request released it";
    field().update(0);
}

class RecordingAquarium final : public AquariumManager::Aquarium {
public:
    void setHasTask(bool hasTask) override { heard.push_back(hasTask); }
    std::vector<bool> heard;
};

TEST_F(SingleCellObjectsTest, TheAquariumManagerTellsItsAquariumsOnlyOfAChange) {
    AquariumManager& manager = field().aquariumManager;
    RecordingAquarium a, b, c;
    manager.registerAquarium(a);
    manager.registerAquarium(b);
    manager.registerAquarium(c);
    // This level has no aquarium goal: the answer stays false.
    EXPECT_FALSE(manager.computeHasTask());
    manager.onTaskChanged();
    manager.reloadFromEngine();
    EXPECT_FALSE(manager.hasTask());
    EXPECT_TRUE(a.heard.empty());
    // The last entry takes the freed place.
    manager.unregisterAquarium(a);
    EXPECT_EQ(manager.aquariums(), (std::vector<AquariumManager::Aquarium*>{&c, &b}));
    manager.unregisterAquarium(a);
    EXPECT_EQ(manager.aquariums().size(), 2u);
    manager.unregisterAquarium(b);
    manager.unregisterAquarium(c);
}

// The arrows take the belt's token, and at each prerender its matrix and alpha; they are
// filed one layer above it.
TEST_F(SingleCellObjectsTest, ABeltsArrowsAreDrawnWithTheBeltsTokenMatrixAndAlpha) {
    BeltTile& tile = shownTile(BeltTile::Make(board->field, 0, 2));
    auto* belt = dynamic_cast<BeltObject*>(field().cells().getObjectMapping(tile));
    ASSERT_NE(belt, nullptr);
    TileViewBelt& view = *belt->beltView();
    TileViewBeltArrows& arrows = *belt->arrowsView();
    EXPECT_EQ(view.sortLayer(), BeltObject::BeltLayer);
    EXPECT_EQ(arrows.sortLayer(), BeltObject::BeltLayer + 2);
    field().update(0);
    EXPECT_NE(view.token(), nullptr);
    EXPECT_EQ(arrows.token(), view.token());
    belt->placeAtPosition(30, 40);
    ASSERT_NE(belt->containerTransform(), nullptr);
    belt->containerTransform()->alpha.setBase(0.5);
    field().update(0);
    EXPECT_EQ(arrows.matrix().tx, view.matrix().tx);
    EXPECT_EQ(arrows.matrix().ty, view.matrix().ty);
    EXPECT_EQ(view.matrix().tx, 30);
    EXPECT_EQ(arrows.alpha(), view.alpha());
    EXPECT_EQ(view.alpha(), 0.5);
}

}  // namespace
}  // namespace match3
