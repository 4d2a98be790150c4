#pragma once
// Installs the string library's pattern functions (find, match, gmatch, gsub) built on the
// counted matcher in place of the interpreter's own, so that every step of a search is charged
// to the meter: a search the meter refuses ends in a Lua error with the meter's refusal. The
// results, argument checks and error texts are those of Lua 5.3's functions.

struct lua_State;

namespace kestrel::pattern {

class StepMeter;

// Replaces the four functions in the "string" table of the state (which must be loaded); the
// meter must outlive every function installed.
void InstallBoundedPatterns(lua_State* L, StepMeter& meter);

}  // namespace kestrel::pattern
