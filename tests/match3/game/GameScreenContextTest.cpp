#include "match3/game/GameScreenContext.h"

#include <gtest/gtest.h>

#include <string>

#include "async/Async.h"
#include "lua/LuaScriptLoading.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ApplicationContext.h"
#include "support/LogCapture.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/android/FolderPackageReader.h"

namespace match3 {
namespace {

// The application context over a content store folder, as the game starts on it.
class StoreContext : public kestrel::ApplicationContext {
public:
    explicit StoreContext(std::string folder) : folder_(std::move(folder)) {}

protected:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override {
        return std::make_shared<kestrel::AndroidFS>(
            std::make_shared<kestrel::FolderPackageReader>(folder_), "app:/", "index/list");
    }

private:
    std::string folder_;
};

class GameScreenContextStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
        context.initialize(&context.createSceneContainer(host.stage(), 0, true));
    }
    void TearDown() override {
        screen.dispose();
        context.reset();
        kestrel::Async::Instance().resetForTesting();
    }

    // Runs the store's start script to its end, ticking frames.
    void start() {
        bool done = false;
        kestrel::LuaRunScript::FromFile(
            *context.mainLua(), *context.virtualFileSystem(),
            kestrel::Path::FromString("/scripts/startup.lua"),
            [&](kestrel::LuaState&) { done = true; },
            [&](const std::string& what, const kestrel::Value&) {
                ADD_FAILURE() << "the start script failed: " << what;
                done = true;
            });
        for (int i = 0; i < 300 && !done; ++i) {
            host.tick(16);
            kestrel::luatest::Drain();
        }
        ASSERT_TRUE(done) << "the start script did not end";
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    StoreContext context{GEMVALE_TEST_DATA "/field-store"};
    GameScreenContext screen{context};
};

TEST_F(GameScreenContextStoreTest, PreparesOneScreenOnTheFieldStoreWithEverySymbolFound) {
    start();
    const size_t started = log.lines.size();
    GameFieldResources& resources = screen.fieldResources();
    for (const auto& line : log.lines)
        for (const char* missing : {"Missing symbol", "Missing text format", "Missing liquid"})
            EXPECT_EQ(line.text.find(missing), std::string::npos) << line.text;
    EXPECT_GT(log.lines.size(), started);
    EXPECT_TRUE(resources.liquidGradient1 && resources.liquidGradient2 &&
                resources.liquidRefraction);
    // The store's probed families: one elevation per tileset, two levels per cover set.
    EXPECT_EQ(resources.lavaTiles.baseTiles.size(), 1u);
    EXPECT_EQ(resources.coverHoney.views.size(), 2u);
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
