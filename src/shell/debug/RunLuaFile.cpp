#include "shell/debug/RunLuaFile.h"

#if defined(GEMVALE_DEVELOPER)

#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "promise/Promise.h"
#include "utils/ByteArray.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

RunLuaFile::RunLuaFile(LuaState& lua, std::string file) {
    // The state is reached through its context's alive token, so a reload meanwhile is noticed.
    std::weak_ptr<bool> alive = lua.getContext().aliveToken();
    LuaState* state = &lua;
    promise_ = Promise::Async([] {
                   return Value();
               })->then([file](const Value&) {
                     return Value(LoadFile::RunWithPromise(file));
                 })->then([state, alive, file](const Value& bytes) {
        if (alive.expired() || !state->isValid())
            throw Error("the Lua state is gone");
        const ByteArray& data = *bytes.asBytes();
        const int top = state->getTop();
        try {
            state->loadNamedBuffer("@" + file, data.data(), data.length());
        } catch (const LuaError& e) {
            state->setTop(top);
            return Value(Promise::Reject(Value::error(e)));
        }
        // pcall logs a run-time error itself and removes the chunk.
        state->pcall(0, 0, Context);
        state->setTop(top);
        return Value(true);
    });
}

}  // namespace kestrel

#endif
