/*
 * Replaces find, match, gmatch and gsub in the "string" table with closures that share one step
 * meter as their first upvalue. The searches run inside guarded, which turns the matcher's C++
 * exceptions into Lua errors. They read subject and pattern as views into Lua's own strings, so
 * those strings must stay on the stack or in upvalues while a Matcher uses them. A search flushes
 * the matcher before it returns its results, so steps short of a full batch still reach the meter.
 */
#include "lua/pattern/BoundedPatterns.h"

#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <string_view>

#include "lua/pattern/PatternMatcher.h"

namespace kestrel::pattern {

namespace {

// Upvalue 1 holds the meter in every closure made here; gmatch copies it into the same slot of its
// iterator.
StepMeter& meterOf(lua_State* L) {
    return *static_cast<StepMeter*>(lua_touserdata(L, lua_upvalueindex(1)));
}

std::string_view checkString(lua_State* L, int arg) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, arg, &length);
    return {text, length};
}

// A relative string position: negative counts from the end.
lua_Integer relative(lua_Integer pos, size_t length) {
    // With length 5, -1 gives 5, -5 gives 1 and -6 gives 0, which the caller raises to 1. The
    // magnitude is taken in unsigned arithmetic because negating the smallest integer would
    // overflow.
    if (pos >= 0)
        return pos;
    if (0u - static_cast<size_t>(pos) > length)
        return 0;
    return static_cast<lua_Integer>(length) + pos + 1;
}

// Runs the body; a malformed pattern or a refused step becomes a Lua error once the C++
// handler is left.
template <class Body>
int guarded(lua_State* L, Body&& body) {
    // Holds the message beyond the life of the exception object. It is passed through "%s" below
    // because the messages themselves can contain '%'.
    std::string error;
    try {
        return body();
    } catch (const PatternError& e) {
        error = e.what();
    } catch (const StepLimit&) {
        error = meterOf(L).refusal();
    }
    return luaL_error(L, "%s", error.c_str());
}

// Offsets s and e bound the whole match, which is pushed when the pattern has no captures and i is
// 0. checkResult must come first: it rejects other missing indexes and also unfinished captures,
// whose length of -1 would turn into a huge size.
void pushCapture(lua_State* L, const Matcher& m, int i, size_t s, size_t e) {
    m.checkResult(i);
    const std::string_view subject = m.subject();
    if (i >= m.captureCount()) {
        lua_pushlstring(L, subject.data() + s, e - s);
        return;
    }
    const Matcher::Capture& capture = m.capture(i);
    if (capture.length == Matcher::Position)
        lua_pushinteger(L, static_cast<lua_Integer>(capture.start) + 1);
    else
        lua_pushlstring(L, subject.data() + capture.start, static_cast<size_t>(capture.length));
}

int pushCaptures(lua_State* L, const Matcher& m, size_t s, size_t e, bool whole) {
    const int count = m.resultCount(whole);
    // Up to 32 captures can be pushed, more than the 20 free slots Lua guarantees a C function.
    luaL_checkstack(L, count, "too many captures");
    for (int i = 0; i < count; i++)
        pushCapture(L, m, i, s, e);
    return count;
}

