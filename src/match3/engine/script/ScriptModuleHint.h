#pragma once
// The script module of hints and tutorials: "ShowTutorialDialog", "ShowHintArrow",
// "ConfigureHint", "SetSwapRestriction", "SetPrelevelOnHold", "RequestHint",
// "PreferHintArea", "HasSwap", "Highlight" and the table "Restriction" of the swap
// restriction's bits. None of them suspends the script.

namespace match3 {

class EngineScript;

void RegisterHintModule(EngineScript& script);

}  // namespace match3
