#pragma once
// The resource manager module "core.resmgr", which the start script uses to bring the game
// up: LoadScripts(name) loads the script pack "/scripts/" + name into the script registry
// and runs its preload list; PrepareScripts(list) requires modules one per step (leaving out
// "main", "startup" and "custom"); FetchFile(path) prefetches a file or a whole tree;
// LoadTexts(path) imports a CSV table of localised texts. These four wait in the calling
// coroutine and resume it with true and the value or false and the reason; LoadTexts always
// with true, a failure being logged (sender "texts"). LoadFont and SetFontAlias have no
// effect (the fonts are built in).
//
// A pack name is one file name: a name with a "/" or one that is "." or ".." is refused, so
// no script reaches outside "/scripts/". PrepareScripts without a list gives true, true at
// once.

#include "lua/LuaInterfaces.h"

namespace kestrel {

class ApplicationContext;

class LuaResourceModule : public ILuaCModule {
public:
    static constexpr const char* Name = "core.resmgr";
    explicit LuaResourceModule(ApplicationContext& context) : context_(context) {}
    int load(LuaState& lua) override;

private:
    ApplicationContext& context_;
};

}  // namespace kestrel
