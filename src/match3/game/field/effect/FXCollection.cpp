#include "match3/game/field/effect/FXCollection.h"

#include <lua.h>

#include <set>
#include <utility>

#include "config/DeveloperData.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/theme/Match3ThemeRegistry.h"

namespace match3 {

namespace {

constexpr const char* Sender = "fx-collection";
constexpr const char* Module = "fx.effects";

// Releases the loader thread however the load ends.
class LoaderThread {
public:
    explicit LoaderThread(kestrel::LuaState& lua) : thread_(lua.newThread("effects-loader")) {
        lua.pop();  // newThread leaves the thread on the creator's stack
    }
    ~LoaderThread() { thread_->disposeThread(); }
    LoaderThread(const LoaderThread&) = delete;
    LoaderThread& operator=(const LoaderThread&) = delete;

    kestrel::LuaState& operator*() const { return *thread_; }

private:
    std::shared_ptr<kestrel::LuaState> thread_;
};

}  // namespace

// The tables read so far, each with the theme it was read into, and the key path of the table
// being read. One table may add to several themes (a script can share a table between two
// theme keys), but into one theme only once, so a table that contains itself ends and shared
// tables cost one read per theme.
struct FXCollection::Reading {
    std::set<std::pair<const void*, std::string>> visited;
    std::string path;
};

void FXCollection::build(kestrel::LuaState& lua) {
    Theme& defaults = themes_["default"];
    release(defaults);
    defaults.clear();

    LoaderThread loader(lua);
    kestrel::LuaState& thread = *loader;
    thread.require(Module, 1);
    if (lua_type(thread.native(), -1) != LUA_TTABLE)
        throw kestrel::KestrelError("invalid_effects", "fx.effects must return a table");
    Reading reading;
    reading.visited.emplace(lua_topointer(thread.native(), -1), "default");
    reading.path = Module;
    readTheme(thread, defaults, reading, 0);
    thread.pop();
}

void FXCollection::readTheme(kestrel::LuaState& thread, Theme& target, Reading& reading,
                             int depth) {
    lua_State* L = thread.native();
    const int table = lua_absindex(L, -1);
    // The traversal holds a key and a value, and taking a reference copies one more.
    if (!lua_checkstack(L, 3)) {
        kestrel::Log.warning(Sender, "Skipped theme table $(name): the Lua stack is full",
                             kestrel::Record{{"name", reading.path}});
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Only text keys name effects and themes; the key stays untouched for lua_next.
        if (lua_type(L, -2) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(L, -2, &length);
            std::string key(text, length);
            const int type = lua_type(L, -1);
            if (type == LUA_TFUNCTION) {
                target[key] = thread.toReference(-1);
            } else if (type == LUA_TTABLE) {
                const size_t pathLength = reading.path.size();
                reading.path += "." + key;
                if (depth + 1 > MaxThemeDepth) {
                    kestrel::Log.warning(
                        Sender, "Skipped theme table $(name): nested deeper than $(limit)",
                        kestrel::Record{{"name", reading.path}, {"limit", MaxThemeDepth}});
                } else if (!reading.visited.emplace(lua_topointer(L, -1), key).second) {
                    kestrel::Log.warning(Sender, "Skipped theme table $(name): read before",
                                         kestrel::Record{{"name", reading.path}});
                } else {
                    readTheme(thread, themes_[key], reading, depth + 1);
                }
                reading.path.resize(pathLength);
            }
        }
        lua_pop(L, 1);
    }
}

bool FXCollection::pushFunction(const std::string& id, kestrel::LuaState& lua) const {
    if constexpr (kestrel::DeveloperData::DeveloperBuild) {
        if (kestrel::DeveloperData::Instance().read("log-fx"))
            kestrel::Log.debug(Sender, "Using effect $(name)", kestrel::Record{{"name", id}});
    }
    const kestrel::LuaReference* found = find(id);
    if (!found)
        return false;
    found->push(lua);
    return true;
}

const kestrel::LuaReference* FXCollection::find(const std::string& id) const {
    for (const Match3Theme* theme = &Match3ThemeRegistry::Current(); theme; theme = theme->parent) {
        auto themed = themes_.find(theme->id);
        if (themed == themes_.end())
            continue;
        auto found = themed->second.find(id);
        if (found != themed->second.end())
            return found->second.get();
    }
    return nullptr;
}

void FXCollection::dispose() {
    for (auto& [id, theme] : themes_)
        release(theme);
}

void FXCollection::release(Theme& theme) {
    for (auto& [name, reference] : theme)
        reference->dispose();
}

}  // namespace match3