int findOrMatch(lua_State* L, bool find) {
    const std::string_view subject = checkString(L, 1);
    std::string_view pattern = checkString(L, 2);
    lua_Integer init = relative(luaL_optinteger(L, 3, 1), subject.size());
    if (init < 1)
        init = 1;
    // A start one past the end is allowed, since an empty match can still succeed there: for
    // "abc", 4 is searched and 5 returns nil.
    if (init > static_cast<lua_Integer>(subject.size()) + 1) {
        lua_pushnil(L);
        return 1;
    }
    size_t at = static_cast<size_t>(init - 1);
    Matcher m(subject, pattern, &meterOf(L));
    if (find && (lua_toboolean(L, 4) || IsPlain(pattern))) {
        const size_t found = FindPlain(subject, at, pattern, m);
        m.flush();
        if (found != Matcher::NoMatch) {
            lua_pushinteger(L, static_cast<lua_Integer>(found) + 1);
            // Lua's end position is 1-based and inclusive, which equals the 0-based exclusive end:
            // a 3-byte hit at offset 2 returns 3 and 5.
            lua_pushinteger(L, static_cast<lua_Integer>(found + pattern.size()));
            return 2;
        }
    } else {
        const bool anchor = !pattern.empty() && pattern.front() == '^';
        const size_t from = anchor ? 1 : 0;
        for (;;) {
            const size_t end = m.match(at, from);
            if (end != Matcher::NoMatch) {
                m.flush();
                if (find) {
                    lua_pushinteger(L, static_cast<lua_Integer>(at) + 1);
                    lua_pushinteger(L, static_cast<lua_Integer>(end));
                    return pushCaptures(L, m, at, end, false) + 2;
                }
                return pushCaptures(L, m, at, end, true);
            }
            // The subject's end is tried as a start too, so "x*" matches an empty subject. An
            // anchored pattern gets a single attempt.
            if (at++ >= subject.size() || anchor)
                break;
        }
        m.flush();
    }
    lua_pushnil(L);
    return 1;
}

int find(lua_State* L) {
    return guarded(L, [L] { return findOrMatch(L, true); });
}

int match(lua_State* L) {
    return guarded(L, [L] { return findOrMatch(L, false); });
}

// Where the next search of an iteration starts and where the last match ended.
struct IterationState {
    size_t next = 0;
    // No match can end at NoMatch, so the first one found is accepted.
    size_t lastMatch = Matcher::NoMatch;
};

// Builds a new matcher on each call; only the two offsets in the state carry over. The strings
// live in upvalues 2 and 3, which keeps the views valid.
int gmatchStep(lua_State* L) {
    return guarded(L, [L] {
        size_t length = 0;
        const char* text = lua_tolstring(L, lua_upvalueindex(2), &length);
        const std::string_view subject(text, length);
        text = lua_tolstring(L, lua_upvalueindex(3), &length);
        const std::string_view pattern(text, length);
        auto* state = static_cast<IterationState*>(lua_touserdata(L, lua_upvalueindex(4)));
        Matcher m(subject, pattern, &meterOf(L));
        for (size_t at = state->next; at <= subject.size(); at++) {
            // Starting at pattern offset 0 means a leading '^' is not an anchor here but matches
            // itself.
            const size_t end = m.match(at, 0);
            // Skips an empty match right where the last one ended. For "ab" with "%a*" the first
            // call returns "ab"; the next finds only the empty match at 2 and ends the iteration.
            if (end != Matcher::NoMatch && end != state->lastMatch) {
                m.flush();
                state->next = state->lastMatch = end;
                return pushCaptures(L, m, at, end, true);
            }
        }
        m.flush();
        // Places the start beyond the subject, so further calls return nothing at once.
        state->next = subject.size() + 1;
        return 0;
    });
}

int gmatch(lua_State* L) {
    checkString(L, 1);
    checkString(L, 2);
    // Drops extra arguments. The pushes that follow fix the upvalue order gmatchStep relies on:
    // meter, subject, pattern, state.
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    new (lua_newuserdata(L, sizeof(IterationState))) IterationState();
    lua_pushcclosure(L, gmatchStep, 4);
    return 1;
}

