/*
 * Checks what an application context builds, keeps and replaces over initialize(), reset() and
 * reload(). The fixture starts a game context over an in-memory file owner, and its reload()
 * helper runs the reset and the rebuild as a pair. The tests then compare object identities from
 * before and after, or run Lua in the current main context to see which modules and files it
 * reaches. The context must be asked again for its objects after a reload, because many of them
 * are new.
 */
#include "shell/ApplicationContext.h"

#include <gtest/gtest.h>

#include "audio/VFSAudioLoader.h"
#include "config/DeveloperData.h"
#include "error/KestrelError.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GemvaleContext.h"
#include "match3/service/auth/Authorization.h"
#include "serialize/JsonParser.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "vfs/promise/VFSReadFilePromise.h"
#if defined(GEMVALE_DEVELOPER)
#include "shell/debug/DebugAudioLoader.h"
#endif

namespace kestrel {
namespace {

using luatest::Drain;
using luatest::Eval;

class ApplicationContextTest : public ::testing::Test {
protected:
    void SetUp() override { context.initialize(nullptr); }
    // Async is shared by the whole process, so work left queued by one test would otherwise run in
    // the next.
    void TearDown() override { Async::Instance().resetForTesting(); }
    void reload() {
        context.reset();
        context.reload();
    }
    // Gives the message of a failing require: pcall returns false and the message, and select(2,
    // ...) drops the false. The name is pasted between single quotes, so it must not contain one.
    std::string requireError(const std::string& name) {
        return Eval(*context.mainLua(), "return select(2, pcall(require, '" + name + "'))")
            .asString();
    }

    // The order matters: the context holds on to the owner and is declared after it, so it is
    // destroyed first.
    platform::HeadlessHost host;
    shelltest::MemoryOwner owner;
    match3::GemvaleContext context{owner};
};

// The base class has no file system of its own, so initialize() must fail with a clear code rather
// than go on without one.
TEST(ApplicationContextBase, AContextWithoutAFileSystemFailsItsInitialisation) {
    ApplicationContext context;
    try {
        context.initialize(nullptr);
        FAIL() << "initialised";
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.code(), "vfs_not_implemented");
        EXPECT_EQ(e.why(), "ApplicationContext doesn't implement createVFS method");
    }
}

TEST_F(ApplicationContextTest, EveryBuildOfTheLuaContextHasANewGameModelThatEndsItsAccount) {
    match3::GameModel* model = context.gameModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->lua(), context.mainLua().get());
    const auto user = match3::UserState::FromSharedObject(
        *model, JsonParser::parse(R"({"uid":"u1","pkey":"k"})"));
    // The test keeps its own reference to the user, so that the account can still be examined once
    // its model has been replaced.
    model->setUser(user);
    EXPECT_TRUE(user->isActiveUser());

    reload();
    ASSERT_NE(context.gameModel(), nullptr);
    EXPECT_EQ(context.gameModel()->lua(), context.mainLua().get());
    EXPECT_EQ(context.gameModel()->user(), nullptr);
    // The old account is ended, not merely dropped: it is inactive and its authorization is
    // disposed, though the test still holds it.
    EXPECT_FALSE(user->isActiveUser());
    EXPECT_TRUE(user->auth().isDisposed());
}

TEST_F(ApplicationContextTest, ThePreloadTableAnswersBeforeTheScriptRegistry) {
    // The bytes spell "return 1". If the registry were asked first, require would give the number
    // 1 instead of the built-in module's table.
    context.scriptRegistry()->put("core.utils", "@core/utils.lua",
                                  {'r', 'e', 't', 'u', 'r', 'n', ' ', '1'});
    context.scriptRegistry()->put("game.x", "@game/x.lua",
                                  {'r', 'e', 't', 'u', 'r', 'n', ' ', '2'});
    EXPECT_EQ(Eval(*context.mainLua(), "return type(require('core.utils'))"), Value("table"));
    // No built-in module has this name, so the lookup falls through to the registry and runs its
    // chunk, which returns 2.
    EXPECT_EQ(Eval(*context.mainLua(), "return require('game.x')"), Value(2));
}

TEST_F(ApplicationContextTest, EveryModuleLoadsAsATable) {
    for (const auto& rows :
         {ApplicationContext::FrameworkModules(), match3::GemvaleContext::GameModules()}) {
        for (const ModuleRow& row : rows) {
            // A row must have both a native module object in the context and a table on the Lua
            // side; the row's name in the message tells which one failed.
            ASSERT_NE(context.module(row.name), nullptr) << row.name;
            EXPECT_EQ(Eval(*context.mainLua(), "return type(require('" + row.name + "'))"),
                      Value("table"))
                << row.name;
        }
    }
}

