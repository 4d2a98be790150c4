#include "shell/ModuleTable.h"

#include "lua/LuaState.h"

namespace kestrel {

int LuaUnbuiltModule::load(LuaState& lua) {
    lua.error("module '" + name_ + "' is not built yet");
}

void RegisterModules(const std::vector<ModuleRow>& rows, ApplicationContext& context,
                     LuaPreload& preload) {
    for (const ModuleRow& row : rows)
        preload.registerModule(
            row.name, row.make ? row.make(context) : std::make_shared<LuaUnbuiltModule>(row.name));
}

}  // namespace kestrel
