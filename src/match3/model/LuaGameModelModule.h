#pragma once
// The game model's Lua module "core.game.model". For now only the conversion of the scripts'
// player data into a plain value is built; the module itself (its load and its functions for
// logins, saves, patches and merges) comes with a later step and stays registered as not
// built until then.

#include "data/Value.h"

namespace kestrel {
class LuaState;
}

namespace match3 {

class LuaGameModelModule {
public:
    static constexpr const char* Name = "core.game.model";
    static constexpr const char* LogSender = "player-save";

    // The plain value of the Lua value at the index, which stays on the stack: nil gives null;
    // booleans, numbers and strings stay; a table becomes an object of its number keys (as
    // decimal text) and string keys, those beginning with "_" dropped, its values converted
    // the same way. What cannot be kept is logged as an error and left out: a key of another
    // type ("invalid key found inside player data: " and the type name), a number key whose
    // text a string key of the same table also has, and a value of another type, a table
    // inside itself or a table nested deeper than the bound ("invalid type found inside
    // player data: " and the type name), each of these three giving null.
    static kestrel::Value ExtractData(kestrel::LuaState& lua, int index);
};

}  // namespace match3
