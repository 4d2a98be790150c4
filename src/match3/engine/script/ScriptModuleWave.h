#pragma once
// The script module of waves: the table "Wave" ("Find", "GetList", "FillJamReceivers" and the
// methods) and the Lua type "Wave" over the level's waves ("spawn", "getName",
// "isRepeating"). A spawn stamps the wave and suspends the running trigger, which gets true
// back when it resumes.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class Wave;

void RegisterWaveModule(EngineScript& script);
// Pushes the wave as a "Wave" value (nil for none).
void PushWave(kestrel::LuaState& lua, Wave* wave);
// The wave of a "Wave" value; none for anything else.
Wave* WaveOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
