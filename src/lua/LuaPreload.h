#pragma once
// The preload table of built-in modules: the first module provider of the application
// context, asked before the script registry.

#include <map>
#include <memory>
#include <string>

#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaPreload : public ILuaModuleProvider {
public:
    // A second registration of a name replaces the first.
    void registerModule(const std::string& name, std::shared_ptr<ILuaCModule> module);
    // The module object registered under the name, or null.
    std::shared_ptr<ILuaCModule> find(const std::string& name) const {
        auto found = modules_.find(name);
        return found == modules_.end() ? nullptr : found->second;
    }
    // true, or "no builtin module " and the name as a JSON string.
    Value canLoadModule(const std::string& name) override;
    int loadModule(LuaState& lua, const std::string& name) override;
    std::string className() const override { return "kestrel::LuaPreload"; }

private:
    std::map<std::string, std::shared_ptr<ILuaCModule>> modules_;
};

}  // namespace kestrel
