#pragma once
// The script module of decor: the table "Decor" ("Create", the dig marker's "InstallDigMarker",
// "AdvanceDigMarker", "UninstallDigMarker" and the method "destroy") and the Lua type "Decor".
// Each Lua value holds one reference on its decor, given back when Lua collects the value.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class Decor;
class EngineScript;

void RegisterDecorModule(EngineScript& script);
// Pushes the decor as a "Decor" value (nil for none), taking the value's reference.
void PushDecor(kestrel::LuaState& lua, Decor* decor);
// The decor of a "Decor" value; none for anything else.
Decor* DecorOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
