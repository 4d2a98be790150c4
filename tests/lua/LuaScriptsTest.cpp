/*
 * Checks the ways in which Lua code reaches a context: C++ modules registered by name, script
 * packs, and single files run by LuaRunScript. PackWriter builds packs that go into an in-memory
 * file system; a loader reads one, registers its scripts, requires the names in its preload list
 * and settles a promise. The fixture's load() drains the queue and turns that promise into a
 * string to compare. Promise and Async are reset around each test because loading continues
 * through their queues.
 */
#include <gtest/gtest.h>

#include "data/Zlib.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaResumer.h"
#include "lua/LuaScriptLoading.h"
#include "lua/LuaScriptPack.h"
#include "lua/LuaTestSupport.h"
#include "lua/ScriptPackFixtures.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::Drain;
using luatest::ErrorOf;
using luatest::Eval;
using luatest::PackWriter;

// A module that is recognised by its tag and counts how often it was loaded.
class TableModule : public ILuaCModule {
public:
    explicit TableModule(std::string tag) : tag_(std::move(tag)) {}
    int load(LuaState& lua) override {
        ++loads;
        lua.push(Value(Record{{"tag", tag_}}));
        return 1;
    }
    int loads = 0;

private:
    std::string tag_;
};

class LuaScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        Async::Instance().resetForTesting();
        Async::Instance().registerPermanent([] { return Promise::Process(); });
        lua = std::make_unique<LuaContext>("application");
        lua->openLibs();
        // Providers are asked in this order, which shows in the text of a failed require: the
        // preload message comes before the registry's.
        lua->addProvider(preload);
        lua->addProvider(registry);
    }
    void TearDown() override {
        lua.reset();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }
    // Loads the pack at /scripts/<name> and drains until it settles: "ok" or the failures.
    std::string load(const std::string& name) {
        auto loader = LuaScriptPackLoader::Start(files, registry, *lua, "/scripts/" + name);
        loader->completed()->suppress();
        Drain();
        const PromisePtr& p = loader->completed();
        if (p->status() == Promise::StatusFulfilled)
            return "ok";
        // Reached when the drain has run out of work and the loader is still not settled.
        if (p->status() == Promise::StatusPending)
            return "pending";
        std::string out;
        // A rejection carries an array with one entry for each failure, so several are joined with
        // " | ".
        for (const Value& f : *p->result().asArray())
            out += (out.empty() ? "" : " | ") + f.asString();
        return out;
    }

    platform::HeadlessHost host;
    std::unique_ptr<LuaContext> lua;
    std::shared_ptr<LuaPreload> preload = std::make_shared<LuaPreload>();
    std::shared_ptr<LuaScriptRegistry> registry = std::make_shared<LuaScriptRegistry>();
    luatest::MemoryFileSystem files;
};

TEST_F(LuaScriptsTest, PreloadTable) {
    EXPECT_EQ(preload->canLoadModule("core.game.editor"),
              Value("no builtin module \"core.game.editor\""));
    auto first = std::make_shared<TableModule>("first");
    auto second = std::make_shared<TableModule>("second");
    preload->registerModule("core.m", first);
    // Registering a name again replaces the earlier module, so first is never loaded.
    preload->registerModule("core.m", second);
    EXPECT_EQ(Eval(*lua, "return require('core.m').tag"), Value("second"));
    EXPECT_EQ(Eval(*lua, "return require('core.m') == require('core.m')"), Value(true));
    // require keeps its result in package.loaded, so three calls load the module once and return
    // the same table.
    EXPECT_EQ(second->loads, 1);
    EXPECT_EQ(first->loads, 0);
    std::string miss = ErrorOf(*lua, "require('x')");
    EXPECT_NE(miss.find("module 'x' not found:no builtin module \"x\", no module 'x'"),
              std::string::npos)
        << miss;
}

TEST_F(LuaScriptsTest, ModuleNames) {
    EXPECT_EQ(LuaScriptRegistry::ModuleName("game/controller/app.lua"), "game.controller.app");
    EXPECT_EQ(LuaScriptRegistry::ModuleName("ui/main.lua"), "ui.main");
    EXPECT_EQ(LuaScriptRegistry::ModuleName("ui/readme"), "ui.readme");
    // Only the ".lua" at the end is removed; the one inside the directory name stays, and the
    // slash becomes a dot.
    EXPECT_EQ(LuaScriptRegistry::ModuleName("x.lua/b.lua"), "x.lua.b");
}

