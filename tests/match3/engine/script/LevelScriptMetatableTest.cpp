// The metatables the level scripts' context installs are as closed to its scripts as the
// application's: getmetatable gives a name, setmetatable fails, and no finaliser is in reach.

#include <gtest/gtest.h>

#include <string>

#include "lua/LuaState.h"
#include "lua/LuaTestSupport.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"

namespace kestrel {
namespace {

using luatest::Eval;

TEST(LevelScriptMetatableTest, ScriptsCanNeitherReadNorReplaceTheHostsMetatables) {
    match3::Match3Engine engine;
    match3::EngineScript& script = engine.script();
    script.initialize();
    engine.zones().add("Pen", match3::EngineZone::Make(1, 1, 3, 3));
    LuaState& lua = script.getMainLua();
    Eval(lua, "z = Zone('Pen'); proxy = Trigger.OnScore(function() end)");
    const std::pair<const char*, Value> cases[] = {
        {"return getmetatable(z)", Value("Zone")},
        {"return getmetatable(Zone)", Value(LuaState::LockedMetatable)},
        {"return getmetatable(proxy)", Value(LuaState::LockedMetatable)},
        {"return getmetatable(proxy.trigger)", Value("Trigger")},
        {"return select(2, pcall(setmetatable, Zone, {}))",
         Value("cannot change a protected metatable")},
        {"return pcall(function() return getmetatable(z).__gc(z) end)", Value(false)},
        {"return z:left()", Value(1)},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Eval(lua, source), expected) << source;
    script.reset();
}

}  // namespace
}  // namespace kestrel
