/*
 * Carries booster selection and spending from C++ to two script functions. The constructor takes
 * both from the table, after which the table itself is no longer needed; each later call pushes
 * its arguments through a callback and, for a selection, reads the answer through a second one.
 */
#include "match3/game/screen/BoostersPanelProxy.h"

#include <stdexcept>
#include <utility>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/screen/LuaGameScreenCallback.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

BoostersPanelProxy::BoostersPanelProxy(std::shared_ptr<kestrel::LuaReference> table) {
    if (!table)
        throw std::invalid_argument("BoostersPanelProxy needs the scripts' boosters table");
    kestrel::LuaState& lua = table->getLua();
    // Restoring this height drops the pushed table on the normal and the throwing path alike.
    const int top = lua.getTop();
    try {
        table->push(lua);
        // Both reads use index -1, so the table must be back on top after the first.
        selectBooster_ = KeepScriptFunction(lua, -1, "select_booster");
        spendBooster_ = KeepScriptFunction(lua, -1, "spend_booster");
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    table->dispose();
}

void BoostersPanelProxy::dispose() {
    // Goes over the members' addresses, so the members themselves become null and a second
    // dispose() finds nothing to do.
    for (auto* ref : {&selectBooster_, &spendBooster_}) {
        if (*ref)
            (*ref)->dispose();
        *ref = nullptr;
    }
}

kestrel::DisplayObject* BoostersPanelProxy::selectBooster(const std::string& booster) {
    // Stays null unless the result callback below runs and finds a display object.
    kestrel::DisplayObject* button = nullptr;
    CallScriptFunction(
        selectBooster_, "select_booster",
        [&booster](kestrel::LuaState& lua) {
            if (booster.empty())
                lua.pushNil();
            else
                lua.pushString(booster.c_str());
            return 1;
        },
        [&button](kestrel::LuaState& lua) {
            button = kestrel::LuaDisplayTypes::ToHandleNode(lua, -1);
        });
    return button;
}

void BoostersPanelProxy::spendBooster(const std::string& booster) {
    CallScriptFunction(spendBooster_, "spend_booster", [&booster](kestrel::LuaState& lua) {
        lua.pushString(booster.c_str());
        return 1;
    });
}

}  // namespace match3
