#pragma once
// Reloads the sound configuration and the sounds from the developer's project: the file
// "data/scripts/game/config/sounds.lua" under the reload folder is read; then the audio
// collection begins a reload, the file runs as the chunk "sounds.lua" on the context's main
// Lua state (no arguments, no results) and the collection ends its reload, loading again
// every sample still in use. The promise resolves with true; a read failure or a Lua failure
// rejects. A failing script still ends the collection's reload, so the samples in use come
// back either way. Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <string>

#include "promise/IPromise.h"

namespace kestrel {

class ApplicationContext;

class AudioReload {
public:
    static constexpr const char* ConfigFile = "data/scripts/game/config/sounds.lua";

    static PromisePtr Reload(ApplicationContext& context, const std::string& reload_path);
};

}  // namespace kestrel

#endif
