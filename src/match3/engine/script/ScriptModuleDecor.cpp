/*
 * Lets scripts create and remove decor in the engine's field and steer the field's dig marker.
 * Arguments are checked before the field is touched, and a bad one ends the call with a Lua error.
 * Decor crosses into Lua inside a counted handle, so a script's value and the field can refer to
 * the same object independently. The global table and the metatable of the Lua type are built from
 * one shared method record.
 */
#include "match3/engine/script/ScriptModuleDecor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Decor";

// Reads the first argument as a zone. The dereference at the end relies on the error not
// returning.
EngineZone& zoneOf(EngineScript& script, LuaState& lua) {
    EngineZone* zone = script.luaToZone(lua, 1);
    if (!zone)
        lua.error("expected zone");
    return *zone;
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

}  // namespace

void PushDecor(LuaState& lua, Decor* decor) {
    ScriptHandle<Decor>::Push(lua, decor, "match3::Decor", TypeName);
}

// Matches on the handle's C++ type, so a userdata that wraps another kind of object gives null, as
// a plain value does.
Decor* DecorOfValue(LuaState& lua, int index) {
    return ScriptHandle<Decor>::Of(lua, index);
}

void RegisterDecorModule(EngineScript& script) {
    EngineScript* s = &script;
    const kestrel::Record methods{
        {"destroy", fn([s](LuaState& lua) {
             // The decor is argument 1, so value:destroy() and Decor.destroy(value) both arrive
             // here.
             Decor* decor = DecorOfValue(lua, 1);
             if (!decor)
                 lua.error("expected Decor instance");
             // This takes the decor out of the field only; the Lua value keeps its own reference
             // until it is collected.
             s->engine().field().decor().remove(s->engine().field(), decor);
             return 0;
         })},
    };
    // A copy, so the functions added below exist on the global table alone and values of the type
    // offer just the shared methods.
    kestrel::Record table = methods;
    table.set("Create", fn([s](LuaState& lua) {
                  const std::string id = lua.isString(1) ? lua.toString(1).value_or("") : "";
                  const DecorType* type = DecorType::Find(id);
                  if (!type)
                      lua.error("invalid decor type '" + id + "'");
                  const int32_t row = ScriptInt(lua, 2);
                  const int32_t column = ScriptInt(lua, 3);
                  // Scripts come from content: a decor marks a cell, so it lies where cells may.
                  if (!kestrel::MathExt::IsInSpiralRange(row, column))
                      lua.error("decor position (" + std::to_string(row) + ", " +
                                std::to_string(column) + ") lies outside the field range");
                  // Made only after the type and position have passed, so a refused call leaves no
                  // decor behind.
                  Decor* decor = Decor::Make(*type, row, column);
                  // The Lua value takes its reference before the field receives the decor, and
                  // this same value is what the function returns to the script.
                  PushDecor(lua, decor);
                  Field& field = s->engine().field();
                  field.decor().add(field, decor);
                  return 1;
              }));
    table.set("InstallDigMarker", fn([s](LuaState& lua) {
                  EngineZone& zone = zoneOf(*s, lua);
                  const std::string id = lua.isString(2) ? lua.toString(2).value_or("") : "";
                  const Side* side = Side::Find(id);
                  // Only sides flagged straight are accepted; an unknown name and a known side
                  // without that flag give the same error.
                  if (!side || !side->straight)
                      lua.error("invalid dig marker side");
                  Field& field = s->engine().field();
                  field.dig_marker().install(field, &zone, *side);
                  return 0;
              }));
    table.set("AdvanceDigMarker", fn([s](LuaState& lua) {
                  EngineZone& zone = zoneOf(*s, lua);
                  Field& field = s->engine().field();
                  field.dig_marker().advance(field, &zone);
                  return 0;
              }));
    table.set("UninstallDigMarker", fn([s](LuaState&) {
                  Field& field = s->engine().field();
                  field.dig_marker().uninstall(field);
                  return 0;
              }));
    kestrel::LuaContext& context = script.getContext();
    context.pushTable(table);
    context.setGlobal(TypeName);
    // The type name must be the one PushDecor passes, since that is how pushed values find these
    // methods.
    context.registerTypeMetatable(TypeName, methods);
}

}  // namespace match3
