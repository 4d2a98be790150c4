#pragma once
// The Lua type "Zone" of the level script context and its global table "Zone". A value holds
// one reference on its EngineZone while Lua keeps it; a zone of the engine's zone set and the
// values made for it are one object, so changes through either are seen by both.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class EngineZone;

void RegisterZoneType(EngineScript& script);
// Pushes the zone as a "Zone" value (nil for none), taking the value's reference.
void PushZone(kestrel::LuaState& lua, EngineZone* zone);
// The zone of a "Zone" value; none for anything else.
EngineZone* ZoneOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
