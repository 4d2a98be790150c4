/*
 * Keeps chunks in a map by module name and compiles one each time it is asked to load it, with no
 * record of what has already run.
 */
#include "lua/LuaScriptRegistry.h"

#include "error/Error.h"
#include "lua/LuaState.h"

namespace kestrel {

void LuaScriptRegistry::put(const std::string& module, const std::string& chunkName,
                            std::vector<uint8_t> data) {
    entries_[module] = Entry{chunkName, std::move(data)};
}

Value LuaScriptRegistry::canLoadModule(const std::string& module) {
    if (entries_.count(module))
        return Value(true);
    return Value("no module '" + module + "'");
}

int LuaScriptRegistry::loadModule(LuaState& lua, const std::string& module) {
    auto found = entries_.find(module);
    if (found == entries_.end())
        throw Error("no module '" + module + "'");
    // A copy, so that a module whose run replaces its own entry keeps its bytes.
    Entry entry = found->second;
    lua.loadNamedBuffer(entry.chunkName, entry.data.data(), entry.data.size());
    return lua.call(0, 1);
}

// "ui/menu.lua" becomes "ui.menu". Different paths can meet in one name: "a/b.lua" and "a.b.lua"
// both give "a.b", and the later put wins. The suffix test is case-sensitive.
std::string LuaScriptRegistry::ModuleName(const std::string& path) {
    std::string name = path;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0)
        name.resize(name.size() - 4);
    for (char& c : name)
        if (c == '/')
            c = '.';
    return name;
}

}  // namespace kestrel
