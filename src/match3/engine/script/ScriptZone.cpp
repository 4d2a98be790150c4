/*
 * Gives level scripts a rectangle type whose edges they can read, change, copy and compare.
 * Methods find their zone through self, and many choose between forms by the number of arguments
 * on the Lua stack, where the zone itself counts as the first. Changes are made directly on the
 * EngineZone, while enabling and disabling go through the field. The global table makes new zones
 * and looks up the engine's zones by name.
 */
#include "match3/engine/script/ScriptZone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Zone";

// The zone of argument 1, for use by the type's methods. The dereference relies on
// errorInvalidSelf not returning.
EngineZone& self(LuaState& lua) {
    EngineZone* zone = ZoneOfValue(lua, 1);
    if (!zone)
        lua.errorInvalidSelf(TypeName);
    return *zone;
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// A getter with self alone, a setter (then normalised) with one more argument.
kestrel::LuaFunctionPtr bound(int32_t EngineZone::*member) {
    // The member pointer is captured by value, so this one body serves all four edges.
    return fn([member](LuaState& lua) {
        EngineZone& zone = self(lua);
        if (lua.getTop() > 2)
            lua.error("expected 0 or 1 parameters");
        // A stack of one holds just the zone, which means a read; a stack of two means a write.
        if (lua.getTop() < 2) {
            lua.pushNumber(zone.*member);
            return 1;
        }
        zone.*member = ScriptInt(lua, 2);
        // Writing a single edge can put it past the opposite one, such as left 7 on a zone whose
        // right is 4, so the zone is normalized at once.
        zone.normalize();
        return 0;
    });
}

}  // namespace

EngineZone* ZoneOfValue(LuaState& lua, int index) {
    return ScriptHandle<EngineZone>::Of(lua, index);
}

void PushZone(LuaState& lua, EngineZone* zone) {
    ScriptHandle<EngineZone>::Push(lua, zone, "match3::EngineZone", TypeName);
}

void RegisterZoneType(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();
    context.registerTypeMetatable(
        TypeName,
        kestrel::Record{
            {"left", bound(&EngineZone::left)},
            {"top", bound(&EngineZone::top)},
            {"right", bound(&EngineZone::right)},
            {"bottom", bound(&EngineZone::bottom)},
            {"width", fn([](LuaState& lua) {
                 EngineZone& zone = self(lua);
                 // Edges are inclusive: left 2 and right 4 give a width of 3. The subtraction is
                 // done in double because the difference of two int32_t edges can overflow.
                 lua.pushNumber(static_cast<double>(zone.right) - zone.left + 1);
                 return 1;
             })},
            {"height", fn([](LuaState& lua) {
                 EngineZone& zone = self(lua);
                 lua.pushNumber(static_cast<double>(zone.bottom) - zone.top + 1);
                 return 1;
             })},
            {"move", fn([](LuaState& lua) {
                 self(lua).move(ScriptInt(lua, 2), ScriptInt(lua, 3));
                 return 0;
             })},
            {"resize", fn([](LuaState& lua) {
                 self(lua).resize(ScriptInt(lua, 2), ScriptInt(lua, 3), ScriptInt(lua, 4),
                                  ScriptInt(lua, 5));
                 return 0;
             })},
            {"set", fn([s](LuaState& lua) {
                 EngineZone& zone = self(lua);
                 // Five means the zone plus four edges; two means the zone plus another zone to
                 // copy from.
                 if (lua.getTop() == 5) {
                     zone.setFrom(ScriptInt(lua, 2), ScriptInt(lua, 3), ScriptInt(lua, 4),
                                  ScriptInt(lua, 5));
                     return 0;
                 }
                 if (lua.getTop() != 2)
                     lua.error("expected (l,t,r,b) or zone to copy from");
                 EngineZone* other = s->luaToZone(lua, 2);
                 if (!other)
                     lua.error("expected zone to copy from");
                 // Copies into the existing object, so every Lua value that refers to this zone
                 // sees the change.
                 zone.copyFrom(*other);
                 return 0;
             })},
            {"contains", fn([](LuaState& lua) {
                 lua.pushBoolean(self(lua).contains(ScriptInt(lua, 2), ScriptInt(lua, 3)));
                 return 1;
             })},
            {"intersects", fn([s](LuaState& lua) {
                 EngineZone& zone = self(lua);
                 if (lua.getTop() == 5) {
                     // The edges are compared as given, without making a temporary zone.
                     lua.pushBoolean(zone.intersects(ScriptInt(lua, 2), ScriptInt(lua, 3),
                                                     ScriptInt(lua, 4), ScriptInt(lua, 5)));
                     return 1;
                 }
                 if (lua.getTop() != 2)
                     lua.error("expected (l,t,r,b) or zone to compare");
                 EngineZone* other = s->luaToZone(lua, 2);
                 if (!other)
                     lua.error("expected zone to compare");
                 lua.pushBoolean(zone.intersectsZone(*other));
                 return 1;
             })},
            {"disable", fn([s](LuaState& lua) {
                 // Passes through the field instead of setting anything on the zone here, so this
                 // needs the field of the script's engine.
                 s->engine().field().setZoneDisabled(self(lua), true);
                 return 0;
             })},
            {"enable", fn([s](LuaState& lua) {
                 s->engine().field().setZoneDisabled(self(lua), false);
                 return 0;
             })},
        });

    // Shared by Zone.get(name) and Zone(name), which differ only in where the name sits on the
    // stack. A missing, non-string or empty name is an error, while a name for which getZone
    // returns none gives nil.
    auto get = [s](LuaState& lua, int index) {
        const std::string name = lua.isString(index) ? lua.toString(index).value_or("") : "";
        if (name.empty())
            lua.error("expected zone name");
        PushZone(lua, s->engine().zones().getZone(name));
        return 1;
    };
    context.pushTable(kestrel::Record{
        {"new", fn([s](LuaState& lua) {
             // There is no self here, as new is a plain function of the table: four arguments are
             // the edges and one is a zone to copy.
             if (lua.getTop() == 4) {
                 PushZone(lua, EngineZone::Make(ScriptInt(lua, 1), ScriptInt(lua, 2),
                                                ScriptInt(lua, 3), ScriptInt(lua, 4)));
                 return 1;
             }
             if (lua.getTop() != 1)
                 lua.error("expected (left,top,right,bottom) or zone to copy");
             EngineZone* other = s->luaToZone(lua, 1);
             if (!other)
                 lua.error("expected zone to copy");
             // The copy is a separate object made from the four edges, so later changes to it
             // don't touch the source. Nothing but the edges is passed on.
             PushZone(lua, EngineZone::Make(other->left, other->top, other->right, other->bottom));
             return 1;
         })},
        {"get", fn([get](LuaState& lua) { return get(lua, 1); })},
    });
    context.createTable();
    // Lua passes the called table itself as the first argument of __call, so the name is at index
    // 2.
    context.pushCFunction([get](LuaState& lua) { return get(lua, 2); });
    context.setField(-2, "__call");
    // The metatable is on top and the Zone table just below it; once it is attached, the Zone
    // table is on top for setGlobal.
    context.setMetatable(-2);
    context.setGlobal(TypeName);
}

}  // namespace match3