TEST_F(ApplicationContextTest, AReloadKeepsTheProcessWideObjectsAndMakesTheOthersAnew) {
    // Shared pointers keep the old objects alive through the reload. A new object therefore can't
    // land at an old one's address, which would make the inequality checks below fail by chance.
    std::shared_ptr<LuaContext> oldLua = context.mainLua();
    RenderDevice* device = &context.render_device();
    auto registry = context.scriptRegistry();
    auto data = context.dataRegistry();
    auto dev = context.module("core.dev");
    auto storage = context.module("core.localstorage");
    auto utils = context.module("core.utils");
    auto text = context.module("core.text");
    auto level = context.module("core.game.level");
    auto resmgr = context.module("core.resmgr");
    auto vfs = context.virtualFileSystem();
    match3::LevelProvider* provider = &context.levelProvider();
    context.scriptRegistry()->put("game.x", "@game/x.lua",
                                  {'r', 'e', 't', 'u', 'r', 'n', ' ', '2'});

    context.reset();
    // Between reset() and reload() there is no Lua context and no module to ask for, not even
    // those that come back as the same object afterwards.
    EXPECT_EQ(context.mainLua(), nullptr);
    EXPECT_EQ(context.module("core.dev"), nullptr);
    // The registry object survives but is emptied, which is why game.x can no longer be required
    // at the end of the test.
    EXPECT_EQ(context.scriptRegistry()->size(), 0u);
    context.reload();

    EXPECT_NE(context.mainLua(), oldLua);
    EXPECT_TRUE(oldLua->disposed());
    EXPECT_EQ(&context.render_device(), device);
    EXPECT_EQ(context.scriptRegistry(), registry);
    EXPECT_EQ(context.dataRegistry(), data);
    EXPECT_EQ(context.module("core.dev"), dev);
    EXPECT_EQ(context.module("core.localstorage"), storage);
    EXPECT_NE(context.module("core.utils"), utils);
    EXPECT_NE(context.module("core.text"), text);
    EXPECT_NE(context.module("core.game.level"), level);
    EXPECT_NE(context.module("core.resmgr"), resmgr);
    EXPECT_NE(context.virtualFileSystem(), vfs);
    // One file system for initialize() and one for the reload.
    EXPECT_EQ(owner.made, 2);
    // Made on first use after the reset; another object than before.
    EXPECT_NE(&context.levelProvider(), provider);
    EXPECT_NE(requireError("game.x").find("no module 'game.x'"), std::string::npos);
}

TEST(GemvaleContextAudio, ADeveloperSoundFolderLoadsSamplesFromTheProjectElseFromTheStore) {
    platform::HeadlessHost host;
    for (const char* folder : {"", "/tmp/sounds"}) {
        SCOPED_TRACE(folder);
        // The flag is set before the context is built, so that the choice of loader sees it.
        // Outside developer builds it isn't written and both turns expect the store's loader.
        if (DeveloperData::DeveloperBuild)
            DeveloperData::Instance().write("audio_reload", Value(folder));
        shelltest::MemoryOwner owner;
        match3::GemvaleContext context{owner};
        context.initialize(nullptr);
        const bool fromProject = DeveloperData::DeveloperBuild && std::string(folder) != "";
        // The cast gives null for any loader that doesn't read the store. In a developer build
        // with "/tmp/sounds", fromProject is true and the cast must give null.
        EXPECT_EQ(dynamic_cast<VFSAudioLoader*>(context.audio()->loader().get()) == nullptr,
                  fromProject);
#if defined(GEMVALE_DEVELOPER)
        if (auto* loader = dynamic_cast<DebugAudioLoader*>(context.audio()->loader().get())) {
            EXPECT_EQ(loader->fileOf("ui/click"), "/tmp/sounds/resources/audio/ui/click.mp3");
            // A sample name that climbs out of the audio folder is refused, not resolved to a
            // path.
            EXPECT_THROW(loader->fileOf("../../secret"), KestrelError);
        }
#endif
    }
    // The flag belongs to the process and would change the loader in later tests. The Async reset
    // is done by hand too, as this test has no fixture.
    if (DeveloperData::DeveloperBuild)
        DeveloperData::Instance().write("audio_reload", Value(nullptr));
    Async::Instance().resetForTesting();
}

TEST_F(ApplicationContextTest, TheDataRegistryReadsTheFileSystemOfEachReload) {
    // The file is added before the reload, so the file system made by it holds the file. The
    // registry is the same object as before and must have been pointed at the new one.
    owner.files["/data/a.txt"] = ByteArray::fromString("second");
    reload();
    std::string read;
    context.dataRegistry()->request("/data/a.txt")->then([&](const Value& bytes) {
        read = bytes.asBytes()->toString();
        return Value();
    });
    // The request answers through a promise, so its callback fills the string while the queue is
    // drained, not during the call.
    Drain();
    EXPECT_EQ(read, "second");
}

}  // namespace
}  // namespace kestrel
