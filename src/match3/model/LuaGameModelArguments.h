#pragma once
// What the function groups of "core.game.model" share: a function's qualified name for its
// errors, the text reading of an argument, and the current account a function acts on.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "lua/LuaInterfaces.h"
#include "lua/LuaState.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/user/UserState.h"

namespace match3::modelargs {

inline kestrel::LuaFunctionPtr Fn(kestrel::LuaFunction::Body body) {
    return kestrel::LuaFunction::Make(std::move(body));
}

// "core.game.model.<function>", the start of every error a function raises.
inline std::string Qualified(const char* function) {
    return std::string(LuaGameModelModule::Name) + "." + function;
}

// A text argument: nil and values that are no text read as the empty text.
inline std::string Text(kestrel::LuaState& lua, int idx) {
    return lua.toString(idx).value_or("");
}

// A text argument: nil reads as the empty text; another value that is no text is refused
// naming the function and the argument (a number would pass as a text in Lua, and names
// nothing).
inline std::string StrictText(kestrel::LuaState& lua, int idx, const char* function,
                              const char* what) {
    if (lua.isNil(idx))
        return "";
    if (lua.getTypeName(idx) != "string")
        lua.error(Qualified(function) + ": the " + what + " must be a text, not " +
                  lua.getTypeName(idx));
    return *lua.toString(idx);
}

// The current account of the model; raises naming the function when there is none. The
// account is kept by the waiting work, so a replacement disposes what it waits on.
inline std::shared_ptr<UserState> Account(kestrel::LuaState& lua,
                                          const std::function<GameModel*()>& source,
                                          const char* function) {
    GameModel* model = source ? source() : nullptr;
    if (!model)
        lua.error(Qualified(function) + ": there is no game model");
    if (!model->user())
        lua.error(Qualified(function) + ": there is no current account");
    return model->user();
}

}  // namespace match3::modelargs
