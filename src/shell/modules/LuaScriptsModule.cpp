/*
 * Builds a two-function table for loading a script pack and preloading a list of modules. Each
 * function starts its work at once, wraps the resulting promise in a resumer and yields the
 * calling coroutine on it, without going through WaitFor.
 */
#include "shell/modules/LuaScriptsModule.h"

#include "lua/LuaResumer.h"
#include "lua/LuaScriptLoading.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/ApplicationContext.h"

namespace kestrel {

int LuaScriptsModule::load(LuaState& lua) {
    ApplicationContext* context = &context_;
    Record table{
        {"LoadScripts", LuaFunction::Make([context](LuaState& l) {
             std::string name = luamodule::TextArg(l, 1);
             const std::shared_ptr<IVirtualFileSystem>& vfs = context->virtualFileSystem();
             if (!vfs)
                 l.error("no file system to load scripts from");
             // The loader is started before the yield, since the resumer needs its completion
             // promise.
             auto loader =
                 LuaScriptPackLoader::Start(*vfs, context->scriptRegistry(), l, "/scripts/" + name);
             return l.yieldWithResumer(PromiseLuaResumer::Make(loader->completed()));
         })},
        {"PrepareScripts", LuaFunction::Make([](LuaState& l) {
             Value list = l.toValue(1);
             // Anything but an array is an error here, a missing argument included, and is raised
             // before any module is preloaded.
             if (!list.isArray())
                 l.error("expected a list of module names at argument 1");
             return l.yieldWithResumer(
                 PromiseLuaResumer::Make(LuaScriptPreloader::Preload(*list.asArray(), l)));
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
