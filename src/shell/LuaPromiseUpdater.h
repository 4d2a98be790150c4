#pragma once
// Drives the scripts' application controller: the function `tick` of the Lua module
// "game.controller.app" is called in every pass of the asynchronous queue (after promise
// processing) with the seconds since its last call, clamped to 0..0.1. A true result asks the
// queue for one more pass; anything else, and an error (logged), does not.
//
// A tick that keeps answering true would hold the frame's drain for ever: within one drain at
// most MaxPassesPerDrain ticks may ask for more: the next one answers false and logs a warning
// (sender "lua-tick"), and the tick is not called again in that drain; it goes on in the next.

#include <cstdint>
#include <memory>

#include "async/Async.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace kestrel {

class LuaPromiseUpdater {
public:
    static constexpr const char* Module = "game.controller.app";
    static constexpr double MaxDt = 0.1;
    static constexpr int MaxPassesPerDrain = 64;

    // Requires the module (a failure raises LuaError), keeps a reference to its "tick" and
    // registers the pass with the asynchronous queue.
    explicit LuaPromiseUpdater(LuaState& lua);
    ~LuaPromiseUpdater();
    LuaPromiseUpdater(const LuaPromiseUpdater&) = delete;
    LuaPromiseUpdater& operator=(const LuaPromiseUpdater&) = delete;

    // Leaves the queue and disposes the reference; a second call does nothing.
    void stop();
    bool stopped() const { return stopped_; }

private:
    bool pass();

    std::shared_ptr<LuaReference> tick_;
    PermanentFn fn_;
    bool stopped_ = false;
    int64_t lastMs_ = 0;
    uint64_t drain_ = 0;
    int morePasses_ = 0;
};

}  // namespace kestrel
