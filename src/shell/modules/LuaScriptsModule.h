#pragma once
// The script functions of the resource manager module "core.resmgr": LoadScripts(name) loads
// the script pack "/scripts/" + name into the context's script registry, PrepareScripts(list)
// requires a list of modules one per step. Both wait in the calling coroutine and give
// true and the value, or false and the message. The resource functions of the module come
// with the resource registry; until then the module holds these two only.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

class LuaScriptsModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.resmgr";
    explicit LuaScriptsModule(ApplicationContext& context) : context_(context) {}
    int load(LuaState& lua) override;

private:
    ApplicationContext& context_;
};

}  // namespace kestrel
