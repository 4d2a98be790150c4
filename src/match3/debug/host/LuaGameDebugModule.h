#pragma once
// The Lua module "core.game.debug" over the game context it was made with. Loading it does not
// fill its table (it returns an empty one): it defines developer globals on the loading state,
// shared by every thread of that context.
//
// Every build: SetTimeout(fn, delay) calls fn once after max(0, delay) ms and returns the
// timer's id; ClearTimeout(id) cancels it and releases the function; SetDebugKey(key, value)
// adds an entry to feedback reports; Re() ends every network-aware retry wait at once;
// PrintActiveReferences() does nothing. Developer builds add the developer powers:
// L() uploads the log; Hotkey(shortcut, action) binds a hotkey (the action a function or Lua
// source, compiled once when bound; it runs protected on the main state under "hotkey " +
// shortcut and answers its first result's truth); AdvanceTime(seconds) and ResetTime() move the
// world clock; ApplyPatches() runs every file of "data/patches" of the developer flag
// "project", in name order, and resumes the calling coroutine with (true, results) or (false,
// the first failure's text); SoundsReload() reloads the sounds from the folder of the flag
// "audio_reload" ("'audio_reload' not set" without one) and resumes with (true, result) or
// (false, text); CaptureAudioReload() stores the application's folder in that flag.
//
// A timer that outlives a reload finds its context gone and only releases its function.
// ClearTimeout cancels only timers SetTimeout started, so a script cannot reach the platform
// timers of the rest of the game by guessing ids.

#include <cstdint>
#include <map>
#include <memory>

#include "lua/LuaInterfaces.h"
#include "platform/Platform.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class GemvaleContext;

class LuaGameDebugModule : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.debug";
    static constexpr int64_t MaxDelayMs = 2147483647;

    explicit LuaGameDebugModule(GemvaleContext& context);
    int load(kestrel::LuaState& lua) override;

    // The timers still pending, by id.
    size_t pendingTimeouts() const { return timeouts_->size(); }

private:
    using Timeouts = std::map<kestrel::platform::TimerId, std::shared_ptr<kestrel::LuaReference>>;

    GemvaleContext& context_;
    std::shared_ptr<Timeouts> timeouts_ = std::make_shared<Timeouts>();
};

}  // namespace match3