TEST_F(LuaScriptsTest, PackFixtures) {
    struct Case {
        const char* name;
        PackWriter pack;
        std::string outcome;
        size_t registered;
    };
    std::vector<Case> cases;
    cases.push_back({"header only", PackWriter(), "ok", 0});
    // The names have no scripts behind them, yet a pack without data still settles as ok.
    cases.push_back({"names only", PackWriter().preload({"main", "startup", "custom"}), "ok", 0});
    cases.push_back({"one script", PackWriter().data().script("ui/main.lua", "return 1"), "ok", 1});
    cases.push_back({"trailing bytes", PackWriter().preload({}).raw("abc"), "ok", 0});
    // The script before the broken record is registered by the time the parse fails, so the count
    // is 1 despite the failure.
    cases.push_back(
        {"truncated record",
         PackWriter().preload({"a"}).data().script("a.lua", "return 1").raw("\x05\x00ab"),
         "Failed to parse bundle: ", 1});
    for (Case& c : cases) {
        // The registry is shared by all cases, so it is emptied to make each count stand for one
        // pack.
        registry->reset();
        files.files["/scripts/p"] = c.pack.file();
        std::string outcome = load("p");
        // Only as many characters as the expected text has are compared, which leaves the detail
        // after "Failed to parse bundle: " open.
        EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << c.name << ": " << outcome;
        EXPECT_EQ(registry->size(), c.registered) << c.name;
    }
    // This file inflates correctly and fails at the pack header; the next one fails already at
    // inflating. Both are reported with the same prefix.
    files.files["/scripts/p"] = Zlib::compress(ByteArray::fromString("LUAX"));
    EXPECT_NE(load("p").find("Failed to parse bundle: Error: bad lua pack header"),
              std::string::npos);
    files.files["/scripts/p"] = ByteArray::fromString("not zlib");
    EXPECT_EQ(load("p").substr(0, 24), "Failed to parse bundle: ");
}

TEST_F(LuaScriptsTest, MissingPackAndUnknownChunk) {
    testing_support::LogCapture log;
    EXPECT_EQ(load("missing"), "Failed to load script bundle: not_found");
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].sender, "script-dir-loader");

    // Parsing stops at the unknown chunk, before the data, so u/a.lua is not registered. The
    // preload of u.a then fails as well, and the outcome holds both failures.
    files.files["/scripts/u"] =
        PackWriter().preload({"u.a"}).chunkId("XTRA").data().script("u/a.lua", "return 1").file();
    std::string outcome = load("u");
    EXPECT_EQ(outcome.substr(0, 24), "Failed to parse bundle: ") << outcome;
    EXPECT_NE(outcome.find("no module 'u.a'"), std::string::npos) << outcome;
    EXPECT_EQ(registry->size(), 0u);
    bool warned = false;
    // Other warnings may be logged too, so the loop looks for one match among them.
    for (const auto& line : log.at("warning"))
        warned |= line.sender == "LuaScriptPackLoader" && line.text == "Unknown chunk ID: XTRA";
    EXPECT_TRUE(warned);
}

TEST_F(LuaScriptsTest, PreloadRequiresInOrderOnePerStepAndLaterPacksWin) {
    files.files["/scripts/one"] = PackWriter()
                                      .preload({"a", "main", "b"})
                                      .data()
                                      .script("a.lua", "order = (order or '') .. 'a' return 'A1'")
                                      .script("b.lua", "order = (order or '') .. 'b' return 'B'")
                                      .script("empty.lua", "")
                                      .file();
    EXPECT_EQ(load("one"), "ok");
    // a and b ran in the order of the list. main is listed without a script, and the load still
    // succeeds.
    EXPECT_EQ(Eval(*lua, "return order"), Value("ab"));
    // An empty chunk returns nothing, and require then gives true.
    EXPECT_EQ(Eval(*lua, "return require('empty')"), Value(true));
    files.files["/scripts/two"] = PackWriter().data().script("a.lua", "return 'A2'").file();
    EXPECT_EQ(load("two"), "ok");
    // The new pack replaces the registered script but not the value already in package.loaded, so
    // the entry is cleared to make require load a again: 'A2', not 'A1'.
    EXPECT_EQ(Eval(*lua, "package.loaded.a = nil return require('a')"), Value("A2"));
}

