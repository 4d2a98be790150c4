// The single-cell cover and tile objects on a field: the butterflies' chain shake, levels,
// deaths, tag and tile status; the receivers' deaths; the placeholders' load requests on
// their main piece; the aquarium register; and the belt's arrows drawn as the belt.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cover/AquariumManager.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/MultipieceLoaderObject.h"
#include "match3/game/field/cover/RecieverObject.h"
#include "match3/game/field/tile/BeltObject.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {
namespace {

using namespace destruction_test;

std::string Num(const char* effect, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s(%g)", effect, value);
    return text;
}

class SingleCellObjectsTest : public DestructionFixture {
protected:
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
                field().loadCell(r, c);
        field().update(0);
        takeEffects();
    }
    CoverButterfly& coverAt(int32_t row, int32_t column) {
        return *static_cast<CoverButterfly*>(cell(row, column).covers.find(CoverLayer::Butterfly));
    }
    ButterflyObject& butterflyAt(int32_t row, int32_t column) {
        auto* object =
            dynamic_cast<ButterflyObject*>(field().getObjectMapping(coverAt(row, column)));
        EXPECT_NE(object, nullptr) << row << "," << column;
        return *object;
    }
    double shakeTime() { return harness.field().constants.CoverButterflyShakeTime; }
    double shakeOffset() { return harness.field().constants.CoverButterflyShakeTimeOffset; }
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
    ASSERT_EQ(node, field().butterflyRedTiles.getTile(0, 0));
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
        auto* object = dynamic_cast<RecieverObject*>(field().getObjectMapping(cover));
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

TEST_F(SingleCellObjectsTest, APlaceholderHoldsOneRequestOnItsMainPieceWhileOnTheField) {
    CoverBound* main = CoverBound::Make(board->field, CoverBound::TYPE_HONEY, 1, false);
    cell(3, 0).putCover(board->field, main);
    TwoPieceCover piece(*main);
    MultipieceLoaderObject* loader = MultipieceLoaderObject::Make(piece);
    EXPECT_EQ(loader->cover, &piece);
    field().addObject(*loader);
    EXPECT_EQ(loader->requests(), std::vector<Cover*>{main});
    ASSERT_NE(field().getObjectMapping(*main), nullptr) << "the main piece's object is made";
    EXPECT_EQ(field().coverLoadRequests(*main), 1);

    // The main piece's own cell loaded and unloaded again: the loader's request keeps it.
    field().loadCell(3, 0);
    EXPECT_EQ(field().coverLoadRequests(*main), 2);
    field().unloadCell(3, 0);
    EXPECT_EQ(field().coverLoadRequests(*main), 1);
    EXPECT_NE(field().getObjectMapping(*main), nullptr);

    field().removeObject(*loader);
    EXPECT_EQ(field().getObjectMapping(*main), nullptr) << "the last request released it";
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
    auto* belt = dynamic_cast<BeltObject*>(field().getObjectMapping(tile));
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
