#pragma once
// Runs one local Lua file on a Lua state, on the next pass of the asynchronous queue: the
// whole file is read, loaded as a chunk named "@" + its native path and called protected
// under the context "patch file". The promise resolves with true; a run-time error is only
// logged by the protected call (and the promise still resolves with true), while a compile
// error rejects with the LuaError and a file that cannot be read rejects with the read's
// failure. A state disposed before the file arrives rejects with "the Lua state is gone".
// Developer builds only: local scripts are a developer power.

#if defined(GEMVALE_DEVELOPER)

#include <memory>
#include <string>

#include "promise/IPromise.h"

namespace kestrel {

class LuaState;

class RunLuaFile {
public:
    static constexpr const char* Context = "patch file";

    RunLuaFile(LuaState& lua, std::string file);
    const PromisePtr& getPromise() const { return promise_; }

private:
    PromisePtr promise_;
};

}  // namespace kestrel

#endif
