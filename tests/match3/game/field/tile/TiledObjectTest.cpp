// Tiled objects on a loaded board: the tile request that follows the tile status, the level an
// effect shows, the golden tile's level effect, the chip sunk into a jam tile, the idle particle
// of hot lava, and the connection masks of road views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "lua/LuaState.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/tile/EmbedView.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TileViewRoad.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/tile/TiledView.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using destruction_test::Lines;
using testing::AsciiBoard;
using testsupport::FieldHarness;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // The jam tileset sinks chips into its tiles.
    writer.symbol("GameField.Energy_Embed", writer.compound({}));
    writer.symbol("GameField.Effects.Hot_lava_idle", writer.particleEffect({}));
    return {writer.content(), destruction_test::RecordingEffects(), ""};
}

class TiledObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 3, 3, false);
    }
    void TearDown() override {
        field().reset();
        for (Cover* cover : covers_)
            cover->dispose();
        for (Tile* tile : tiles_)
            tile->dispose();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }

    TiledObject& hotlava(int32_t row, int32_t column, int32_t level = 0) {
        Cover* cover = CoverBound::Make(board->field, CoverBound::TYPE_HOTLAVA, level, false);
        covers_.push_back(cover);
        return tiled(field().cells().createCoverEntity(cell(row, column), cover));
    }
    TiledObject& golden(int32_t level) {
        Tile* tile = TileEngineGold::Make(board->field, level);
        tiles_.push_back(tile);
        return tiled(field().cells().createTileEntity(cell(1, 1), tile));
    }
    TiledObject& jam() {
        Tile* tile = TileEngineJam::Make(board->field);
        tiles_.push_back(tile);
        return tiled(field().cells().createTileEntity(cell(1, 1), tile));
    }
    static TiledObject& tiled(CellLayerObject* object) {
        auto* made = dynamic_cast<TiledObject*>(object);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    Lines takeEffects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    // Row 3 and column 3 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
    std::vector<Cover*> covers_;
    std::vector<Tile*> tiles_;
};

// One request after Make; the status switches it and isolates the view, the same status twice
// changes nothing, and a hidden wave spawn leaves the area at once.
TEST_F(TiledObjectTest, TheTileRequestFollowsTheTileStatus) {
    TiledObject& object = hotlava(1, 1);
    TileRendererNode* node = object.node();
    ASSERT_EQ(node, field().ground().hotlavaTiles.getTile(1, 1));
    EXPECT_EQ(node->tileRequests(), 1);
    struct Step {
        bool status;
        int32_t requests;
    };
    const Step steps[] = {{false, 0}, {false, 0}, {true, 1}, {true, 1}, {false, 0}, {true, 1}};
    for (const Step& s : steps) {
        const uint32_t revision = field().ground().hotlavaTiles.revision();
        const int32_t before = node->tileRequests();
        object.setTileStatus(s.status);
        EXPECT_EQ(node->tileRequests(), s.requests);
        EXPECT_EQ(object.getTileStatus(), s.status);
        EXPECT_EQ(object.tiledView()->isolatedTile(), !s.status);
        EXPECT_EQ(field().ground().hotlavaTiles.revision() != revision, before != s.requests)
            << "only a change redraws";
    }
    object.hideWaveSpawn();
    EXPECT_EQ(node->tileRequests(), 0);
    EXPECT_TRUE(object.tiledView()->isolatedTile());
}

// "tile_level" shows the number its action starts with until "restore"; other tags leave the
// display level alone, and the real level never moves.
TEST_F(TiledObjectTest, AnEffectMessageShowsAnotherLevel) {
    TiledObject& object = golden(3);
    struct Step {
        const char* tag;
        const char* action;
        int32_t shown;
    };
    const Step steps[] = {
        {"tile_level", "2", 2}, {"tile_level", "restore", 3}, {"tile_level", "  -1x", -1},
        {"other", "5", -1},     {"tile_level", "+7", 7},      {"tile_level", "none", 0},
        {"tile_level", "", 0},  {"tile_level", "restore", 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.tag) + " " + s.action);
        object.notifyTag(s.tag, s.action);
        EXPECT_EQ(object.getLevel(), s.shown);
        EXPECT_EQ(object.level(), 3);
        EXPECT_EQ(object.node()->getMaxLevel(), std::max(s.shown, 0)) << "the grid's level";
    }
}