TEST_F(LuaScriptsTest, PreloadFromAWaitingCoroutineRunsOnTheMainState) {
    files.files["/scripts/p"] =
        PackWriter()
            .preload({"m"})
            .data()
            .script("m.lua", "loaded_on_main = select(2, coroutine.running()) return 1")
            .file();
    // The loader is started with the calling coroutine's state, and that coroutine then suspends
    // on the loader's promise. The preload therefore has to run while the coroutine waits.
    lua->pushCFunction([this](LuaState& l) {
        auto loader = LuaScriptPackLoader::Start(files, registry, l,
                                                 "/scripts/" + l.toString(1).value_or(""));
        return l.yieldWithResumer(PromiseLuaResumer::Make(loader->completed()));
    });
    lua->setGlobal("load_scripts");
    Eval(*lua,
         "async(function() local ok, v = load_scripts('p') result = tostring(ok) .. ' ' .. "
         "tostring(v) end)");
    Drain();
    // The first true says that the promise was fulfilled; the second is the value it was fulfilled
    // with.
    EXPECT_EQ(Eval(*lua, "return result"), Value("true true"));
    // The second result of coroutine.running is true only on the main coroutine, so m.lua did not
    // run on the waiting one.
    EXPECT_EQ(Eval(*lua, "return loaded_on_main"), Value(true));
}

TEST_F(LuaScriptsTest, PacksLoadTextChunksOnly) {
    // The leading escape byte followed by "Lua" marks a precompiled chunk; the junk after it is
    // never run.
    files.files["/scripts/b"] =
        PackWriter().data().script("bin.lua", std::string("\x1bLua\x53junk", 9)).file();
    // The pack itself loads, because the kind of chunk is not checked until require compiles it.
    EXPECT_EQ(load("b"), "ok");
    std::string error = ErrorOf(*lua, "require('bin')");
    EXPECT_NE(
        error.find("@bin.lua: precompiled chunks are only loaded when this process made them"),
        std::string::npos)
        << error;
}

TEST_F(LuaScriptsTest, InflateIsCapped) {
    ByteArray zeros;
    zeros.writeUTFBytes("LUAP");
    // The zeros compress to far less than this, so only a limit on the inflated size can catch
    // them.
    zeros.setLength(4096);
    ByteArray file = Zlib::compress(zeros);
    EXPECT_THROW(LuaScriptPack::Read(
                     file, [](const LuaScriptPack::Script&) {}, 1024),
                 ZlibLimitError);
    // The limit is inclusive: 4096 bytes pass a limit of 4096, while 1024 was too small above.
    EXPECT_NO_THROW(LuaScriptPack::Read(
        file, [](const LuaScriptPack::Script&) {}, 4096));
}

TEST_F(LuaScriptsTest, RunScriptFromFile) {
    std::vector<std::string> outcomes;
    auto run = [&](const std::string& path) {
        LuaRunScript::FromFile(
            *lua, files, Path::FromString(path),
            [&](LuaState& t) { outcomes.push_back("ok " + t.getName()); },
            [&](const std::string& what, const Value& why) {
                // The cut at 40 characters keeps a traceback out of the comparison. For fails.lua
                // it falls right after "stack traceback": 24 characters of message, a newline and
                // 15 more.
                outcomes.push_back(what + " " +
                                   (why.isString() ? why.asString().substr(0, 40) : "?"));
            });
        Drain();
    };
    run("/scripts/startup.lua");
    files.files["/scripts/startup.lua"] = ByteArray::fromString("started = true");
    // The earlier miss is not remembered; the same path runs once the file exists.
    run("/scripts/startup.lua");
    files.files["/scripts/bad.lua"] = ByteArray::fromString("return +");
    run("/scripts/bad.lua");
    files.files["/scripts/fails.lua"] = ByteArray::fromString("error('no')");
    run("/scripts/fails.lua");
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0], "no_file File '/scripts/startup.lua' not found");
    // The thread that runs a script is named after its path.
    EXPECT_EQ(outcomes[1], "ok /scripts/startup.lua");
    // "lua_syntax" has 10 characters, so the parser's own wording is not compared.
    EXPECT_EQ(outcomes[2].substr(0, 10), "lua_syntax");
    EXPECT_EQ(outcomes[3], "lua_run /scripts/fails.lua:1: no\nstack traceback");
}

TEST_F(LuaScriptsTest, AScriptWhoseContextIsDisposedDuringTheReadReportsTermination) {
    files.files["/scripts/late.lua"] = ByteArray::fromString("ran = true");
    // The read now completes only at deliver(), which lets the test dispose the context in
    // between.
    files.deferred = true;
    std::vector<std::string> outcomes;
    LuaRunScript::FromFile(
        *lua, files, Path::FromString("/scripts/late.lua"),
        [&](LuaState&) { outcomes.push_back("ok"); },
        [&](const std::string& what, const Value& why) {
            outcomes.push_back(what + " " + why.asString());
        });
    lua->disposeContext();
    files.deliver();
    Drain();
    // Just the failure callback runs, and once: a disposed context is reported as a termination
    // and not passed over in silence.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"lua_run terminated"}));
}

}  // namespace
}  // namespace kestrel
