#pragma once
// Loading scripts: a script pack into the registry with its preload list required one
// module per green-thread step, and a single script file run as a coroutine.
//
// Preloading requires on the main state of the Lua context, never on the state of the
// coroutine that asked for the load: that coroutine is suspended while it waits, and a
// suspended thread cannot run calls.

#include <functional>
#include <memory>
#include <string>

#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class LuaContext;

// Reads a whole file through the file system: resolves with a copy of the bytes positioned
// at 0; rejects with "not_found", "cancel", the file system's error, or "unknown reason" for
// a read that ends without data.
struct LuaFileRead {
    static PromisePtr Run(IVirtualFileSystem& vfs, const std::string& path);
};

struct LuaScriptPreloader {
    // Requires each name in turn (skipping "main", "startup" and "custom"), one per step;
    // resolves with true after the last, rejects with the first failure.
    static PromisePtr Preload(const ValueArray& list, LuaState& lua);
};

class LuaScriptPackLoader : public std::enable_shared_from_this<LuaScriptPackLoader> {
public:
    static constexpr const char* Sender = "script-dir-loader";

    // Starts loading at once; `completed` resolves with true or rejects with the list of
    // failure texts.
    static std::shared_ptr<LuaScriptPackLoader> Start(IVirtualFileSystem& vfs,
                                                      std::shared_ptr<LuaScriptRegistry> registry,
                                                      LuaState& lua, const std::string& path);
    const PromisePtr& completed() const { return completed_; }

private:
    LuaScriptPackLoader() = default;
    void onBytes(const Value& bytes);
    void fail(const std::string& text);
    void finish();

    std::shared_ptr<LuaScriptRegistry> registry_;
    LuaState* lua_ = nullptr;
    std::weak_ptr<bool> contextAlive_;
    PromisePtr completed_ = Promise::Create();
    int pending_ = 0;
    ValueArray failures_;
};

class LuaRunScript {
public:
    using Success = std::function<void(LuaState& thread)>;
    using Failure = std::function<void(const std::string& what, const Value& why)>;

    // Runs the file as a new coroutine of the context's main state: it starts at the next
    // drain after the bytes arrive.
    static void FromFile(LuaContext& context, IVirtualFileSystem& vfs, const Path& path,
                         Success onSuccess, Failure onError);
};

}  // namespace kestrel
