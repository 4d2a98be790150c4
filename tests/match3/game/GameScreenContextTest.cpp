#include "match3/game/GameScreenContext.h"

#include <gtest/gtest.h>

#include <string>

#include "lua/LuaState.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// The application context started on the board's content store, as the game starts on it.
class GameScreenContextStoreTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    GameScreenContext& screen = harness.screen();
};

TEST_F(GameScreenContextStoreTest, PreparesOneScreenOnTheFieldStoreWithEverySymbolFound) {
    harness.load();
    const size_t started = log.lines.size();
    GameFieldResources& resources = screen.fieldResources();
    for (const auto& line : log.lines)
        for (const char* missing : {"Missing symbol", "Missing text format", "Missing liquid"})
            EXPECT_EQ(line.text.find(missing), std::string::npos) << line.text;
    EXPECT_GT(log.lines.size(), started);
    EXPECT_TRUE(resources.liquidGradient1 && resources.liquidGradient2 &&
                resources.liquidRefraction);
    // The store's probed families: one elevation per tileset, six levels per cover set (the
    // two of the board atlas and those above, field_store_covers.py).
    EXPECT_EQ(resources.lavaTiles.baseTiles.size(), 1u);
    EXPECT_EQ(resources.coverHoney.views.size(), 6u);
    EXPECT_EQ(resources.coverDrillBit.size(), 3u);
    EXPECT_EQ(resources.gameConstants.MaxOffset, 0.12 * 114);
    // The effects run on the screen's "gamewidget" thread.
    ASSERT_TRUE(resources.lua);
    kestrel::LuaState& lua = *resources.lua;
    ASSERT_TRUE(resources.fx.pushFunction("ChipDestroy", lua));
    lua.call(0, 1);
    EXPECT_EQ(lua.toValue(-1), kestrel::Value(std::string("default.ChipDestroy")));
    lua.pop();
    EXPECT_EQ(&screen.fieldResources(), &resources);
}

}  // namespace
}  // namespace match3
