/*
 * Gives scripts two key-value stores, the developer flags and the user's preferences, through
 * tables of the same three functions. Keys pass through NameArg, and values cross between Lua and
 * the store as Value. The functions keep plain pointers to the stores, so each store must outlive
 * the Lua state that can call them.
 */
#include "lua/modules/LuaDevModule.h"

#include "config/UserPrefs.h"
#include "lua/LuaState.h"

namespace kestrel {
namespace {

// A flag or key name: a non-empty string or a number (as its text).
std::string NameArg(LuaState& lua) {
    int type = lua.getType(1);
    if (type != 3 && type != 4)  // number, string
        lua.error("expected variable name");
    // Converts a copy, because Lua's string conversion changes a number in place. The number 5 and
    // the string "5" therefore name the same entry.
    lua.pushValue(1);
    std::string name = lua.toString(-1).value_or("");
    lua.pop();
    if (name.empty())
        lua.error("expected variable name");
    return name;
}

}  // namespace

int LuaDevModule::load(LuaState& lua) {
    DeveloperData* data = &data_;
    Record table{
        {"set", LuaFunction::Make([data](LuaState& l) {
             if (l.getTop() != 2)
                 l.error("expected 2 arguments");
             std::string name = NameArg(l);
             // Checked before the value is converted or written, so a refused call leaves the
             // flags unchanged.
             if (name == "reload-script")
                 l.error("developer flag 'reload-script' cannot be set from scripts");
             Value value = l.toValue(2);
             data->write(name, value);
             return 0;
         })},
        {"get", LuaFunction::Make([data](LuaState& l) {
             if (l.getTop() != 1)
                 l.error("expected 1 argument");
             std::string name = NameArg(l);
             // Asked before reading, so an unavailable flag raises an error, while an available
             // one without a value reads as nil.
             if (!DeveloperData::IsAvailable(name))
                 l.error("developer flag '" + name + "' exists only in developer builds");
             l.push(data->read(name).value_or(Value(nullptr)));
             return 1;
         })},
        {"clear", LuaFunction::Make([data](LuaState&) {
             data->clear();
             return 0;
         })},
    };
    lua.pushTable(table);
    return 1;
}

LuaLocalStorage::LuaLocalStorage(UserPrefs& prefs) : prefs_(prefs) {}

int LuaLocalStorage::load(LuaState& lua) {
    UserPrefs* prefs = &prefs_;
    Record table{
        {"set", LuaFunction::Make([prefs](LuaState& l) {
             if (l.getTop() != 2)
                 l.error("expected 2 arguments");
             std::string name = NameArg(l);
             prefs->write(name, l.toValue(2));
             return 0;
         })},
        {"get", LuaFunction::Make([prefs](LuaState& l) {
             std::string name = NameArg(l);
             // A stored value wins over the second argument, which serves as the default:
             // get("volume", 5) gives 5 until something is stored under "volume".
             std::optional<Value> stored = prefs->read(name);
             if (stored)
                 l.push(*stored);
             else
                 l.pushValue(2);
             return 1;
         })},
        {"clear", LuaFunction::Make([prefs](LuaState&) {
             prefs->clear();
             return 0;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
