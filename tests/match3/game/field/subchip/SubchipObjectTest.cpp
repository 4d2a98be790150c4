// The energy cube's object: the tile it asks for at rest and gives up while it moves, the cell
// it follows, its landing splash and its hidden wave spawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/subchip/SubchipView.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

constexpr double Frame = 1.0 / 60;
// The landing speed of a fall of 3 cells per second, and the least one that rebounds.
constexpr double LandingSpeed = 342;

constexpr const char* Effects = R"(
local fx = require("core.fx")
launched = ""
return {
    EnergycubeFall = function(...)
        local note = "EnergycubeFall/" .. select("#", ...)
        launched = launched == "" and note or launched .. "," .. note
        return fx.wait(1)
    end,
}
)";

class SubchipObjectTest : public ::testing::Test {
protected:
    static testsupport::FieldHarness::OwnContent Content() {
        testsupport::FieldHarness::OwnContent content;
        content.bundle = kestrel::testing::ResourceBundleWriter().content();
        content.effects = Effects;
        return content;
    }

    void SetUp() override {
        harness.start();
        GameConstants& c = harness.resources().gameConstants;
        c.BounceMin = LandingSpeed;
        c.BounceAccel = 3000;
        c.SquashTime = 0.05;
        // A short stretch, so that a hop rises a few pixels.
        c.ChipSizeForStretch = 20;
        c.StretchFactor = 0.002;
        c.StretchExp = 0.5;
        ASSERT_EQ(c.CellSize, 114);
    }

    void TearDown() override { drop(); }

    // The cube, its object and its cells go.
    void drop() {
        if (object_ != nullptr) {
            // Removal disposes it.
            field().removeObject(*object_);
            object_ = nullptr;
        }
        if (cube_ != nullptr) {
            cube_->dispose();
            cube_ = nullptr;
        }
        for (SubchipCell* cell : cells_)
            cell->dispose();
        cells_.clear();
    }

    GameField& field() { return harness.field(); }
    TileRenderer& tiles() { return field().ground().energycubeTiles; }

    // A cube resting at (row, column) on the field, as the factory makes it.
    SubchipObject& cube(int32_t row, int32_t column) {
        cube_ = SubchipEnergycube::Make();
        moveSubchipTo(row, column);
        TileRendererNode& node = tiles().acquireTile(row, column);
        object_ = SubchipObject::Make(*cube_, *SubchipView::Make("energycube"), node);
        field().addObject(*object_);
        object_->placeAtCellPosition(row, column);
        return *object_;
    }

    // The engine moves the subchip to the target cell when its fall is reported.
    void moveSubchipTo(int32_t row, int32_t column) {
        cells_.push_back(SubchipCell::Make(nullptr, row, column));
        cube_->bind(cells_.back());
    }

    int32_t requestsAt(int32_t row, int32_t column) {
        TileRendererNode* node = tiles().getTile(row, column);
        return node != nullptr ? node->tileRequests() : 0;
    }

    std::string launched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.getGlobal("launched");
        std::string text = lua.toString(-1).value_or("<none>");
        lua.pop();
        return text;
    }

    void clearLaunched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.loadString("launched = ''");
        lua.call(0, 0);
    }

    testsupport::FieldHarness harness{Content()};
    Subchip* cube_ = nullptr;
    SubchipObject* object_ = nullptr;
    std::vector<SubchipCell*> cells_;
};

