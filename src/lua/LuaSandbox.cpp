/*
 * Limits a context's Lua code by instructions and by memory. The constructor replaces the
 * allocator and the count hook, and both work on one State; charge and hold add steps and bytes
 * that the interpreter does not count itself. The first limit passed writes the failure text,
 * which stays for good: from then on each hook call raises it and charge answers false.
 */
#include "lua/LuaSandbox.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>

#include "lua/LuaBoundedFinalisers.h"
#include "lua/LuaContext.h"
#include "lua/pattern/BoundedPatterns.h"
#include "lua/pattern/PatternMatcher.h"

namespace kestrel {

namespace {

// Instructions between two checks of the budget.
constexpr int HookStep = 1000;
// Room the cap grows by once it is reached, so that unwinding the failed script (error
// values, tracebacks) still finds memory.
constexpr size_t Grace = size_t{1} << 20;

}  // namespace

// Lua holds this object's address as its allocator data and frees its blocks through Alloc, so it
// has to outlive the Lua state.
struct LuaSandbox::State : pattern::StepMeter {
    lua_Alloc original = nullptr;
    void* originalUd = nullptr;
    int64_t budget = 0;
    int64_t used = 0;
    size_t cap = 0;
    size_t bytes = 0;
    size_t held = 0;
    std::string failure;

    void exceedCap() {
        // Only the first failure raises the cap, so it grows at most once, and the text names the
        // cap before the growth.
        if (failure.empty()) {
            failure = "exceeded its memory cap of " + std::to_string(cap) + " bytes";
            cap += Grace;
        }
    }

    void exceedBudget(const std::string& where) {
        if (failure.empty())
            failure = "exceeded its instruction budget " + where;
    }

    bool charge(int64_t steps) override {
        used += steps;
        if (used > budget)
            exceedBudget("in a string pattern");
        return failure.empty();
    }
    std::string refusal() const override { return failure; }

    static void* Alloc(void* ud, void* ptr, size_t osize, size_t nsize) {
        State* s = static_cast<State*>(ud);
        // For a new block Lua passes a type tag in osize, not a size.
        const size_t old = ptr ? osize : 0;
        if (old > s->bytes)
            s->bytes = old;
        if (nsize == 0) {
            s->bytes -= old;
            return s->original(s->originalUd, ptr, osize, 0);
        }
        // Only growth is refused, since Lua relies on shrinking to succeed. With a cap of 1000,
        // 900 bytes in use and 50 held, growing a block from 100 to 200 would make 1050 and fails;
        // growing it to 140 makes 990 and passes.
        if (nsize > old && s->bytes - old + nsize + s->held > s->cap) {
            s->exceedCap();
            return nullptr;
        }
        void* p = s->original(s->originalUd, ptr, osize, nsize);
        if (p)
            s->bytes = s->bytes - old + nsize;
        return p;
    }

    static void Hook(lua_State* L, lua_Debug* ar) {
        void* ud = nullptr;
        // Coroutines share the allocator of their main state, so this finds the State from any of
        // them.
        lua_getallocf(L, &ud);
        State* s = static_cast<State*>(ud);
        s->used += HookStep;
        if (s->used <= s->budget && s->failure.empty())
            return;
        if (s->failure.empty()) {
            std::string where = "?";
            if (lua_getinfo(L, "Sl", ar))
                where = std::string(ar->short_src) + ":" + std::to_string(ar->currentline);
            s->exceedBudget("at " + where);
        }
        // This may leave by a long jump that skips destructors; the local string above is already
        // gone by then.
        luaL_error(L, "%s", s->failure.c_str());
    }
};

LuaSandbox::LuaSandbox(LuaContext& context, int64_t instructionBudget, size_t memoryCap)
    : state_(std::make_unique<State>()) {
    lua_State* L = context.native();
    state_->original = lua_getallocf(L, &state_->originalUd);
    state_->budget = instructionBudget;
    state_->cap = memoryCap;
    // Counts what the context allocated before the sandbox: 23 KB and a remainder of 512 give
    // 24064 bytes.
    state_->bytes = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                    static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    lua_setallocf(L, &State::Alloc, state_.get());
    context.entryWatch().stop();
    lua_sethook(L, &State::Hook, LUA_MASKCOUNT, HookStep);
}

LuaSandbox::~LuaSandbox() = default;

void LuaSandbox::bound(LuaContext& context) {
    lua_State* L = context.native();
    BoundFinalisers(L);
    pattern::InstallBoundedPatterns(L, *state_);
}

bool LuaSandbox::charge(int64_t instructions) {
    State& s = *state_;
    s.used += instructions;
    if (s.used > s.budget)
        s.exceedBudget("at a resume");
    return s.failure.empty();
}

bool LuaSandbox::hold(size_t bytes) {
    State& s = *state_;
    // A refused hold adds nothing, so only one that returned true is to be released.
    if (s.bytes + s.held + bytes > s.cap) {
        s.exceedCap();
        return false;
    }
    s.held += bytes;
    return true;
}

void LuaSandbox::release(size_t bytes) {
    // Clamped, so that the unsigned count cannot wrap below zero.
    state_->held -= std::min(bytes, state_->held);
}

void LuaSandbox::renewBudget() {
    // The failure text is kept, so a new budget does not revive a sandbox that has failed.
    state_->used = 0;
}

const std::string& LuaSandbox::failure() const {
    return state_->failure;
}

size_t LuaSandbox::bytesInUse() const {
    return state_->bytes;
}

}  // namespace kestrel
