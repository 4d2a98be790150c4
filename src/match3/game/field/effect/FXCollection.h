#pragma once
// The board effects of the scripts' module "fx.effects": string-keyed functions of the module
// table are effects of the default theme; string-keyed tables add to the theme named by their
// key (at any depth), read the same way. pushFunction walks the current theme chain, so a
// theme's function shadows its parent's of the same name.

#include <memory>
#include <string>
#include <unordered_map>

namespace kestrel {
class LuaState;
class LuaReference;
}  // namespace kestrel

namespace match3 {

class FXCollection {
public:
    using Theme = std::unordered_map<std::string, std::shared_ptr<kestrel::LuaReference>>;

    // Loads "fx.effects" on a new thread "effects-loader" of `lua` and sorts its functions
    // into themes. Raises the loader's Lua error when the module is missing or fails, and
    // "fx.effects must return a table" when its value is not a table. A second build
    // releases the references of the default map it replaces.
    void build(kestrel::LuaState& lua);
    // Pushes exactly one value, the effect function, and answers true; pushes nothing and
    // answers false when no theme of the chain has it.
    bool pushFunction(const std::string& id, kestrel::LuaState& lua) const;
    // Releases every reference; pushing one afterwards raises "luaref-disposed".
    void dispose();

    const std::unordered_map<std::string, Theme>& themes() const { return themes_; }

private:
    std::unordered_map<std::string, Theme> themes_;
};

}  // namespace match3