// A rebound below 120 px/s ends the bounce in the landing frame, which asks for the tile in the
// new cell; 120 hops, and the tile comes back only after the last landing. In every frame the
// cube holds a request exactly while it is at rest, and draws itself exactly while it holds none.
TEST_F(SubchipObjectTest, TheTileIsAskedForWhenTheBounceIsOver) {
    struct Case {
        double rebound;
        bool hops;
    };
    const Case cases[] = {{119, false}, {120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebound);
        harness.resources().gameConstants.BounceFactor = c.rebound / LandingSpeed;
        SubchipObject& object = cube(0, 0);
        EXPECT_TRUE(object.getTileStatus());
        EXPECT_EQ(requestsAt(0, 0), 1);
        moveSubchipTo(1, 0);
        object.movement.fallTo(0, 0, 1, 0, 0, 0.1, 3);
        int32_t landedFrame = -1;
        int32_t requestFrame = -1;
        for (int32_t frame = 0; frame < 120 && requestFrame < 0; ++frame) {
            object.update(Frame);
            if (landedFrame < 0 && !object.movement.isFalling())
                landedFrame = frame;
            const bool resting = object.movement.isStationary();
            ASSERT_EQ(object.getTileStatus(), resting) << "frame " << frame;
            ASSERT_EQ(object.view()->renderIsolateTile, !resting) << "frame " << frame;
            ASSERT_EQ(object.moving(), !resting) << "frame " << frame;
            if (resting)
                requestFrame = frame;
        }
        ASSERT_GE(landedFrame, 0);
        if (c.hops)
            EXPECT_GT(requestFrame, landedFrame + 3) << "the hop takes frames";
        else
            EXPECT_EQ(requestFrame, landedFrame);
        EXPECT_EQ(requestsAt(0, 0), 0);
        EXPECT_EQ(requestsAt(1, 0), 1);
        ASSERT_NE(object.node(), nullptr);
        EXPECT_EQ(object.node(), tiles().getTile(1, 0));
        const std::vector<ITiledObject*>& old = tiles().getTile(0, 0)->objects();
        EXPECT_EQ(std::count(old.begin(), old.end(), &object), 0) << "the old node is left";
        drop();
    }
}

// The splash of the first landing plays in the frame after it, once; a fall scheduled before
// that frame cancels it, and that fall's own landing splashes.
TEST_F(SubchipObjectTest, TheSplashPlaysInTheFrameAfterTheLandingUnlessTheFallGoesOn) {
    harness.resources().gameConstants.BounceFactor = 0.1;
    for (const bool continued : {false, true}) {
        SCOPED_TRACE(continued);
        SubchipObject& object = cube(0, 0);
        clearLaunched();
        moveSubchipTo(1, 0);
        object.movement.fallTo(0, 0, 1, 0, 0, 0.05, 3);
        int32_t frame = 0;
        while (object.movement.isFalling()) {
            object.update(Frame);
            ++frame;
            ASSERT_LT(frame, 60);
        }
        EXPECT_FALSE(std::isnan(object.splashTime())) << "due after the landing";
        EXPECT_EQ(launched(), "");
        const size_t objects = field().objectCount();
        if (continued) {
            moveSubchipTo(2, 0);
            object.movement.fallTo(1, 0, 2, 0, 0, 0.05, 3);
        }
        object.update(Frame);
        if (continued) {
            EXPECT_EQ(launched(), "");
            EXPECT_TRUE(std::isnan(object.splashTime()));
            EXPECT_EQ(field().objectCount(), objects);
            for (int32_t more = 0; more < 30; ++more)
                object.update(Frame);
        }
        EXPECT_EQ(launched(), "EnergycubeFall/1");
        EXPECT_EQ(field().objectCount(), objects + 1) << "the bounce effect";
        EXPECT_TRUE(std::isnan(object.splashTime()));
        for (int32_t more = 0; more < 30; ++more)
            object.update(Frame);
        EXPECT_EQ(launched(), "EnergycubeFall/1") << "one splash per fall";
        drop();
    }
}

// A cube hidden for its wave spawn is invisible and holds no request until the scripts switch
// its tile on; a resting cube switched off draws itself, switched on hands back to the tileset.
TEST_F(SubchipObjectTest, TheTileStatusDecidesWhoDrawsTheRestingCube) {
    SubchipObject& object = cube(2, 1);
    object.hideWaveSpawn();
    object.prerender();
    EXPECT_EQ(object.view()->alpha(), 0);
    EXPECT_FALSE(object.getTileStatus());
    EXPECT_EQ(requestsAt(2, 1), 0);
    struct Step {
        bool status;
        int32_t requests;
    };
    const Step steps[] = {{true, 1}, {true, 1}, {false, 0}, {false, 0}, {true, 1}};
    for (const Step& s : steps) {
        object.setTileStatus(s.status);
        EXPECT_EQ(requestsAt(2, 1), s.requests);
        EXPECT_EQ(object.getTileStatus(), s.status);
        EXPECT_EQ(object.view()->renderIsolateTile, !s.status);
    }
    EXPECT_EQ(object.getLevel(), 1);
}

}  // namespace
}  // namespace match3
