#pragma once
// The script module of generators: "Define" of the table "Generator" registers a named chip
// generator, written in the generator sequence language, in the field's generator context.
// What a definition makes the engine hold counts against the script's memory cap.

namespace match3 {

class EngineScript;

void RegisterGeneratorModule(EngineScript& script);

}  // namespace match3
