// "core.resmgr": script packs, module preparation, prefetching and texts, as the start script
// calls them from its coroutine.
#include "shell/modules/LuaResourceModule.h"

#include <gtest/gtest.h>

#include "lua/ScriptPackFixtures.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "shell/modules/ResourceModulesRig.h"
#include "text/TextManager.h"
#include "vfs/devel/VFSDevelFS.h"
#include "vfs/file/FileSystemResource.h"

namespace kestrel {
namespace {

using luatest::PackWriter;
using resmod_testing::Drain;
using resmod_testing::Eval;

// Gives the resource module script packs, modules, text tables and files from memory and checks
// what a waiting script gets back and what the registries hold afterwards. The first fixture
// serves paths from a map and can put a module straight into the script registry, while the second
// lays a development file system over a disk in memory for prefetching. Calls that wait run in a
// coroutine, and their results are compared as the text that show makes of them.
ByteArray Chunk(const std::string& source) {
    return ByteArray::fromString(source);
}

class LuaResourceModuleTest : public resmod_testing::ResourceModulesRig {
protected:
    void putModule(const std::string& name, const std::string& source) {
        ByteArray bytes = Chunk(source);
        // The leading '@' is Lua's mark for a chunk name that is a file name, so messages show it
        // as such. The bytes are copied into a vector of their own, as the local array ends with
        // this method.
        context.scriptRegistry()->put(
            name, "@" + name + ".lua",
            std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length()));
    }
};

TEST_F(LuaResourceModuleTest, FontsAreBuiltInSoTheirFunctionsOnlyAnswer) {
    // The call is made on the main state, so LoadFont answers without waiting for anything.
    EXPECT_EQ(Eval(lua(), "return show(resmgr.LoadFont('Arial', '/fonts/arial.ttf'))"),
              Value("true, nil"));
    EXPECT_EQ(Eval(lua(), "return select('#', resmgr.SetFontAlias('Title', 'Arial'))"), Value(0));
}

TEST_F(LuaResourceModuleTest, LoadScriptsPutsThePackIntoTheRegistryAndRunsItsPreloadList) {
    files->files["/scripts/game.luap"] = PackWriter()
                                             .preload({"game.a"})
                                             .data()
                                             .script("game/a.lua", "preloaded = true return 'A'")
                                             .script("game/b.lua", "return 'B'")
                                             .file();
    // The pack is found below /scripts. Its path 'game/a.lua' becomes the module name 'game.a',
    // which is the form that the preload list and require use.
    EXPECT_EQ(run("out = show(resmgr.LoadScripts('game.luap'))"), Value("true, true"));
    // Nothing has required 'game.a' yet, so the global proves that LoadScripts ran it from the
    // preload list.
    EXPECT_EQ(Eval(lua(), "return preloaded"), Value(true));
    EXPECT_EQ(Eval(lua(), "return require('game.b')"), Value("B"));
    // A pack that cannot be read is a result, false with an error table, and raises nothing.
    // Refused names, in contrast, raise an error.
    EXPECT_EQ(run("out = show(resmgr.LoadScripts('missing'))"),
              Value("false, {Failed to load script bundle: not_found}"));
}

TEST_F(LuaResourceModuleTest, PackNamesStayInsideTheScriptFolder) {
    // This is a valid pack just outside the script folder. If a name got through, its preload list
    // would run and set escaped, which the test looks for after the loop.
    files->files["/secret"] =
        PackWriter().preload({"x"}).data().script("x.lua", "escaped = true return 1").file();
    // Joined to /scripts, both '../secret' and 'sub/../../secret' would lead to /secret. The
    // others have an empty part or a part that is '.' or '..'.
    for (const char* name :
         {"../secret", "/secret", "sub/../../secret", "sub//x", "sub/", "", "..", "./x"}) {
        SCOPED_TRACE(name);
        std::string error =
            run(std::string("out = show(select(2, pcall(resmgr.LoadScripts, '") + name + "')))")
                .asString();
        // rfind with start 0 can match at the front only, so this is a test for a prefix. The
        // reason after the colon differs from name to name and is left open.
        EXPECT_EQ(error.rfind(std::string("LoadScripts refuses the pack name '") + name + "': ", 0),
                  0u)
            << error;
    }
    EXPECT_EQ(Eval(lua(), "return escaped"), Value(nullptr));
    EXPECT_EQ(context.scriptRegistry()->size(), 0u);
    // Dots inside a name are a file name's own.
    EXPECT_EQ(run("out = show(resmgr.LoadScripts('x..y'))"),
              Value("false, {Failed to load script bundle: not_found}"));
    // A folder below the script folder holds packs too.
    files->files["/scripts/levels/extra.luap"] =
        PackWriter().preload({"extra"}).data().script("extra.lua", "return 'E'").file();
    EXPECT_EQ(run("out = show(resmgr.LoadScripts('levels/extra.luap'))"), Value("true, true"));
    EXPECT_EQ(Eval(lua(), "return require('extra')"), Value("E"));
}

TEST_F(LuaResourceModuleTest, PrepareScriptsRequiresTheListInOrderAndLeavesOutTheStartScripts) {
    // Each module adds its letter when it runs, so the global order records which modules ran and
    // in what sequence.
    putModule("m.a", "order = (order or '') .. 'a' return 1");
    putModule("m.b", "order = (order or '') .. 'b' return 1");
    putModule("startup", "order = (order or '') .. 's' return 1");
    putModule("main", "order = (order or '') .. 'm' return 1");
    putModule("m.bad", "error('broken module')");
    EXPECT_EQ(run("out = show(resmgr.PrepareScripts({'m.b', 'startup', 'm.a', 'main'}))"),
              Value("true, true"));
    // The list was 'm.b', 'startup', 'm.a', 'main'. With the two start scripts left out this gives
    // 'ba', while running them too would give 'bsam'.
    EXPECT_EQ(Eval(lua(), "return order"), Value("ba"));

    // An error inside a module becomes false and a message, so the calling script goes on.
    std::string failed = run("out = show(resmgr.PrepareScripts({'m.bad'}))").asString();
    EXPECT_EQ(failed.rfind("false, ", 0), 0u) << failed;
    EXPECT_NE(failed.find("broken module"), std::string::npos) << failed;

    // Without a list there is nothing to wait for, so the main state may call it too.
    EXPECT_EQ(Eval(lua(), "return show(resmgr.PrepareScripts())"), Value("true, true"));
    EXPECT_EQ(Eval(lua(), "return show(resmgr.PrepareScripts(nil))"), Value("true, true"));
}

TEST_F(LuaResourceModuleTest, LoadTextsImportsTheTableAndAlwaysResumesWithTrue) {
    // The text manager is a single instance that outlives the test, so its state is reset at the
    // end and does not reach the tests that run later.
    TextManager& texts = TextManager::Instance();
    // The localization has the name of the table's column 'en' and is selected before the import,
    // so that translate can find the text.
    texts.addLocalization("en", Locale::Get("en-US"));
    texts.select("en");
    files->files["/data/texts.csv"] = ByteArray::fromString("id,en\nhello,Hello there\n");
    EXPECT_EQ(run("out = show(resmgr.LoadTexts('/data/texts.csv'))"), Value("true, nil"));
    EXPECT_EQ(texts.translate("hello", nullptr), "Hello there");

    // The brace is opened and never closed, so this file can be read but its import fails.
    // Together with the missing file and the empty path that makes three failures, each with one
    // warning and the same result as a success.
    files->files["/data/bad.csv"] = ByteArray::fromString("id,en\nb,B {\n");
    for (const char* path : {"/data/missing.csv", "/data/bad.csv", ""}) {
        SCOPED_TRACE(path);
        size_t before = logged("warning", "Error while loading texts: $(err)");
        EXPECT_EQ(run(std::string("out = show(resmgr.LoadTexts('") + path + "'))"),
                  Value("true, nil"));
        EXPECT_EQ(logged("warning", "Error while loading texts: $(err)"), before + 1);
    }
    EXPECT_EQ(log.at("warning").back().sender, "texts");
    texts.reset();
}

TEST_F(LuaResourceModuleTest, TextsReadAfterAReloadAreDropped) {
    TextManager& texts = TextManager::Instance();
    files->files["/data/texts.csv"] = ByteArray::fromString("id,en\nhello,Hello there\n");
    // The read is held back until deliver, so that the reload happens while the script still waits
    // for its texts.
    files->deferred = true;
    Eval(lua(), "async(function() resmgr.LoadTexts('/data/texts.csv') end)");
    Drain();
    ASSERT_FALSE(files->pending.empty());
    context.reset();
    context.reload();
    // The new run gets the same localization before the old read ends. Without it, texts imported
    // by mistake might find no language to go to, and the check below could pass for the wrong
    // reason.
    texts.addLocalization("en", Locale::Get("en-US"));
    texts.select("en");
    files->deliver();
    Drain();
    EXPECT_FALSE(texts.hasText("hello"));
    // The old read ends without a warning, since being dropped is not a loading error.
    EXPECT_EQ(logged("warning", "Error while loading texts: $(err)"), 0u);
    texts.reset();
}

// Prefetching needs a file system that answers stats and directory reads: a folder of a disk
// in memory.
class LuaResourceModuleFetchTest : public resmod_testing::ResourceModulesRig {
protected:
    // The disk is installed and filled before the base fixture is set up, so it is in place for
    // the file system made over it. install returns the previous files, which are kept for
    // TearDown. The reset clears shared state that an earlier test may have left.
    void SetUp() override {
        FileSystemResource::ResetForTesting();
        previous = platform::LocalFiles::install(&disk);
        disk.addFile("/root/music/a.mp3", "aa");
        disk.addFile("/root/music/deep/b.mp3", "bb");
        ResourceModulesRig::SetUp();
    }
    // Taken down in reverse: the base fixture ends while the disk is still installed, then the
    // previous files return. The disk is a member, so it must not stay installed after the test
    // object is gone.
    void TearDown() override {
        ResourceModulesRig::TearDown();
        platform::LocalFiles::install(previous);
        FileSystemResource::ResetForTesting();
    }
    std::shared_ptr<IVirtualFileSystem> fileSystem() override {
        // Script paths start at this folder: '/music/a.mp3' is '/root/music/a.mp3' on the disk.
        return std::make_shared<VFSDevelFS>("/root");
    }

    platform::MemoryLocalFiles disk;
    platform::ILocalFiles* previous = nullptr;
};

TEST_F(LuaResourceModuleFetchTest, FetchFileReadsAFileOrAWholeTreeAndReportsAPathThatFails) {
    EXPECT_EQ(run("out = show(resmgr.FetchFile('/music/a.mp3'))"), Value("true, true"));
    // A folder is fetched with all that lies below it: a.mp3 and deep/b.mp3 make two entries.
    EXPECT_EQ(run("local ok, all = resmgr.FetchFile('/music') out = show(ok, #all)"),
              Value("true, 2"));
    // The root itself is refused as a path, and the script gets the reason as its second result.
    // The text ends with a line break, which belongs to the comparison.
    EXPECT_EQ(run("out = show(resmgr.FetchFile('/'))").asString(),
              "false, path_escape_root: Path must not escape root directory\n");
    // The refused path is reported to the caller and not in the log.
    EXPECT_EQ(logged("warning", "Failed to prefetch file $(file): $(reason)"), 0u);
    // One file for the first call and two for the folder make three. a.mp3 is opened again by the
    // second call, and the refused path opens nothing.
    EXPECT_EQ(disk.openedTotal(), 3);
}

}  // namespace
}  // namespace kestrel
