#pragma once
// The Lua module "core.analytics": the scripts' analytics events and user properties. Its
// table is also the global `analytics`. `send` reaches the process-wide sink at once,
// `sendDelayed` on the next pass of the asynchronous queue (its arguments converted during
// the call), `fba_send` the Facebook analytics channel, `updateUser` one property or every
// entry of a table. `sendMetrica` goes to the AppMetrica sink of the Android app (the Yandex
// network) alone, past the fan-out; elsewhere it is refused by name and sends nothing.

#include "lua/LuaInterfaces.h"

namespace match3 {

class LuaAnalytics : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.analytics";
    static constexpr const char* Global = "analytics";
    static constexpr const char* LogSender = "analytics";
    int load(kestrel::LuaState& lua) override;
};

}  // namespace match3