TEST_F(TiledObjectTest, OnlyTheGoldenTileRunsItsLevelEffectWhenItLosesALevel) {
    struct Case {
        const char* name;
        bool gold;
        Lines effects;
    };
    const Case cases[] = {
        {"golden", true, {"TileGoldenLevelDestroy(1)"}},
        {"hot lava", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiledObject& object = c.gold ? golden(1) : hotlava(1, 1, 1);
        takeEffects();
        object.decreaseLevel();
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(object.level(), 0);
        EXPECT_EQ(object.getLevel(), 0);
        EXPECT_EQ(object.tiledView()->getLevel(), 0);
        field().reset();
    }
}

// A jam tile at level 0 shows its cell's chip at 0.8 of its size under the embed picture, drawn
// right after the tile; it goes once the chip has left and the cell is updated, and there is
// none above level 0.
TEST_F(TiledObjectTest, AJamTileEmbedsTheChipOfItsCellAtLevelZero) {
    TiledObject& object = jam();
    object.updateTile(1, 1);
    EmbedView* embed = object.embedView();
    ASSERT_NE(embed, nullptr);
    EXPECT_EQ(embed->getParent(), object.view());
    EXPECT_EQ(embed->sortLayer(), -1);
    ASSERT_NE(embed->chipView(), nullptr);
    EXPECT_DOUBLE_EQ(embed->chipView()->matrix().a, 0.8);
    EXPECT_DOUBLE_EQ(embed->chipView()->matrix().d, 0.8);
    EXPECT_NE(embed->chipView(),
              field().cells().getObjectMapping(*cell(1, 1).currentChip)->primaryView())
        << "a clone";

    Chip* chip = cell(1, 1).currentChip;
    cell(1, 1).currentChip = nullptr;
    object.updateTile(1, 1);
    EXPECT_EQ(object.embedView(), nullptr);
    cell(1, 1).currentChip = chip;
    object.updateTile(1, 1);
    EXPECT_NE(object.embedView(), nullptr);
    object.update_level(1);
    EXPECT_EQ(object.embedView(), nullptr) << "none above level 0";
}

struct BubbleCase {
    const char* name;
    int32_t row, column;  // the neighbour; (1, 1) for none
    double left, right, top, bottom;
};

// A fresh field per case: a renderer keeps the nodes of its cells filed for its life.
class HotLavaBubbleTest : public TiledObjectTest,
                          public ::testing::WithParamInterface<BubbleCase> {};

// The idle particle's offsets over many seeded draws stay within a quarter cell sideways and
// 0.85 cell up and down; a neighbour of the same renderer lets them reach one cell towards it
// and no further towards the others.
TEST_P(HotLavaBubbleTest, BubblesStayNearTheirCellUnlessANeighbourHasLava) {
    const BubbleCase& c = GetParam();
    GameConstants& constants = harness.resources().gameConstants;
    constants.HotlavaParticleChance = 1;
    constants.HotlavaParticleDelay = 1.5;
    const double size = constants.CellSize;
    kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(4001));
    TiledObject& object = hotlava(1, 1);
    if (c.row != 1 || c.column != 1)
        hotlava(c.row, c.column);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t n = 0; n < 400; ++n) {
        ASSERT_EQ(object.nudge(), 1.5);
        EffectObject* particle = object.activeParticle();
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(object.nudge(), 0) << "one particle at a time";
        const double x = particle->viewTransform()->x.base() / size;
        const double y = particle->viewTransform()->y.base() / size;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        field().removeObject(*particle);
        ASSERT_EQ(object.activeParticle(), nullptr) << "forgotten when it is disposed";
    }
    // A narrow bound is reached by the clamp; a widened one lets offsets past the narrow bound
    // without reaching a whole cell (the shaped radius stays below 0.97).
    const auto side = [](double extreme, double bound, double narrow) {
        if (bound == narrow) {
            EXPECT_DOUBLE_EQ(extreme, bound);
        } else {
            EXPECT_GT(std::abs(extreme), std::abs(narrow));
            EXPECT_LE(std::abs(extreme), std::abs(bound));
        }
    };
    side(minX, c.left, -0.25);
    side(maxX, c.right, 0.25);
    side(minY, c.top, -0.85);
    side(maxY, c.bottom, 0.85);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, HotLavaBubbleTest,
                         ::testing::Values(BubbleCase{"alone", 1, 1, -0.25, 0.25, -0.85, 0.85},
                                           BubbleCase{"below", 2, 1, -0.25, 0.25, -0.85, 1},
                                           BubbleCase{"above", 0, 1, -0.25, 0.25, -1, 0.85},
                                           BubbleCase{"left", 1, 0, -1, 0.25, -0.85, 0.85},
                                           BubbleCase{"right", 1, 2, -0.25, 1, -0.85, 0.85}),
                         [](const ::testing::TestParamInfo<BubbleCase>& info) {
                             return std::string(info.param.name);
                         });

