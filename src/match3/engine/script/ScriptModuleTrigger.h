#pragma once
// The script module "Trigger": the creators "OnRest", "OnScore", "OnTurnStart", "OnTaskScore"
// and "OnTaskFinished" (also globals) with an optional condition and a priority, the Lua type
// "Trigger" through which scripts read and change a trigger's flags, and "Self" and
// "LastCreated". Each handle Lua holds counts as one external reference of its trigger.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class ScriptTrigger;

void RegisterTriggerModule(EngineScript& script);
// Pushes the trigger as a "Trigger" value (nil for none), counting the value's reference.
void PushTrigger(kestrel::LuaState& lua, ScriptTrigger* trigger);
// The trigger of a "Trigger" value; none for anything else.
ScriptTrigger* TriggerOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
