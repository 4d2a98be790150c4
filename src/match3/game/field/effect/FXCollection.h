#pragma once
// The board effects of the scripts' module "fx.effects": string-keyed functions of the module
// table are effects of the default theme; string-keyed tables add to the theme named by their
// key (at any depth), read the same way. pushFunction walks the current theme chain, so a
// theme's function shadows its parent's of the same name.
//
// Keys that are not strings are skipped (by type, never by converting a number key in place,
// which would break the traversal). A table is read into one theme at most once, and at most
// MaxThemeDepth deep: a table met again under the same theme key (a script table that contains
// itself) or nested deeper is skipped with a warning naming its path; one table shared by two
// theme keys adds to both themes.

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
    // Nesting bound of the theme tables below the module table.
    static constexpr int MaxThemeDepth = 32;

    using Theme = std::unordered_map<std::string, std::shared_ptr<kestrel::LuaReference>>;

    // Loads "fx.effects" on a new thread "effects-loader" of `lua` and sorts its functions
    // into themes. Raises the loader's Lua error when the module is missing or fails, and
    // "fx.effects must return a table" when its value is not a table. A second build
    // releases the references of the default map it replaces.
    void build(kestrel::LuaState& lua);
    // Pushes exactly one value, the effect function, and answers true; pushes nothing and
    // answers false when no theme of the chain has it.
    bool pushFunction(const std::string& id, kestrel::LuaState& lua) const;
    // Whether a theme of the current chain has the effect.
    bool has(const std::string& id) const { return find(id) != nullptr; }
    // Releases every reference; pushing one afterwards raises "luaref-disposed".
    void dispose();

    const std::unordered_map<std::string, Theme>& themes() const { return themes_; }

private:
    struct Reading;
    // Reads the table on top of the thread's stack into the target map; leaves the stack.
    void readTheme(kestrel::LuaState& thread, Theme& target, Reading& reading, int depth);
    static void release(Theme& theme);
    // The effect's reference in the first theme of the current chain that has it, or null.
    const kestrel::LuaReference* find(const std::string& id) const;

    std::unordered_map<std::string, Theme> themes_;
};

}  // namespace match3
