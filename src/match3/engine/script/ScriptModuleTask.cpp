/*
 * Lets level scripts create goal tasks and switch the tracking of task types on and off. Create
 * wraps a new task in a counted Lua value and then enters it in the engine's task list, while
 * Track and Untrack pass on only a type found by its id. PushTask and TaskOfValue carry tasks
 * between Lua and C++, also for the trigger module.
 */
#include "match3/engine/script/ScriptModuleTask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptArguments.h"

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Task";

// The type of the id or alias at the index.
TaskType& typeOf(LuaState& lua, int index) {
    // A value that is not a string is looked up as an empty id. The dereference below relies on
    // the error call not returning.
    const std::string id = lua.isString(index) ? lua.toString(index).value_or("") : "";
    TaskType* type = TaskTypeRegistry::Get(id);
    if (!type)
        lua.error("invalid task id '" + id + "'");
    return *type;
}

kestrel::LuaFunctionPtr fn(LuaFunction::Body body) {
    return LuaFunction::Make(std::move(body));
}

}  // namespace

void PushTask(LuaState& lua, GoalTask* task) {
    ScriptHandle<GoalTask>::Push(lua, task, "match3::GoalTask", TypeName);
}

GoalTask* TaskOfValue(LuaState& lua, int index) {
    return ScriptHandle<GoalTask>::Of(lua, index);
}

void RegisterTaskModule(EngineScript& script) {
    EngineScript* s = &script;
    const kestrel::Record methods{
        {"getID", fn([](LuaState& lua) {
             GoalTask* task = TaskOfValue(lua, 1);
             if (!task || !task->getTaskType())
                 lua.errorInvalidSelf(TypeName);
             lua.pushString(std::string(task->getTaskType()->id()));
             return 1;
         })},
    };
    // The table starts as a copy, so Create, Track and Untrack stay out of the metatable's
    // methods, while getID works both as task:getID() and as Task.getID(task).
    kestrel::Record table = methods;
    table.set("Create", fn([s](LuaState& lua) {
                  // The id is checked before Make, so an invalid one raises its error with no task
                  // made.
                  TaskType& type = typeOf(lua, 1);
                  GoalTask* task = GoalTask::Make(&type, ScriptInt(lua, 2), 0, true);
                  // The Lua value's reference keeps the task while the list reports it.
                  PushTask(lua, task);
                  GoalTaskList& list = s->engine().taskList();
                  list.addTask(task);
                  // Runs once the new task is in the list. The result is the value pushed before
                  // addTask, so these list calls must leave the Lua stack as they found it.
                  list.postRegister();
                  return 1;
              }));
    table.set("Track", fn([s](LuaState& lua) {
                  s->engine().taskList().addTrackingTask(&typeOf(lua, 1));
                  return 0;
              }));
    table.set("Untrack", fn([s](LuaState& lua) {
                  s->engine().taskList().removeTrackingTask(&typeOf(lua, 1));
                  return 0;
              }));
    kestrel::LuaContext& context = script.getContext();
    context.pushTable(table);
    context.setGlobal(TypeName);
    context.registerTypeMetatable(TypeName, methods);
}

}  // namespace match3
