#include "shell/display/LuaInputModule.h"

#include "app/Device.h"
#include "lua/LuaState.h"

namespace kestrel {

int LuaInputModule::load(LuaState& lua) {
    Record table{
        {"IsShiftDown", LuaFunction::Make([](LuaState& l) {
             l.pushBoolean(GlobalKeyState::Instance().shift());
             return 1;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