// Only hot lava at level 0 bubbles, by the tunable chance; without the particle template nothing
// starts and the nudge answers 0.
TEST_F(TiledObjectTest, TheIdleParticleNeedsHotLavaAtLevelZeroAndItsTemplate) {
    GameConstants& constants = harness.resources().gameConstants;
    constants.HotlavaParticleDelay = 2;
    kestrel::testing::SequenceRandom random({0.5});
    struct Case {
        const char* name;
        double chance;
        int32_t level;
        bool gold;
        double answer;
    };
    const Case cases[] = {
        {"started", 0.6, 0, false, 2},
        {"chance not met", 0.5, 0, false, 0},
        {"level 1", 1, 1, false, 0},
        {"golden tile", 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constants.HotlavaParticleChance = c.chance;
        TiledObject& object = c.gold ? golden(c.level) : hotlava(1, 1, c.level);
        EXPECT_EQ(object.nudge(), c.answer);
        EXPECT_EQ(object.activeParticle() != nullptr, c.answer != 0);
        field().reset();
    }
    constants.HotlavaParticleChance = 1;
    TiledObject& object = hotlava(1, 1);
    harness.resources().hotlava_idle = nullptr;
    const size_t objects = field().objectCount();
    EXPECT_EQ(object.nudge(), 0);
    EXPECT_EQ(object.activeParticle(), nullptr);
    EXPECT_EQ(field().objectCount(), objects);
}

// Of two neighbouring roads, both join their shared side as soon as either walks toward the
// other; a side without a road next to it never joins.
TEST_F(TiledObjectTest, RoadViewsJoinTheSidesEitherRoadWalksAcross) {
    constexpr int32_t L = RoadTile::MaskLeft, T = RoadTile::MaskTop, R = RoadTile::MaskRight,
                      B = RoadTile::MaskBottom;
    constexpr int32_t VL = TileViewRoad::MaskLeft, VR = TileViewRoad::MaskRight,
                      VT = TileViewRoad::MaskTop, VB = TileViewRoad::MaskBottom;
    struct Case {
        const char* name;
        int32_t first;   // the road at (1, 1); -1 for none
        int32_t second;  // the road at the neighbour; -1 for none
        int32_t row, column;
        int32_t firstMask, secondMask;
    };
    const Case cases[] = {
        {"right walks toward its neighbour", R, 0, 1, 2, VR, VL},
        {"the neighbour walks left toward it", 0, L, 1, 2, VR, VL},
        {"both walk", R, L, 1, 2, VR, VL},
        {"neither walks", T | B, T | B, 1, 2, 0, 0},
        {"no bit toward a roadless cell, which takes the walk in", R | L | T | B, -1, 1, 2, 0, VL},
        {"below walks up", 0, T, 2, 1, VB, VT},
        {"up toward the road above", T, 0, 0, 1, VT, VB},
        {"left walks toward the road on the left", L, R, 1, 0, VL, VR},
        {"a roadless cell takes the walk in", -1, L, 1, 2, VR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<EngineCell*, Tile*>> put;
        const auto place = [&](int32_t row, int32_t column, int32_t mask) {
            if (mask < 0)
                return;
            Tile* road = RoadTile::Make(board->field, mask);
            cell(row, column).putTile(road);
            put.emplace_back(&cell(row, column), road);
        };
        place(1, 1, c.first);
        place(c.row, c.column, c.second);
        EXPECT_EQ(TileViewRoad::ConnectionMask(field(), 1, 1), c.firstMask);
        EXPECT_EQ(TileViewRoad::ConnectionMask(field(), c.row, c.column), c.secondMask);
        for (auto& [at, road] : put) {
            at->tiles.extract(road);
            road->dispose();
        }
    }
    // Cells off the loaded window count as well: (3, 3) is not shown.
    Tile* shown = RoadTile::Make(board->field, R);
    Tile* hidden = RoadTile::Make(board->field, 0);
    cell(3, 2).putTile(shown);
    cell(3, 3).putTile(hidden);
    EXPECT_EQ(TileViewRoad::ConnectionMask(field(), 3, 2), VR);
    for (auto [at, road] : {std::pair{&cell(3, 2), shown}, std::pair{&cell(3, 3), hidden}}) {
        at->tiles.extract(road);
        road->dispose();
    }
}

// A road view starts with all four sides until its first update; one in five draws a debris
// variant, taken once from the platform's random source.
TEST_F(TiledObjectTest, ARoadViewTakesItsVariantOnceAtCreation) {
    struct Case {
        std::vector<double> draws;
        int32_t variant;
    };
    const Case cases[] = {
        {{0.8}, 0},
        {{0.81, 0.5}, 8388608},
        {{0.99, 0.0}, 0},
        {{0.9, 0.99999999999}, TileViewRoad::MaxVariant},
    };
    for (const Case& c : cases) {
        kestrel::testing::SequenceRandom random(c.draws);
        TileViewRoad* view = TileViewRoad::Make(false);
        EXPECT_EQ(view->mask(), 15);
        EXPECT_EQ(view->variant(), c.variant);
        EXPECT_EQ(random.draws(), c.draws.size());
        auto* copy = static_cast<TileViewRoad*>(view->clone());
        EXPECT_EQ(copy->variant(), c.variant) << "a clone shows the same debris";
        copy->dispose();
        view->repair();
        EXPECT_TRUE(view->built());
        view->dispose();
    }
}

}  // namespace
}  // namespace match3

