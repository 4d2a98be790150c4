#pragma once
// A table of "core." modules in registration order. Each row names a module and the function
// that makes its object for a context.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaInterfaces.h"
#include "lua/LuaPreload.h"

namespace kestrel {

class ApplicationContext;

struct ModuleRow {
    using Make = std::function<std::shared_ptr<ILuaCModule>(ApplicationContext&)>;
    std::string name;
    Make make;
};

// Registers every row in order with the preload table.
void RegisterModules(const std::vector<ModuleRow>& rows, ApplicationContext& context,
                     LuaPreload& preload);

}  // namespace kestrel
