#pragma once
// The Lua type "SpecialGen" of the level script context and its global table "SpecialGen":
// scripts make special generators, which join the field's special generation list disabled,
// and tune or switch them while the level plays. A value holds no reference: the generator
// lives in the field's list until the field is reset, and a value that outlived its
// generator (the state went back to its pool) reads as no generator.

namespace kestrel {
class LuaState;
}  // namespace kestrel

namespace match3 {

class EngineScript;
class SpecialGeneratorState;

void RegisterSpecialGenType(EngineScript& script);
// Pushes the generator as a "SpecialGen" value (nil for none).
void PushSpecialGen(kestrel::LuaState& lua, SpecialGeneratorState* state);
// The generator of a "SpecialGen" value; none for anything else and for a value whose
// generator is gone.
SpecialGeneratorState* SpecialGenOfValue(kestrel::LuaState& lua, int index);

}  // namespace match3
