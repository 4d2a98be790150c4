#pragma once
// A table of "core." modules in registration order. Each row names a module and the function
// that makes its object for a context, or none when the module is not built yet: such a name
// is still registered, with a module whose load refuses it ("module 'core.adaptive.ui' is not
// built yet"), so a script learns at its require what is missing instead of finding a script
// module of the same name or nothing.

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
    Make make;  // empty: not built yet
};

class LuaUnbuiltModule : public ILuaCModule {
public:
    explicit LuaUnbuiltModule(std::string name) : name_(std::move(name)) {}
    int load(LuaState& lua) override;

private:
    std::string name_;
};

// Registers every row in order with the preload table.
void RegisterModules(const std::vector<ModuleRow>& rows, ApplicationContext& context,
                     LuaPreload& preload);

}  // namespace kestrel
