/*
 * Builds a Lua table whose functions forward their arguments to the engine's listener and finish
 * by yielding no values. Three of them keep nothing between calls, while the one taking zones
 * fills a path object that its closure owns and hands the listener that path's own list.
 */
#include "match3/engine/script/ScriptModuleCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"
#include "match3/engine/zone/EngineZone.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

// The one path handed to every "Move", refilled by the next. It holds a reference on each of
// its zones, so a listener reading it never meets a zone gone back to the pool.
class CameraPath {
public:
    CameraPath() = default;
    CameraPath(const CameraPath&) = delete;
    CameraPath& operator=(const CameraPath&) = delete;
    ~CameraPath() { clear(); }
    void clear() {
        // The list is emptied before any reference is dropped, so nothing that a release sets off
        // can find a zone here that was already given up.
        std::vector<EngineZone*> zones;
        zones.swap(zones_);
        for (EngineZone* zone : zones)
            zone->removeRef();
    }
    // Takes one reference per entry, which clear gives back the same way, so a zone passed twice
    // is held twice.
    void add(EngineZone* zone) {
        zone->addRef();
        zones_.push_back(zone);
    }
    const std::vector<EngineZone*>& zones() const { return zones_; }

private:
    std::vector<EngineZone*> zones_;
};

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

}  // namespace

void RegisterCameraModule(EngineScript& script) {
    EngineScript* s = &script;
    auto path = std::make_shared<CameraPath>();
    script.getContext().pushTable(kestrel::Record{
        {"Lock", fn([s](LuaState& lua) {
             s->engine().listener().onCameraLock();
             return lua.yield(0);
         })},
        {"Unlock", fn([s](LuaState& lua) {
             s->engine().listener().onCameraUnlock();
             return lua.yield(0);
         })},
        {"Resize", fn([s](LuaState& lua) {
             // Missing or non-numeric sizes arrive as 0 and fractions are dropped: Resize(7.9)
             // reports 7 and 0.
             s->engine().listener().onCameraResize(ScriptInt(lua, 1), ScriptInt(lua, 2));
             return lua.yield(0);
         })},
        {"Move", fn([s, path](LuaState& lua) {
             path->clear();
             for (int i = 1; i <= lua.getTop(); ++i) {
                 EngineZone* zone = s->luaToZone(lua, i);
                 // The add below needs a real zone and relies on the error leaving the function.
                 // The listener hears nothing of a move with a bad argument.
                 if (!zone)
                     lua.error("argument " + std::to_string(i) + " is invalid Zone");
                 path->add(zone);
             }
             s->engine().listener().onCameraMove(path->zones());
             return lua.yield(0);
         })},
    });
    script.getContext().setGlobal("Camera");
}

}  // namespace match3
