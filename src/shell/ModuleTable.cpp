/*
 * Makes each listed module's object for the context and hands it to the preload table under the
 * row's name.
 */
#include "shell/ModuleTable.h"

namespace kestrel {

void RegisterModules(const std::vector<ModuleRow>& rows, ApplicationContext& context,
                     LuaPreload& preload) {
    for (const ModuleRow& row : rows)
        preload.registerModule(row.name, row.make(context));
}

}  // namespace kestrel
