/*
 * Builds the table of logging functions from one factory, LogAt, so they differ only in the level
 * they pass to Log.
 */
#include "lua/modules/LuaLog.h"

#include "log/LogLevel.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"

namespace kestrel {
namespace {

LuaFunctionPtr LogAt(const LogLevel& level) {
    // The level is captured by reference and read at each call, so LogAt must be given objects
    // that outlive the Lua functions, never a temporary.
    return LuaFunction::Make([&level](LuaState& l) {
        const std::string sender = luamodule::TextArg(l, 1);
        const std::string tmpl = luamodule::TextArg(l, 2);
        Value data;
        if (l.isTable(3))
            data = l.toValue(3);
        else if (!l.isNil(3))
            l.error("3-rd argument must be table or nil");
        Log.log(level, sender, tmpl, data);
        return 0;
    });
}

}  // namespace

int LuaLog::load(LuaState& lua) {
    lua.pushTable(Record{
        {"info", LogAt(LogLevel::INFO)},
        {"error", LogAt(LogLevel::ERROR)},
        {"trace", LogAt(LogLevel::TRACE)},
        {"warning", LogAt(LogLevel::WARNING)},
        {"debug", LogAt(LogLevel::DEBUG)},
    });
    return 1;
}

}  // namespace kestrel
