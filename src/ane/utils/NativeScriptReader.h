#pragma once
// Reads the script of the scripted native half (ScriptedNativeExtension) from its JSON record:
//   {"contexts": {"<type>": {
//       "open_error": "<message>",                      (optional: the open fails)
//       "answers": {"<function>": [<answer>, ...]},     (taken in order, the last repeats)
//       "status": [{"at": <ms>, "code": "<code>", "level": "<level>"}, ...]}}}
// An answer is {"value": <null, text, number, boolean or array of these>}, {"bytes": [<0-255>,
// ...]}, {"bitmap": {"width": <n>, "height": <n>}} (opaque white), {"error": "<message>"},
// {"later": {"after": <ms>, "status": <int>, "format": <int>, "data": "<text>"}} or {"never":
// true}. The extension id is the game's own. Anything else raises a kestrel::Error naming its place
// ("contexts.admob.answers.initialize[0]").

#include <string_view>

#include "platform/headless/ScriptedNativeExtension.h"

namespace kestrel {

struct NativeScriptReader {
    static platform::ScriptedNativeExtension::Script Read(std::string_view json);
};

}  // namespace kestrel
