/*
 * Walks the reachable Lua values breadth first and turns what it finds into one text report. run
 * seeds the walk through visit, one group of roots at a time, and after each group processQueue
 * drains the queue; handleTop expands one value and hands its contents back to visit. current_
 * links these steps: it is the path of the value being expanded, which visit extends by a key.
 * visited_, roots_ and lines_ are not cleared, so one instance serves one run.
 */
#include "lua/LuaTraceRoots.h"

#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {
namespace {

std::string Quoted(const std::string& text) {
    std::string out;
    JsonText::appendQuoted(out, text);
    return out;
}

}  // namespace

void LuaTraceRoots::visit(int idx, const std::string& key) {
    lua_State* L = lua_.native();
    int type = lua_type(L, idx);
    if (type != LUA_TFUNCTION && type != LUA_TUSERDATA && type != LUA_TTABLE && type != LUA_TTHREAD)
        return;
    // A value is marked when it is queued, not when it is expanded, so cycles end and a value
    // reached twice waits in the queue once.
    if (!visited_.insert(lua_topointer(L, idx)).second)
        return;
    auto node = std::make_shared<PathNode>();
    node->text = current_ ? current_->text + "." + key : key;
    lua_pushvalue(L, idx);
    queue_.push_back({std::move(node), luaL_ref(L, LUA_REGISTRYINDEX)});
}

void LuaTraceRoots::processQueue() {
    lua_State* L = lua_.native();
    // Goes by index because handleTop appends to queue_ through visit, which can reallocate it and
    // would invalidate iterators.
    for (size_t i = 0; i < queue_.size(); ++i) {
        current_ = queue_[i].path;
        lua_rawgeti(L, LUA_REGISTRYINDEX, queue_[i].ref);
        // The reference can go at once: the stack slot now keeps the value alive until the pop.
        luaL_unref(L, LUA_REGISTRYINDEX, queue_[i].ref);
        handleTop();
        lua_pop(L, 1);
    }
    queue_.clear();
    current_.reset();
}

void LuaTraceRoots::handleTop() {
    lua_State* L = lua_.native();
    int idx = lua_gettop(L);
    switch (lua_type(L, idx)) {
        case LUA_TTABLE:
            luaL_checkstack(L, 4, "trace roots");
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                int value = lua_gettop(L);
                visit(value - 1, "KEY");
                // lua_next must find the original key unchanged, so its text is made from a copy.
                // Under "_G", the value at key true gets the path "_G.true".
                lua_pushvalue(L, value - 1);
                std::string key = lua_.toShortName(-1);
                lua_pop(L, 1);
                visit(value, key);
                lua_pop(L, 1);
            }
            break;
        case LUA_TFUNCTION:
            luaL_checkstack(L, 4, "trace roots");
            for (int n = 1;; ++n) {
                // At the end lua_getupvalue returns null and pushes nothing, so leaving the loop
                // needs no pop.
                const char* name = lua_getupvalue(L, idx, n);
                if (!name)
                    break;
                visit(-1, "upvalue:" + Quoted(name));
                lua_pop(L, 1);
            }
            break;
        case LUA_TUSERDATA: {
            std::shared_ptr<Object> object =
                lua_.getContext().getHandleObject(lua_.toUserData(idx));
            // Several userdata may hold one object; the first to be expanded writes its line.
            if (object && roots_.insert(object.get()).second)
                lines_.push_back(current_->text + " -> " + object->className() + "@" +
                                 std::to_string(lua_.toPointer(idx)));
            break;
        }
        default:
            break;
    }
}

std::string LuaTraceRoots::run() {
    lua_State* L = lua_.native();
    LuaContext& context = lua_.getContext();
    luaL_checkstack(L, 4, "trace roots");

    lua_pushglobaltable(L);
    visit(-1, "_G");
    lua_pop(L, 1);
    // Draining before the next roots are added gives the globals precedence: an object also held
    // by a thread's stack is listed under "_G".
    processQueue();

    for (LuaState* state : context.get_states()) {
        lua_State* T = state->native();
        if (!T)
            continue;
        auto node = std::make_shared<PathNode>();
        node->text = "thread@" + Quoted(state->getName());
        // Read before anything is pushed, so when T is L the copies made below are not walked as
        // roots.
        int top = lua_gettop(T);
        for (int i = 1; i <= top; ++i) {
            current_ = node;
            if (T == L) {
                lua_pushvalue(L, i);
            } else {
                luaL_checkstack(T, 1, "trace roots");
                // lua_xmove pops from its source, so a copy is moved and the other thread's stack
                // stays as it was.
                lua_pushvalue(T, i);
                lua_xmove(T, L, 1);
            }
            visit(-1, std::to_string(i));
            lua_pop(L, 1);
        }
        current_.reset();
        processQueue();
    }

    for (const LuaType* type : context.getTypes()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, type->typeTableRef);
        visit(-1, "type " + type->name);
        lua_pop(L, 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, type->metatableRef);
        visit(-1, "type mt " + type->name);
        lua_pop(L, 1);
    }
    processQueue();

    lines_.push_back("-----------");
    for (int handle = 1; handle < context.handleEnd(); ++handle) {
        std::shared_ptr<Object> object = context.getHandleObject(handle);
        // roots_ must be complete here, so this check comes after the last processQueue.
        if (object && !roots_.count(object.get()))
            lines_.push_back("dangling ref to " + object->className() + "@" +
                             std::to_string(handle) + "\n   no source recorded");
    }

    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines_[i];
    }
    return out;
}

}  // namespace kestrel
