#pragma once
// The script module "Trigger": the creators "OnRest", "OnScore", "OnTurnStart", "OnTaskScore"
// and "OnTaskFinished" (also globals) with an optional condition and a priority, the Lua type
// "Trigger" through which scripts read and change a trigger's flags, and "Self" and
// "LastCreated". Each handle Lua holds counts as one external reference of its trigger.

namespace match3 {

class EngineScript;

void RegisterTriggerModule(EngineScript& script);

}  // namespace match3