// The replacement text with its capture references.
void addText(lua_State* L, luaL_Buffer& b, Matcher& m, size_t s, size_t e) {
    size_t length = 0;
    const char* text = lua_tolstring(L, 3, &length);
    m.charge(static_cast<int64_t>(length / 16) + 1);
    for (size_t i = 0; i < length; i++) {
        if (text[i] != '%') {
            luaL_addchar(&b, text[i]);
            continue;
        }
        i++;
        // A '%' at the very end yields '\0' here and so ends in the error below.
        const char c = i < length ? text[i] : '\0';
        if (c < '0' || c > '9') {
            if (c != '%')
                throw PatternError("invalid use of '%' in replacement string");
            luaL_addchar(&b, c);
        } else if (c == '0') {
            m.charge(static_cast<int64_t>((e - s) / 16));
            luaL_addlstring(&b, m.subject().data() + s, e - s);
        } else {
            // "%1" becomes index 0, which also stands for the whole match when the pattern has no
            // captures.
            pushCapture(L, m, c - '1', s, e);
            // Turns a position capture's integer into text. The converted copy lands above the
            // original, which is removed so that luaL_addvalue consumes the only extra value.
            luaL_tolstring(L, -1, nullptr);
            lua_remove(L, -2);
            luaL_addvalue(&b);
        }
    }
}

void addValue(lua_State* L, luaL_Buffer& b, Matcher& m, size_t s, size_t e, int type) {
    switch (type) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int count = pushCaptures(L, m, s, e, true);
            // The callback may run long or raise an error, so the steps so far are charged before
            // it starts.
            m.flush();
            lua_call(L, count, 1);
            break;
        }
        case LUA_TTABLE:
            pushCapture(L, m, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            addText(L, b, m, s, e);
            return;
    }
    // A false or nil result keeps the matched text unchanged.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, m.subject().data() + s, e - s);
    } else if (!lua_isstring(L, -1)) {
        throw PatternError(std::string("invalid replacement value (a ") + luaL_typename(L, -1) +
                           ")");
    }
    m.charge(static_cast<int64_t>(lua_rawlen(L, -1) / 16));
    luaL_addvalue(&b);
}

int gsub(lua_State* L) {
    return guarded(L, [L] {
        const std::string_view subject = checkString(L, 1);
        std::string_view pattern = checkString(L, 2);
        const int type = lua_type(L, 3);
        // The default cannot cut the work short: there are only size + 1 places where a match can
        // start.
        const lua_Integer maxCount =
            luaL_optinteger(L, 4, static_cast<lua_Integer>(subject.size()) + 1);
        luaL_argcheck(L,
                      type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION ||
                          type == LUA_TTABLE,
                      3, "string/function/table expected");
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        const bool anchor = !pattern.empty() && pattern.front() == '^';
        const size_t from = anchor ? 1 : 0;
        Matcher m(subject, pattern, &meterOf(L));
        size_t at = 0;
        size_t lastMatch = Matcher::NoMatch;
        lua_Integer count = 0;
        while (count < maxCount) {
            const size_t end = m.match(at, from);
            // An accepted match is replaced; otherwise one byte is copied and the search moves on.
            // For "abc", "b*" and "-", this gives "-a-c-" and 3: the empty match at 2, just after
            // "b" was replaced, is refused because it ends where the last one did.
            if (end != Matcher::NoMatch && end != lastMatch) {
                count++;
                addValue(L, b, m, at, end, type);
                at = lastMatch = end;
            } else if (at < subject.size()) {
                luaL_addchar(&b, subject[at++]);
            } else {
                break;
            }
            if (anchor)
                break;
        }
        // Charged and flushed before the rest is copied, so a refusal comes ahead of that work.
        m.charge(static_cast<int64_t>((subject.size() - at) / 16));
        m.flush();
        luaL_addlstring(&b, subject.data() + at, subject.size() - at);
        luaL_pushresult(&b);
        lua_pushinteger(L, count);
        return 2;
    });
}

}  // namespace

void InstallBoundedPatterns(lua_State* L, StepMeter& meter) {
    lua_getglobal(L, "string");
    luaL_checktype(L, -1, LUA_TTABLE);
    const luaL_Reg functions[] = {
        {"find", find}, {"match", match}, {"gmatch", gmatch}, {"gsub", gsub}, {nullptr, nullptr}};
    // luaL_setfuncs gives each function this pointer as its upvalue and pops it, leaving only the
    // "string" table to remove.
    lua_pushlightuserdata(L, &meter);
    luaL_setfuncs(L, functions, 1);
    lua_pop(L, 1);
}

}  // namespace kestrel::pattern
