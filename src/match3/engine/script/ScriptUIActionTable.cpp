/*
 * Builds the global table through which scripts add actions for two interface events and remove
 * them all. Add checks its arguments, charges the script for the action and then puts it in the
 * engine's list; RemoveAll empties the list and gives the same charge back. Both callbacks keep
 * plain pointers to the script and its engine, so these must outlive the Lua context.
 */
#include "match3/engine/script/ScriptUIActionTable.h"

#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "utils/Utf16.h"

namespace match3 {

namespace {

// What the host keeps for one action besides its name: the action and its slot in the list.
constexpr size_t ActionCost = sizeof(UIActionPlayerSleeping) + sizeof(void*);

// Both kinds of action are charged by this one formula, so RemoveAll can work out the charge from
// the name alone. A five-byte name costs ActionCost + 5.
size_t costOf(const std::string& action) {
    return ActionCost + action.size();
}

}  // namespace

void RegisterUIActionTable(EngineScript& script) {
    EngineScript* s = &script;
    Match3Engine* e = &script.engine();
    kestrel::LuaContext& context = script.getContext();
    context.createTable();
    context.pushString("unsuccessfulSwap");
    context.setField(-2, "UnsuccessfulSwap");
    context.pushString("playerSleeping");
    context.setField(-2, "PlayerSleeping");
    context.pushCFunction([s, e](kestrel::LuaState& lua) {
        const std::string action = lua.isString(1) ? lua.toString(1).value_or("") : "";
        const std::string event = lua.isString(2) ? lua.toString(2).value_or("") : "";
        if (!kestrel::Utf16::IsValidUtf8(action))
            lua.error("invalid uiaction name (first parameter): not UTF-8");
        if (event == UIActionEvent::PlayerSleeping.id) {
            const double seconds = lua.isNumber(3) ? lua.toNumber(3) : 0.0;
            // Charged before the action is made, so if hold raises an error, nothing has been
            // added to the list.
            s->hold(lua, costOf(action));
            e->uiActions().add(
                UIActionPlayerSleeping::Make(UIActionEvent::PlayerSleeping, action, seconds));
        } else if (event == UIActionEvent::UnsuccessfulSwap.id) {
            s->hold(lua, costOf(action));
            e->uiActions().add(UIAction::Make(UIActionEvent::UnsuccessfulSwap, action));
        } else {
            lua.error("invalid uiaction event type (second parameter)");
        }
        return 0;
    });
    context.setField(-2, "Add");
    context.pushCFunction([s, e](kestrel::LuaState&) {
        // The sum must be taken before clear, since it reads the names of the listed actions.
        size_t held = 0;
        for (const UIAction* action : e->uiActions().getActions())
            held += costOf(action->specialAction());
        e->uiActions().clear();
        s->release(held);
        return 0;
    });
    context.setField(-2, "RemoveAll");
    context.setGlobal("UIAction");
}

}  // namespace match3
