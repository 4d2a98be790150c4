/*
 * Pushes one new empty table and returns 1, the number of values pushed.
 */
#include "match3/game/result/LuaGameResultModule.h"

#include "lua/LuaState.h"

namespace match3 {

int LuaGameResultModule::load(kestrel::LuaState& lua) {
    lua.createTable();
    return 1;
}

}  // namespace match3
