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

namespace match3 {

namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

constexpr const char* TypeName = "Task";

class TaskHandle final : public kestrel::Object {
public:
    explicit TaskHandle(GoalTask* task) : task_(task) { task_->addRef(); }
    ~TaskHandle() override { task_->removeRef(); }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    std::string className() const override { return "match3::GoalTask"; }
    GoalTask* task() const { return task_; }

private:
    GoalTask* task_;
};

// The fraction dropped; values beyond 32 bits are held at its ends.
int32_t readInt(LuaState& lua, int index) {
    const double value = std::trunc(lua.isNumber(index) ? lua.toNumber(index) : 0.0);
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

// The type of the id or alias at the index.
TaskType& typeOf(LuaState& lua, int index) {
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
    if (!task) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<TaskHandle>(task), TypeName);
}

GoalTask* TaskOfValue(LuaState& lua, int index) {
    auto handle = std::dynamic_pointer_cast<TaskHandle>(lua.toUserdataObject(index));
    return handle ? handle->task() : nullptr;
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
    kestrel::Record table = methods;
    table.set("Create", fn([s](LuaState& lua) {
                  TaskType& type = typeOf(lua, 1);
                  GoalTask* task = GoalTask::Make(&type, readInt(lua, 2), 0, true);
                  // The Lua value's reference keeps the task while the list reports it.
                  PushTask(lua, task);
                  GoalTaskList& list = s->engine().taskList();
                  list.addTask(task);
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
