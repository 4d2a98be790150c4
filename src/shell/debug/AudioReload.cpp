/*
 * Reads the sound script from disk and runs it on the main Lua state between the audio
 * collection's reload_begin() and reload_end(). The context is captured as a raw pointer, so it
 * must outlive the promise's callback.
 */
#include "shell/debug/AudioReload.h"

#if defined(GEMVALE_DEVELOPER)

#include "lua/LuaContext.h"
#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "shell/ApplicationContext.h"
#include "utils/ByteArray.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

PromisePtr AudioReload::Reload(ApplicationContext& context, const std::string& reload_path) {
    ApplicationContext* owner = &context;
    return LoadFile::RunWithPromise(platform::LocalFiles::Join(reload_path, ConfigFile))
        ->then([owner](const Value& bytes) {
            // Looked up when the bytes arrive, not when Reload() is called, so the state and
            // collection are those current at that moment.
            std::shared_ptr<LuaContext> lua = owner->mainLua();
            AudioCollection* audio = owner->audio();
            if (!lua || !audio)
                throw Error("no Lua context or sounds to reload into");
            const ByteArray& data = *bytes.asBytes();
            const int top = lua->getTop();
            audio->reload_begin();
            try {
                lua->loadNamedBuffer("sounds.lua", data.data(), data.length());
                lua->call(0, 0);
            } catch (...) {
                // Drops what the failed load or call left on the stack before the error travels
                // on.
                lua->setTop(top);
                audio->reload_end();
                throw;
            }
            lua->setTop(top);
            audio->reload_end();
            return Value(true);
        });
}

}  // namespace kestrel

#endif
