#pragma once
// The scripts of the loaded script packs by module name: the second module provider of the
// application context. Each entry keeps its chunk name and a private copy of the chunk.
// Chunks load as text only (precompiled chunks are refused unless this process made them).

#include <map>
#include <string>
#include <vector>

#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaScriptRegistry : public ILuaModuleProvider {
public:
    // A later put of the same module replaces the earlier entry.
    void put(const std::string& module, const std::string& chunkName, std::vector<uint8_t> data);
    // true, or "no module '<name>'".
    Value canLoadModule(const std::string& module) override;
    // Loads and runs the chunk with one result; a load or run error raises LuaError.
    int loadModule(LuaState& lua, const std::string& module) override;
    void reset() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    std::string className() const override { return "kestrel::LuaScriptRegistry"; }

    // The module of a pack path: a trailing ".lua" removed, then every "/" made ".".
    static std::string ModuleName(const std::string& path);

private:
    struct Entry {
        std::string chunkName;
        std::vector<uint8_t> data;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace kestrel
