#pragma once
// The script module of goal tasks: the table "Task" ("Create", "Track", "Untrack" and the
// method "getID") and the Lua type "Task". Each Lua value holds one counted reference on its
// task, so a task the list has finished and released is not returned to its pool, and reused
// for another goal, while a script still holds it.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class GoalTask;

void RegisterTaskModule(EngineScript& script);
// Pushes the task as a "Task" value (nil for none), taking the value's reference.
void PushTask(kestrel::LuaState& lua, GoalTask* task);
// The task of a "Task" value; none for anything else.
GoalTask* TaskOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