namespace match3 {
namespace {

// Each tileset renderer of the field: its tileset, its sort layer and its settings by level
// (the last entry holds for every higher level).
TEST_F(TiledObjectTest, EveryTilesetRendererHasItsSettings) {
    struct Settings {
        bool internalPieces;
        int32_t internalDensity, debrisDensity;
        double compaction = 1, offset = 0, cutoff = 0, rotation = 0;
    };
    const Settings plain{false, 16, 16};
    struct Case {
        const TileRenderer* renderer;
        const char* tileset;
        int32_t layer;
        std::vector<Settings> levels;
    };
    GameField& f = field();
    std::vector<Case> cases = {
        {&f.ground().goldenTiles, "Golden", 120, {{true, 10, 0, 1.5, 0.1}}},
        {&f.ground().grassTiles, "Grass", 122, {{true, 10, 0}}},
        {&f.ground().jamTiles, "Energy", 60, {{true, 4, 0}}},
        {&f.ground().lavaTiles, "Lava", 237, {plain}},
        {&f.ground().hotlavaTiles, "Hotlava", 237, {plain}},
        {&f.ground().iceTiles, "Ice", 125, {plain}},
        {&f.ground().energycubeTiles, "Energycube", 50, {plain}},
        {&f.ground().butterflyRedTiles, "ButterflyRed", 299, {plain}},
        {&f.ground().butterflyVioletTiles, "ButterflyViolet", 299, {plain}},
        {&f.ground().leafTiles,
         "Leaf",
         428,
         {{true, 16, 0}, {true, 10, 12, 1, 0, 0.3, 0.5235987755982988}}},
    };
    for (const TileRenderer& garden : f.ground().gardenTiles)
        cases.push_back({&garden, "Garden", 295, {plain}});
    for (const TileRenderer& highlight : f.ground().iceHighlightTiles)
        cases.push_back({&highlight, "IceHighlight", 128, {{false, 10, 10}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tileset);
        EXPECT_EQ(c.renderer->tileset().name(), c.tileset);
        EXPECT_EQ(c.renderer->sortLayer(), c.layer);
        for (int32_t level = 0; level < 4; ++level) {
            const Settings& s = c.levels[std::min<size_t>(level, c.levels.size() - 1)];
            const TilesetConfig& got = c.renderer->config(level);
            EXPECT_EQ(got.internalPieces, s.internalPieces) << level;
            EXPECT_EQ(got.internalDensity, s.internalDensity) << level;
            EXPECT_EQ(got.debrisDensity, s.debrisDensity) << level;
            EXPECT_EQ(got.flowerCompaction, s.compaction) << level;
            EXPECT_EQ(got.offsetFromEdge, s.offset) << level;
            EXPECT_EQ(got.edgeCutoff, s.cutoff) << level;
            EXPECT_EQ(got.debrisRotation, s.rotation) << level;
        }
    }
}

TEST(TilesetConfigTest, TheConstructorDefaultsAndTheSettersChain) {
    TilesetConfig config(true);
    EXPECT_EQ(config.internalDensity, 10);
    EXPECT_EQ(config.debrisDensity, 12);
    TilesetConfig& same = config.withOffsetFromEdge(0.25)
                              .withEdgeCutoff(0.5)
                              .withDebrisRotation(2)
                              .withFlowerCompaction(3);
    EXPECT_EQ(&same, &config);
    EXPECT_EQ(config.offsetFromEdge, 0.25);
    EXPECT_EQ(config.edgeCutoff, 0.5);
    EXPECT_EQ(config.debrisRotation, 2);
    EXPECT_EQ(config.flowerCompaction, 3);
}

}  // namespace
}  // namespace match3
