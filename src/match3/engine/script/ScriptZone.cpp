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
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Zone";

// The handle Lua holds: its reference goes when Lua collects the value or the context closes.
class ZoneHandle final : public kestrel::Object {
public:
    explicit ZoneHandle(EngineZone* zone) : zone_(zone) { zone_->addRef(); }
    ~ZoneHandle() override { zone_->removeRef(); }
    ZoneHandle(const ZoneHandle&) = delete;
    ZoneHandle& operator=(const ZoneHandle&) = delete;
    std::string className() const override { return "match3::EngineZone"; }
    EngineZone* zone() const { return zone_; }

private:
    EngineZone* zone_;
};

int32_t readInt(LuaState& lua, int index) {
    const double value = std::trunc(lua.isNumber(index) ? lua.toNumber(index) : 0.0);
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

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
    return fn([member](LuaState& lua) {
        EngineZone& zone = self(lua);
        if (lua.getTop() < 2) {
            lua.pushNumber(zone.*member);
            return 1;
        }
        zone.*member = readInt(lua, 2);
        zone.normalize();
        return 0;
    });
}

}  // namespace

EngineZone* ZoneOfValue(LuaState& lua, int index) {
    auto handle = std::dynamic_pointer_cast<ZoneHandle>(lua.toUserdataObject(index));
    return handle ? handle->zone() : nullptr;
}

void PushZone(LuaState& lua, EngineZone* zone) {
    if (!zone) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<ZoneHandle>(zone), TypeName);
}

void RegisterZoneType(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();
    context.registerTypeMetatable(
        TypeName, kestrel::Record{
                      {"left", bound(&EngineZone::left)},
                      {"top", bound(&EngineZone::top)},
                      {"right", bound(&EngineZone::right)},
                      {"bottom", bound(&EngineZone::bottom)},
                      {"width", fn([](LuaState& lua) {
                           EngineZone& zone = self(lua);
                           lua.pushNumber(static_cast<double>(zone.right) - zone.left + 1);
                           return 1;
                       })},
                      {"height", fn([](LuaState& lua) {
                           EngineZone& zone = self(lua);
                           lua.pushNumber(static_cast<double>(zone.bottom) - zone.top + 1);
                           return 1;
                       })},
                      {"move", fn([](LuaState& lua) {
                           self(lua).move(readInt(lua, 2), readInt(lua, 3));
                           return 0;
                       })},
                      {"resize", fn([](LuaState& lua) {
                           self(lua).resize(readInt(lua, 2), readInt(lua, 3), readInt(lua, 4),
                                            readInt(lua, 5));
                           return 0;
                       })},
                      {"set", fn([s](LuaState& lua) {
                           EngineZone& zone = self(lua);
                           if (lua.getTop() >= 5) {
                               zone.setFrom(readInt(lua, 2), readInt(lua, 3), readInt(lua, 4),
                                            readInt(lua, 5));
                               return 0;
                           }
                           EngineZone* other = s->luaToZone(lua, 2);
                           if (!other)
                               lua.error("expected zone");
                           zone.copyFrom(*other);
                           return 0;
                       })},
                      {"contains", fn([](LuaState& lua) {
                           lua.pushBoolean(self(lua).contains(readInt(lua, 2), readInt(lua, 3)));
                           return 1;
                       })},
                      {"intersects", fn([s](LuaState& lua) {
                           EngineZone& zone = self(lua);
                           if (lua.getTop() >= 5) {
                               lua.pushBoolean(zone.intersects(readInt(lua, 2), readInt(lua, 3),
                                                               readInt(lua, 4), readInt(lua, 5)));
                               return 1;
                           }
                           EngineZone* other = s->luaToZone(lua, 2);
                           if (!other)
                               lua.error("expected zone");
                           lua.pushBoolean(zone.intersectsZone(*other));
                           return 1;
                       })},
                      {"disable", fn([s](LuaState& lua) {
                           s->engine().field().setZoneDisabled(self(lua), true);
                           return 0;
                       })},
                      {"enable", fn([s](LuaState& lua) {
                           s->engine().field().setZoneDisabled(self(lua), false);
                           return 0;
                       })},
                  });

    auto get = [s](LuaState& lua, int index) {
        const std::string name = lua.isString(index) ? lua.toString(index).value_or("") : "";
        PushZone(lua, s->engine().zones().getZone(name));
        return 1;
    };
    context.pushTable(kestrel::Record{
        {"new", fn([s](LuaState& lua) {
             if (lua.getTop() >= 4) {
                 PushZone(lua, EngineZone::Make(readInt(lua, 1), readInt(lua, 2), readInt(lua, 3),
                                                readInt(lua, 4)));
                 return 1;
             }
             EngineZone* other = s->luaToZone(lua, 1);
             if (!other)
                 lua.error("expected zone");
             PushZone(lua, EngineZone::Make(other->left, other->top, other->right, other->bottom));
             return 1;
         })},
        {"get", fn([get](LuaState& lua) { return get(lua, 1); })},
    });
    context.createTable();
    context.pushCFunction([get](LuaState& lua) { return get(lua, 2); });
    context.setField(-2, "__call");
    context.setMetatable(-2);
    context.setGlobal(TypeName);
}

}  // namespace match3
