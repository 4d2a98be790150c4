/*
 * Drives the core.dev and core.localstorage modules from Lua and checks what they store, return
 * and refuse. Both work on one in-memory record store, so a test can count writes or place a
 * record by hand before a DeveloperData reads it. Scripts reach the modules through the globals
 * dev and storage. Expectations that differ between builds are chosen by
 * DeveloperData::DeveloperBuild.
 */
#include <gtest/gtest.h>

#include <map>

#include "config/DeveloperData.h"
#include "config/UserPrefs.h"
#include "data/JsonText.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "lua/modules/LuaDevModule.h"
#include "platform/ProcessLauncher.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using luatest::Eval;

using testsupport::MemoryRecords;

class LuaDevAndStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua.openLibs();
        auto preload = std::make_shared<LuaPreload>();
        preload->registerModule("core.dev", std::make_shared<LuaDevModule>(dev));
        preload->registerModule("core.localstorage", std::make_shared<LuaLocalStorage>(prefs));
        // The provider must be in place before the next line, whose require calls look the modules
        // up in it.
        lua.addProvider(preload);
        Eval(lua, "dev = require('core.dev') storage = require('core.localstorage')");
    }
    // The snippet is expected to fail; select(2, ...) drops the status of pcall and keeps the
    // message.
    std::string error(const std::string& source) {
        return Eval(lua, "return select(2, pcall(function() " + source + " end))").asString();
    }

    // Members are built in this order, so records comes before dev and prefs, which take it in
    // their initializers.
    MemoryRecords records;
    DeveloperData dev{records};
    UserPrefs prefs{records};
    LuaContext lua{"application"};
};

TEST_F(LuaDevAndStorageTest, LocalStorageGetSetAndErrors) {
    EXPECT_EQ(Eval(lua, "return storage.get('never', 7)"), Value(7));
    // A stored nil counts as a value: get returns it and not the default 7.
    EXPECT_EQ(Eval(lua, "storage.set('k', nil) return storage.get('k', 7)"), Value(nullptr));
    // A number key is turned into text, so what is set under 5 is found under '5'.
    EXPECT_EQ(Eval(lua, "storage.set(5, {a = {1, 2}}) return storage.get('5').a[2]"), Value(2));
    // The arguments are counted, not tested for nil: set('k') has one and fails, while set('k',
    // nil) above has two and stores.
    EXPECT_EQ(error("storage.set('k')"), "expected 2 arguments");
    EXPECT_EQ(error("storage.set('', 1)"), "expected variable name");
    EXPECT_EQ(error("storage.get({})"), "expected variable name");
    EXPECT_EQ(error("storage.set('f', print)"), "Error: can't convert function");
    EXPECT_EQ(Eval(lua, "storage.clear() return storage.get('5', 'gone')"), Value("gone"));
}

TEST_F(LuaDevAndStorageTest, ASelfContainingTableIsAnErrorAndNothingIsStored) {
    int writes = records.writes;
    EXPECT_EQ(error("local t = {} t.t = t storage.set('k', t)"),
              "Error: can't convert a table that contains itself");
    // The table is rejected before anything is written, so the write count has not moved and the
    // default comes back.
    EXPECT_EQ(records.writes, writes);
    EXPECT_EQ(Eval(lua, "return storage.get('k', 'none')"), Value("none"));
}

TEST_F(LuaDevAndStorageTest, DeveloperFlagsFromScripts) {
    EXPECT_EQ(error("dev.set('window_width')"), "expected 2 arguments");
    EXPECT_EQ(error("dev.get()"), "expected 1 argument");
    // An explicit nil passes the argument count and then fails the check of the name.
    EXPECT_EQ(error("dev.get(nil)"), "expected variable name");
    // This refusal holds in developer builds too, unlike the checks at the end of this test.
    EXPECT_EQ(error("dev.set('reload-script', '/tmp/x.sh')"),
              "developer flag 'reload-script' cannot be set from scripts");
    EXPECT_EQ(Eval(lua, "dev.set('window_width', {w = 50}) return dev.get('window_width').w"),
              Value(50));
    EXPECT_EQ(Eval(lua, "dev.set('window_width', nil) return dev.get('window_width')"),
              Value(nullptr));
    if constexpr (DeveloperData::DeveloperBuild) {
        EXPECT_EQ(Eval(lua, "dev.set('developer', true) return dev.get('developer')"), Value(true));
    } else {
        EXPECT_EQ(error("dev.set('developer', true)"),
                  "Error: developer flag 'developer' exists only in developer builds");
        EXPECT_EQ(error("dev.get('infinite-moves')"),
                  "developer flag 'infinite-moves' exists only in developer builds");
    }
}

TEST_F(LuaDevAndStorageTest, ReleaseBuildsIgnoreDeveloperPowersInTheRecord) {
    // Record values are JSON text, so the command carries its own quotes inside the string.
    records.records["developer@/"] = {
        {"developer", "true"}, {"reload-script", "\"/tmp/x; rm -rf /\""}, {"window_x", "12"}};
    // A new instance is needed because dev was built before the record was put in place.
    DeveloperData fromDisk(records);
    EXPECT_EQ(fromDisk.read("window_x"), Value(12));
    if constexpr (DeveloperData::DeveloperBuild) {
        EXPECT_EQ(fromDisk.read("developer"), Value(true));
        // The command becomes a single argument; it is not split at its spaces or at the
        // semicolon.
        EXPECT_EQ(fromDisk.ReloadScriptCommand(), (std::vector<std::string>{"/tmp/x; rm -rf /"}));
    } else {
        EXPECT_FALSE(fromDisk.read("developer").has_value());
        EXPECT_FALSE(fromDisk.ReloadScriptCommand().has_value());
        // Outside developer builds both ways to launch a process throw, whatever the program.
        EXPECT_THROW(platform::ProcessLauncher::Run({"/bin/true"}), Error);
        EXPECT_THROW(platform::ProcessLauncher::Start({"/bin/true"}, {}), Error);
    }
}

TEST_F(LuaDevAndStorageTest, CallbacksRunOnWriteClearAndInitialize) {
    std::vector<std::string> seen;
    dev.registerVariable(
        {"window_height", [&](const Value& v) { seen.push_back(JsonText::compact(v)); }});
    // Registering a callback does not call it, not even with the current value.
    EXPECT_TRUE(seen.empty());
    dev.write("window_height", 30);
    dev.initialize();
    Eval(lua, "dev.clear()");
    // write reports 30, initialize reports the stored 30 again, and clear reports null.
    EXPECT_EQ(seen, (std::vector<std::string>{"30", "30", "null"}));
}

#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
TEST_F(LuaDevAndStorageTest, TheReloadCommandRunsWithoutAShell) {
    // With a shell, "; exit 7" would end the command with status 7; run directly, it is an
    // argument of test, which then fails with status 1.
    EXPECT_EQ(platform::ProcessLauncher::Run({"/usr/bin/test", "a", "=", "a; exit 7"}), 1);
    // With equal operands the status is 0, so Run passes on the program's own exit status.
    EXPECT_EQ(platform::ProcessLauncher::Run({"/usr/bin/test", "a", "=", "a"}), 0);
}
#endif

}  // namespace
}  // namespace kestrel
