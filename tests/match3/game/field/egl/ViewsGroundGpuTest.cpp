// The board's ground on llvmpipe: every tileset at its levels, gardens of four groups, ice of
// two layers over each highlight content, gum, a belt loop and a belt line into a portal,
// plates of the three kinds and fossils in the four rotations, one reaching past the active
// frame (tests/tools/level_fixtures.py, "views-ground"), played through the field harness over
// the board store with the camera on the whole board and the platform random source a fixed
// sequence, so that the ground's decorations repeat. Also: the fossils alone, cut at the
// active frame, and with the camera clipping (not cut); before and after a scripted effect switches
// an ice tile out of the grid and slides its isolated copy away; after a gum tile is destroyed; and
// the belt pieces with their arrows at three phases (drawn by plain objects of the test's own,
// as the board's belt objects are stand-ins still). Compared with tests/data/views-ground/*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BeltObject.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/ViewContainer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-ground.match3";
constexpr int32_t BoardSize = 10;
constexpr int SettleFrames = 30;

// Switches the ice out of the grid, then slides the object 60 px to the right in 0.5 s: its
// view draws the cell's tile alone and carries it along.
constexpr const char* SlideIsolated = R"(
local fx = require("core.fx")
local straight = fx.easing_bezier({0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1, 1})
return function(container, view)
    local slide = fx.CreateTimescaleFX(0.5)
    slide:addInterp(fx.interp_prop(container:x(), 0, fx.easing_mul(60, straight)))
    return view:tile(false) .. slide
end
)";

class ViewsGroundGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(62));
        harness.loadGame(Board);
        settle(SettleFrames);
    }

    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            harness.step(1.0 / 60);
    }

    Tile* tileAt(int32_t row, int32_t column, int32_t layer) {
        EngineCell* cell = harness.field().cells().getVisibleCell(row, column);
        return cell != nullptr ? cell->tiles.find(layer) : nullptr;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsGroundGpuTest, EveryGroundKindOnTheBoard) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-ground/board"));
}

// The fossils lie under everything else: shown alone over the board's background, the one at
// (9, 0) rotated left is cut at the active frame's last row, unless the camera clips anyway. The
// two small ones at (0, 9) and (5, 9) have nothing over them, so the engine collects them as the
// level starts and their objects leave with the extraction: two fossils stay.
TEST_F(ViewsGroundGpuTest, TheFossilsAloneAreCutAtTheActiveFrameUnlessTheCameraClips) {
    for (bool clips : {false, true}) {
        SCOPED_TRACE(clips);
        if (clips) {
            harness.camera().setClipping(true);
            harness.camera().validate();
        }
        settle(1);
        ASSERT_EQ(harness.field().viewContainer.cameraClips(), clips);
        // The draw list is made by a drawing.
        harness.renderView();
        size_t fossils = 0;
        for (ObjectView* view : harness.field().viewContainer.drawList()) {
            if (view == nullptr)
                continue;
            const bool fossil = dynamic_cast<FossilView*>(view) != nullptr;
            fossils += fossil ? 1 : 0;
            view->setVisible(fossil);
        }
        EXPECT_EQ(fossils, 2u);
        EXPECT_TRUE(testsupport::MatchesFieldGolden(
            harness.drawView(), clips ? "views-ground/fossils-clipped" : "views-ground/fossils"));
    }
}

TEST_F(ViewsGroundGpuTest, AnIceTileSwitchedOutOfTheGridMovesAwayAlone) {
    // Two layers of ice over golden ground.
    Tile* tile = tileAt(3, 2, Tile::LayerIce);
    ASSERT_NE(tile, nullptr) << "the fixture's ice moved";
    auto* ice = dynamic_cast<IceObject*>(harness.field().cells().getObjectMapping(*tile));
    ASSERT_NE(ice, nullptr);
    kestrel::LuaState& lua = *harness.resources().lua;
    lua.loadString(SlideIsolated);
    lua.call(0, 1);
    std::shared_ptr<kestrel::LuaReference> effect = lua.toReference(-1);
    lua.pop(1);
    ice->runFXFunc(*effect);
    settle(15);
    EXPECT_FALSE(ice->getTileStatus());
    EXPECT_TRUE(ice->iceView()->isolatedTile());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-ground/ice-isolated"));
    settle(30);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-ground/ice-moved"));
    effect->dispose();
}

TEST_F(ViewsGroundGpuTest, ADestroyedGumTileLeavesItsNeighboursUnjoined) {
    auto* gum = static_cast<TileEngineGum*>(tileAt(6, 0, Tile::LayerGum));
    ASSERT_NE(gum, nullptr) << "the fixture's gum moved";
    gum->destroyed = true;
    harness.field().onTileDestroyed(gum);
    settle(SettleFrames);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-ground/gum-destroyed"));
}

TEST_F(ViewsGroundGpuTest, TheBeltArrowsAtThreePhases) {
    // Every belt piece of the board is shown by its belt object, the arrows worked out from the
    // neighbours and the portal pair.
    GameField& field = harness.field();
    int pieces = 0;
    for (int32_t row = 0; row < BoardSize; ++row)
        for (int32_t column = 0; column < BoardSize; ++column) {
            const auto* belt = dynamic_cast<const BeltTile*>(tileAt(row, column, Tile::LayerBelt));
            if (belt == nullptr)
                continue;
            const auto* object =
                dynamic_cast<const BeltObject*>(field.cells().getObjectMapping(*belt));
            ASSERT_NE(object, nullptr) << "the belt at " << row << ", " << column;
            EXPECT_NE(object->arrowsView(), nullptr);
            ++pieces;
        }
    ASSERT_EQ(pieces, 12) << "the fixture's belts changed";
    // The phase moves by 0.3 a second: a third of a cycle is 200 frames of 1/60 s.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        settle(k == 0 ? 1 : 200 / 3);
        EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(),
                                                    "views-ground/belts-" + std::to_string(k)));
    }
}

}  // namespace
}  // namespace match3
