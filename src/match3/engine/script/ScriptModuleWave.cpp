/*
 * Gives scripts access to the level's waves and spawns them through the field's wave generator. A
 * Lua wave value is a thin handle around a plain pointer: PushWave makes it, WaveOfValue reads it
 * back, and the level keeps ownership. Level and field are fetched from the engine on each call,
 * and a play without a level simply has no waves to find or list.
 */
#include "match3/engine/script/ScriptModuleWave.h"

#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Wave";

// Waves belong to the level, which outlives the play's script context.
class WaveHandle final : public kestrel::Object {
public:
    // Takes no reference and expects a wave that is not null, since PushWave answers none with
    // nil.
    explicit WaveHandle(Wave* wave) : wave_(wave) {}
    std::string className() const override { return "match3::Wave"; }
    Wave* wave() const { return wave_; }

private:
    Wave* wave_;
};

Wave* waveOf(LuaState& lua, int index) {
    return WaveOfValue(lua, index);
}

void push(LuaState& lua, Wave* wave) {
    PushWave(lua, wave);
}

Wave& self(LuaState& lua) {
    // Covers a method called with a dot instead of a colon or on a foreign value; the dereference
    // below needs the error call not to return.
    Wave* wave = waveOf(lua, 1);
    if (!wave)
        lua.errorInvalidSelf(TypeName);
    return *wave;
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

}  // namespace

Wave* WaveOfValue(LuaState& lua, int index) {
    auto handle = std::dynamic_pointer_cast<WaveHandle>(lua.toUserdataObject(index));
    // The pointer is borrowed from the level, and the caller must not delete it.
    return handle ? handle->wave() : nullptr;
}

void PushWave(LuaState& lua, Wave* wave) {
    if (!wave) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<WaveHandle>(wave), TypeName);
}

void RegisterWaveModule(EngineScript& script) {
    EngineScript* s = &script;
    const kestrel::Record methods{
        {"spawn", fn([s](LuaState& lua) {
             Wave* wave = nullptr;
             // Index 1 is the name in Wave.spawn("name") and the wave itself in wave:spawn(), so
             // one function serves both forms. Names are resolved at the time of the call, and an
             // unknown name or an absent level raises the error below.
             if (lua.isString(1)) {
                 const std::string name = lua.toString(1).value_or("");
                 const Level* level = s->engine().level();
                 wave = level ? level->findWave(name) : nullptr;
                 if (!wave)
                     lua.error("can't find wave '" + name + "'");
             } else if (lua.isNil(1)) {
                 lua.error("expected a wave to spawn");
             } else {
                 wave = waveOf(lua, 1);
                 if (!wave)
                     lua.error("expected a wave object");
             }
             const bool spawned = s->engine().field().waveGenerator().spawnWave(wave);
             lua.pushBoolean(spawned);
             // The 1 hands the pushed boolean to the code that resumed the trigger. In Lua, what
             // the script's own call returns is whatever the next resume passes in.
             return lua.yield(1);
         })},
        {"getName", fn([](LuaState& lua) {
             lua.pushString(self(lua).name);
             return 1;
         })},
        {"isRepeating", fn([](LuaState& lua) {
             lua.pushBoolean(self(lua).repeat);
             return 1;
         })},
    };
    kestrel::Record table = methods;
    table.set("Find", fn([s](LuaState& lua) {
                  const Level* level = s->engine().level();
                  Wave* wave = level && lua.isString(1)
                                   ? level->findWave(lua.toString(1).value_or(""))
                                   : nullptr;
                  // Unlike spawn, an unknown name is no error here. The function then returns no
                  // value at all, which reads as nil in an assignment but adds no argument when
                  // the call is the last one in an argument list.
                  if (!wave)
                      return 0;
                  push(lua, wave);
                  return 1;
              }));
    table.set("GetList", fn([s](LuaState& lua) {
                  const Level* level = s->engine().level();
                  // Without a level the count is 0 and the script gets an empty table, not nil, so
                  // it can loop over the result unchecked.
                  const int count = level ? static_cast<int>(level->getWaves().size()) : 0;
                  lua.createTable(count, 0);
                  for (int i = 0; i < count; ++i) {
                      push(lua, level->getWaves()[static_cast<size_t>(i)]);
                      // The wave just pushed is on top, with the list below it at -2; storing
                      // takes the wave off again, which leaves the list on top for the return. Lua
                      // lists start at 1, so three waves at 0, 1 and 2 land at 1, 2 and 3.
                      lua.rawSetIndex(-2, i + 1);
                  }
                  return 1;
              }));
    table.set("FillJamReceivers", fn([](LuaState&) { return 0; }));
    kestrel::LuaContext& context = script.getContext();
    context.pushTable(table);
    context.setGlobal(TypeName);
    // Only the methods go to wave values; Find and GetList stay on the global table.
    context.registerTypeMetatable(TypeName, methods);
}

}  // namespace match3
