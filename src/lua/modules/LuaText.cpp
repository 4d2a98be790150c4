/*
 * Reads a text id and its variables from the Lua stack in either of two forms and passes both to
 * LocalizedText. The two forms meet in one lambda, which applies the optional filter just before
 * the lookup.
 */
#include "lua/modules/LuaText.h"

#include "data/NumberText.h"
#include "lua/LuaPreload.h"
#include "lua/LuaState.h"
#include "text/TextManager.h"

namespace kestrel {
namespace {

// Variables by name; a list holds no names.
std::shared_ptr<Record> VariablesOf(const Value& value) {
    if (value.isRecord())
        return value.asRecord();
    // Returns an empty record rather than null, so a list counts as variables given without names.
    if (value.isArray())
        return std::make_shared<Record>();
    return nullptr;
}

std::optional<std::string> IdOf(const Value* value) {
    if (!value)
        return std::nullopt;
    if (value->isString())
        return value->asString();
    if (value->isNumber())
        return NumberText::format(value->asNumber());
    return std::nullopt;
}

}  // namespace

void LuaText::Register(LuaPreload& preload) {
    preload.registerModule(Name, std::make_shared<LuaText>());
}

std::optional<std::string> LuaText::ToString(LuaState& lua, int idx) {
    return ToString(lua, idx, nullptr);
}

std::optional<std::string> LuaText::ToString(LuaState& lua, int idx, const VariableFilter& filter) {
    // Fixed first because the push below would shift a negative index, and idx + 1 must name the
    // next argument: with two values on the stack, -2 becomes 1 and the variables are read at 2.
    idx = lua.getAbsIndex(idx);
    const auto localized = [&filter](const std::string& id, std::shared_ptr<Record> vars) {
        // The id was taken out before this point, so a filter that changes "text" affects the
        // variables but not which text is looked up.
        if (filter && vars)
            vars = VariablesOf(filter(Value(vars)));
        return LocalizedText(id, vars.get());
    };
    if (lua.isTable(idx)) {
        std::shared_ptr<Record> vars = VariablesOf(lua.toObject(idx));
        std::optional<std::string> id = IdOf(vars ? vars->find("text") : nullptr);
        if (!id)
            return std::nullopt;
        return localized(*id, std::move(vars));
    }
    lua.pushValue(idx);
    std::optional<std::string> id = lua.toString(-1);
    lua.pop();
    // Read before the id is checked, so a wrong second argument raises its error even when the id
    // is missing.
    std::shared_ptr<Record> vars = VariablesOf(lua.toObject(idx + 1));
    if (!id)
        return std::nullopt;
    return localized(*id, std::move(vars));
}

int LuaText::load(LuaState& lua) {
    Record table{
        {"ToString", LuaFunction::Make([](LuaState& l) {
             l.pushString(ToString(l, 1));
             return 1;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
