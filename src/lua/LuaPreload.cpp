/*
 * Keeps built-in modules by name: canLoadModule tells whether a name is registered, and loadModule
 * runs the load of the module found.
 */
#include "lua/LuaPreload.h"

#include "data/JsonText.h"
#include "error/Error.h"

namespace kestrel {

void LuaPreload::registerModule(const std::string& name, std::shared_ptr<ILuaCModule> module) {
    modules_[name] = std::move(module);
}

Value LuaPreload::canLoadModule(const std::string& name) {
    if (modules_.count(name))
        return Value(true);
    std::string text = "no builtin module ";
    JsonText::appendQuoted(text, name);
    return Value(text);
}

int LuaPreload::loadModule(LuaState& lua, const std::string& name) {
    auto found = modules_.find(name);
    if (found == modules_.end())
        throw Error("no builtin module '" + name + "'");
    // The copied pointer keeps the module alive during load, even if load registers another under
    // the same name.
    std::shared_ptr<ILuaCModule> module = found->second;
    return module->load(lua);
}

}  // namespace kestrel
