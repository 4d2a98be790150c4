/*
 * Feeds elapsed time to a Lua function from the asynchronous queue and limits how often that
 * function can prolong one drain. The constructor looks the function up and registers pass(),
 * which measures the time, makes the call and counts requests for more work until stop() ends it.
 */
#include "shell/LuaPromiseUpdater.h"

#include <algorithm>

#include "log/Logger.h"
#include "platform/Platform.h"

namespace kestrel {

LuaPromiseUpdater::LuaPromiseUpdater(LuaState& lua) {
    int top = lua.getTop();
    lua.require(Module, 1);
    lua.getField(-1, "tick");
    tick_ = lua.toReference(-1);
    lua.setTop(top);
    lastMs_ = platform::Platform::clock().nowMs();
    // The lambda holds a bare this, so stop() has to unregister it before the object goes away.
    fn_ = Async::MakePermanent([this] { return pass(); });
    Async::Instance().registerPermanent(fn_);
}

LuaPromiseUpdater::~LuaPromiseUpdater() {
    stop();
}

void LuaPromiseUpdater::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    Async::Instance().unregister(fn_);
    if (tick_)
        tick_->dispose();
}

bool LuaPromiseUpdater::pass() {
    if (stopped_)
        return false;
    const uint64_t drain = Async::Instance().drainCount();
    if (drain != drain_) {
        drain_ = drain;
        morePasses_ = 0;
    }
    // With the limit at 64, the 65th true answer logs the warning, and later passes of that drain
    // end here. They leave lastMs_ alone, so the skipped time counts in the next tick, up to
    // MaxDt.
    if (morePasses_ > MaxPassesPerDrain)
        return false;
    const int64_t now = platform::Platform::clock().nowMs();
    // A gap of 250 ms gives 0.25 and is cut to 0.1; a clock that went backwards gives 0.
    const double dt = std::clamp(static_cast<double>(now - lastMs_) / 1000.0, 0.0, MaxDt);
    lastMs_ = now;
    const Value result = tick_->invoke({Value(dt)});
    if (!(result.isBool() && result.asBool()))
        return false;
    if (++morePasses_ <= MaxPassesPerDrain)
        return true;
    Log.warning("lua-tick",
                "The application tick asked for more work $(passes) times in one drain; the "
                "rest waits for the next drain",
                Record{{"passes", MaxPassesPerDrain}});
    return false;
}

}  // namespace kestrel
