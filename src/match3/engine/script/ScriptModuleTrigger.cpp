/*
 * Turns script calls such as OnScore(condition, action, priority) into triggers held by the
 * EngineScript. The creators share one path that compiles the arguments, makes the trigger and
 * records it as the last created. They return one common proxy instead of the trigger, and its
 * "trigger" field is looked up only when read, so it must be read before another creator runs.
 * Scripts then change the trigger's flags through counted handles.
 */
#include "match3/engine/script/ScriptModuleTrigger.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptModuleTask.h"
#include "match3/engine/script/ScriptTrigger.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Trigger";
constexpr int TypeString = 4;  // Lua's type number of strings

class TriggerHandle final : public kestrel::Object {
public:
    // The trigger must not be null; PushTrigger turns none into nil before it gets here.
    explicit TriggerHandle(ScriptTrigger* trigger) : trigger_(trigger) { trigger_->addRef(); }
    ~TriggerHandle() override { trigger_->removeRef(); }
    // A copied handle would release the trigger twice for a single addRef.
    TriggerHandle(const TriggerHandle&) = delete;
    TriggerHandle& operator=(const TriggerHandle&) = delete;
    std::string className() const override { return "match3::ScriptTrigger"; }
    ScriptTrigger* trigger() const { return trigger_; }

private:
    ScriptTrigger* trigger_;
};

void push(LuaState& lua, ScriptTrigger* trigger) {
    PushTrigger(lua, trigger);
}

