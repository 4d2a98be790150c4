#pragma once
// The script module of speech: "Say", "SayModal", "SaySticky" and "ClearSay". Each speech is
// handed to the engine's listener and then suspends the running trigger, so a view shows the
// bubble before the script goes on; a headless engine goes on at once.

namespace match3 {

class EngineScript;

void RegisterSpeechModule(EngineScript& script);

}  // namespace match3
