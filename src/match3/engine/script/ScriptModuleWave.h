#pragma once
// The script module of waves: the table "Wave" ("Find", "GetList", "FillJamReceivers" and the
// methods) and the Lua type "Wave" over the level's waves ("spawn", "getName",
// "isRepeating"). A spawn stamps the wave and suspends the running trigger, which gets true
// back when it resumes.

namespace match3 {

class EngineScript;

void RegisterWaveModule(EngineScript& script);

}  // namespace match3
