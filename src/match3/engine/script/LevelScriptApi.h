#pragma once
// The global functions of the level script context: triggers on the engine's events, waits,
// wave spawns, moves of the active frame, the score, the turn and the engine's random numbers.
// What is not built yet stands under its name and fails the level when a script calls it.

namespace match3 {

class EngineScript;

void RegisterLevelScriptApi(EngineScript& script);

}  // namespace match3
