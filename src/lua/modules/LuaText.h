#pragma once
// The Lua module "core.text": ToString turns a text id and variables into the localised text
// of the selected locale (text/TextManager). It takes either an id and an optional table of
// variables, or one table holding the id under "text" beside the variables.

#include <functional>
#include <optional>
#include <string>

#include "data/Value.h"

#include "lua/LuaInterfaces.h"

namespace kestrel {

class LuaPreload;

class LuaText : public ILuaCModule {
public:
    static constexpr const char* Name = "core.text";
    // Registers the module under its name in the preload table.
    static void Register(LuaPreload& preload);

    int load(LuaState& lua) override;

    // Reads the arguments at idx (and idx + 1) as ToString does: the text, or none for an
    // empty or missing id. A second argument other than nil or a table raises "not a table".
    static std::optional<std::string> ToString(LuaState& lua, int idx);
    // The same with the variables passed through filter first (markup callers escape them).
    using VariableFilter = std::function<Value(const Value& variables)>;
    static std::optional<std::string> ToString(LuaState& lua, int idx,
                                               const VariableFilter& filter);
};

}  // namespace kestrel