ScriptTrigger& self(LuaState& lua) {
    auto handle = std::dynamic_pointer_cast<TriggerHandle>(lua.toUserdataObject(1));
    if (!handle)
        lua.errorInvalidSelf(TypeName);
    // The local handle ends here, but the Lua value at index 1 keeps its own, so the reference
    // stays valid during the call.
    return *handle->trigger();
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

// A function is taken as it is, and a string or number is compiled but not run. Any other value
// gives none, which the caller treats as no condition or no action.
std::shared_ptr<kestrel::LuaReference> compiled(LuaState& lua, int index, bool expression) {
    if (lua.isFunction(index))
        return lua.toReference(index);
    if (lua.getType(index) != TypeString && !lua.isNumber(index))
        return nullptr;
    const std::string text = lua.toString(index).value_or("");
    // Lua's precompiled chunks begin with this byte. The test comes before the wrapping below,
    // after which an expression would start with "return (".
    if (!text.empty() && text.front() == '\x1b')
        lua.error("level scripts load text only, not precompiled chunks");
    // The condition text "a > 3" becomes "return (a > 3)", so calling the chunk yields its value;
    // action text stays a list of statements.
    const std::string source = expression ? "return (" + text + ")" : text;
    // The leading "=" makes Lua show the rest of the name unchanged in messages, so an error
    // quotes the script text itself.
    lua.loadNamedString("=" + source, source);
    std::shared_ptr<kestrel::LuaReference> ref = lua.toReference(-1);
    lua.pop(1);
    return ref;
}

int32_t priorityOf(LuaState& lua, int index) {
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2. A value that is not a number
    // counts as 0.
    const double value = std::trunc(lua.isNumber(index) ? lua.toNumber(index) : 0.0);
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. The
    // two limits do the same for large values: 1e12 becomes 2147483647.
    if (std::isnan(value))
        return 0;
    if (value <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// Reads the trigger arguments from position p and adds the trigger.
void create(EngineScript& script, LuaState& lua, const TriggerEvent& event, int p,
            TriggerEventInfo* info) {
    // Holds the event info until the trigger takes it, so that an error in the argument checks or
    // in compiling still disposes it.
    struct InfoGuard {
        TriggerEventInfo* info;
        ~InfoGuard() {
            if (info)
                info->dispose();
        }
    } guard{info};
    // Nil is refused in both argument forms, so a trigger without a condition is written
    // OnRest(action) and not OnRest(nil, action).
    if (lua.isNil(p))
        lua.error("expected trigger action as " + std::to_string(p) + " argument");
    const int args = lua.getTop();
    std::shared_ptr<kestrel::LuaReference> condition;
    std::shared_ptr<kestrel::LuaReference> action;
    // With p = 1, one argument is the action alone, two are condition and action, and a third is
    // the priority. After a leading task p is 2 and each place moves up by one.
    if (args > p) {
        condition = compiled(lua, p, true);
        action = compiled(lua, p + 1, false);
    } else {
        action = compiled(lua, p, false);
    }
    const int32_t priority = args >= p + 2 ? priorityOf(lua, p + 2) : 0;
    // Ownership passes to createTrigger; a guard still armed would dispose the info under the new
    // trigger.
    guard.info = nullptr;
    ScriptTrigger* trigger = script.createTrigger(
        event, info, condition ? TriggerLuaCondition::Make(std::move(condition)) : nullptr,
        action ? TriggerLuaAction::Make(std::move(action)) : nullptr);
    trigger->priority = priority;
    // Recorded last, so a failed creation leaves the earlier trigger as the last created.
    script.setLastCreatedTrigger(trigger);
}

}  // namespace

void PushTrigger(LuaState& lua, ScriptTrigger* trigger) {
    if (!trigger) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<TriggerHandle>(trigger), TypeName);
}

ScriptTrigger* TriggerOfValue(LuaState& lua, int index) {
    auto handle = std::dynamic_pointer_cast<TriggerHandle>(lua.toUserdataObject(index));
    return handle ? handle->trigger() : nullptr;
}

void RegisterTriggerModule(EngineScript& script) {
    EngineScript* s = &script;
    kestrel::LuaContext& context = script.getContext();

    // The proxy: its "trigger" is the last created trigger at the time of the read.
    context.createTable();
    context.createTable();
    context.pushCFunction([s](LuaState& lua) {
        // Lua calls __index with the table and the key, so the key is at index 2. The proxy table
        // is empty, which sends each read of a field here.
        if (lua.getType(2) != TypeString || lua.toString(2).value_or("") != "trigger")
            lua.error("invalid usage of TriggerProxy: get 'trigger' property first");
        push(lua, s->lastCreatedTrigger());
        return 1;
    });
    context.setField(-2, "__index");
    context.setMetatable(-2);
    // The registry keeps the one proxy alive for all creators. After a = OnRest(f) and b =
    // OnScore(g), a.trigger gives the OnScore trigger.
    const int proxy = context.putRegistry();
    auto returnProxy = [proxy](LuaState& lua) {
        lua.getRegistry(proxy);
        return 1;
    };

    const auto creator = [s, returnProxy](const TriggerEvent* event) {
        return fn([s, returnProxy, event](LuaState& lua) {
            create(*s, lua, *event, 1, nullptr);
            return returnProxy(lua);
        });
    };
    const auto taskCreator = [s, returnProxy](const TriggerEvent* event) {
        // A "Task" first watches that task; otherwise the trigger watches every task.
        return fn([s, returnProxy, event](LuaState& lua) {
            // TaskOfValue gives none for a function or a string, so OnTaskScore(f) reads its
            // arguments from 1 and OnTaskScore(task, f) from 2.
            GoalTask* task = TaskOfValue(lua, 1);
            create(*s, lua, *event, task ? 2 : 1, EventInfoGoalTask::Make(task));
            return returnProxy(lua);
        });
    };
    const kestrel::Record methods{
        {"repeating", fn([](LuaState& lua) {
             ScriptTrigger& trigger = self(lua);
             // The argument count, self included, separates reading from writing:
             // trigger:repeating() reads, while trigger:repeating(nil) has two arguments and sets
             // false.
             if (lua.getTop() < 2) {
                 lua.pushBoolean(trigger.repeating);
                 return 1;
             }
             trigger.repeating = lua.toBoolean(2);
             return 0;
         })},
        {"running", fn([](LuaState& lua) {
             ScriptTrigger& trigger = self(lua);
             if (lua.getTop() < 2) {
                 lua.pushBoolean(trigger.alive);
                 return 1;
             }
             trigger.alive = lua.toBoolean(2);
             return 0;
         })},
        {"stop", fn([](LuaState& lua) {
             // Only clears the flag that "running" reads, so resume can set it again through any
             // handle.
             self(lua).alive = false;
             return 0;
         })},
        {"resume", fn([](LuaState& lua) {
             self(lua).alive = true;
             return 0;
         })},
    };
    kestrel::Record table = methods;
    table.set("Self", fn([s](LuaState& lua) {
                  push(lua, s->getCurrentTrigger());
                  return 1;
              }));
    table.set("LastCreated", fn([s](LuaState& lua) {
                  push(lua, s->lastCreatedTrigger());
                  return 1;
              }));
    // Meant to be passed as the priority argument; it lies below the 0 used when that argument is
    // left out.
    table.set("WavePriority", kestrel::Value(-1000.0));
    const std::pair<const char*, kestrel::LuaFunctionPtr> creators[] = {
        {"OnRest", creator(&TriggerEvent::Rest)},
        {"OnScore", creator(&TriggerEvent::Score)},
        {"OnTurnStart", creator(&TriggerEvent::TurnStart)},
        {"OnTaskScore", taskCreator(&TriggerEvent::TaskScore)},
        {"OnTaskFinished", taskCreator(&TriggerEvent::TaskEnded)},
    };
    for (const auto& [name, function] : creators)
        table.set(name, function);
    context.pushTable(table);
    context.setGlobal("Trigger");
    for (const auto& [name, function] : creators) {
        // The same function object serves both names, so OnRest and Trigger.OnRest behave alike.
        context.pushCFunction(function);
        context.setGlobal(name);
    }
    context.registerTypeMetatable(TypeName, methods);
}

}  // namespace match3
