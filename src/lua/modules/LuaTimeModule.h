#pragma once
// The Lua modules "core.time" and "core.game.time": the game's clock (WorldTime) and the
// device's calendar. Each context registers its own module object over the one clock.
//   GetTimestamp([fractional])  world time in seconds, whole unless the flag is true
//   GetTimezoneOffset()         UTC minus local time now, in seconds (negative east)
//   IsTimestampTrusted()        whether a server correction succeeded in this run
//   GetDateString([seconds])    the local date of that moment as "YYYYMMDD" (fractions
//                               floored; no argument: the device clock now, without the
//                               world-time offset; an explicit nil: 0)
// The module lives in the Lua host's library, above the application library of WorldTime.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class WorldTime;

class LuaTimeModule : public ILuaCModule {
public:
    explicit LuaTimeModule(WorldTime& time) : time_(time) {}
    int load(LuaState& lua) override;

private:
    WorldTime& time_;
};

}  // namespace kestrel
