/*
 * Checks the step-counted versions of Lua's pattern functions in two ways. A Lua script runs a
 * table of cases through both the counted functions and the interpreter's own and lists the
 * differences, so the results and errors have to agree. Then searches that would take far too long
 * run under a small limit and must end in the meter's error. PatternState keeps both sets of
 * functions in one Lua state, and CountingMeter records the steps charged.
 */
#include "lua/pattern/BoundedPatterns.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdint>
#include <string>

#include "lua/pattern/PatternMatcher.h"

using namespace kestrel::pattern;

namespace {

// A meter that refuses once the total passes its limit. A charge is added before the test, so the
// refused steps are counted too: with a limit of 10 and 8 used, a charge of 5 leaves used at 13
// and returns false. Exactly 10 would still be accepted.
class CountingMeter final : public StepMeter {
public:
    explicit CountingMeter(int64_t limit) : limit_(limit) {}
    bool charge(int64_t steps) override {
        used += steps;
        return used <= limit_;
    }
    std::string refusal() const override { return "out of steps"; }
    int64_t used = 0;

private:
    int64_t limit_;
};

// A plain Lua state whose string library's pattern functions are the counted ones, with the
// interpreter's own kept in the global table "stock".
class PatternState {
public:
    // The order matters: the libraries are opened first, then the stock functions are saved, and
    // then the counted ones take their place in the string table. Saved any later, "stock" would
    // hold the counted functions and the comparison would compare them with themselves.
    explicit PatternState(StepMeter& meter) : L(luaL_newstate()) {
        luaL_openlibs(L);
        luaL_dostring(L,
                      "stock = {find = string.find, match = string.match, "
                      "gmatch = string.gmatch, gsub = string.gsub}");
        InstallBoundedPatterns(L, meter);
    }
    // Closing the state belongs to one object, so copying is disabled; a copy would close the same
    // state twice.
    ~PatternState() { lua_close(L); }
    PatternState(const PatternState&) = delete;
    PatternState& operator=(const PatternState&) = delete;

    // The chunk's first result as text, or its error.
    std::string run(const char* source) {
        // luaL_dostring covers both compiling and running, so a syntax error and a run-time error
        // come back the same way.
        if (luaL_dostring(L, source) != LUA_OK) {
            // Copied into a std::string before the stack is cleared, as the pointer from
            // lua_tostring is valid only while its value stays on the stack.
            std::string error = lua_tostring(L, -1);
            lua_settop(L, 0);
            return "error: " + error;
        }
        // lua_isstring also accepts numbers, which are converted to text; a nil, a boolean or a
        // table gives "?".
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, 0);
        return text;
    }

    lua_State* L;
};

// Each case runs through the counted function and the interpreter's own; the mismatches are
// listed. Errors compare by message, with the function's name left out (the stock functions
// are no longer where Lua looks the name up).
const char* const Comparison = R"lua(
local gm = function(gmatch)
    return function(s, p)
        local out = {}
        for a, b, c in gmatch(s, p) do
            out[#out + 1] = tostring(a) .. '|' .. tostring(b) .. '|' .. tostring(c)
            if #out > 50 then break end
        end
        return table.concat(out, ';')
    end
end
local mine = {find = string.find, match = string.match, gmatch = gm(string.gmatch),
              gsub = string.gsub}
local theirs = {find = stock.find, match = stock.match, gmatch = gm(stock.gmatch),
                gsub = stock.gsub}
local repl = {
    f = function(a, b) if a == 'x' then return nil end return '<' .. a .. tostring(b) .. '>' end,
    n = function() return 42 end,
    bad = function() return {} end,
    f0 = function() return false end,
    t = {hello = 'HI', world = 42, a = true},
}
local cases = {
    {'find', 'hello world', 'o w'}, {'find', 'hello world', 'l+'}, {'find', 'hello', 'l', 1, true},
    {'find', 'a.b', '.', 1, true}, {'find', 'a.b', '%.'}, {'find', 'hello', ''},
    {'find', 'hello', '', 10}, {'find', 'hello', '', 6}, {'find', 'hello', 'l', -2},
    {'find', 'hello', 'l', -100}, {'find', 'hello', 'h', 0}, {'find', 'hello', '^h'},
    {'find', 'hello', '^e'}, {'find', 'hello', 'o$'}, {'find', 'hello', 'l$'},
    {'find', 'a$b', 'a$b'}, {'find', 'hello', '(l)(l)'}, {'find', 'hello', '()ll()'},
    {'find', 'key = value', '(%w+)%s*=%s*(%w+)'}, {'find', 'THE (quick) fox', '%((%a+)%)'},
    {'find', 'x = f(a(b)c) + 1', '%b()'}, {'find', 'no close (', '%b()'},
    {'find', 'THE (quick) fox', '%f[%a]%a+'}, {'find', 'hello world', '%f[%w]%w+$'},
    {'find', 'abcabc', '(abc)%1'}, {'find', 'abab', '(a)(b)%2'}, {'find', 12345, 3},
    {'find', 'a\0b', '%z'}, {'find', 'a\0b', '\0b'}, {'find', 'a\0b', '[\0]'},
    {'find', ']', '[]]'}, {'find', 'a-b', '[a-]'}, {'find', 'x^y', '[%^]'}, {'find', 'x^y', '[x^]+'},
    {'find', 'café', '[\128-\255]+'}, {'find', ' \t\n', '%s+'}, {'find', 'aB1_!', '%W'},
    {'find', 'ff09', '%x+'}, {'find', 'a\1b', '%c'}, {'find', 'ab,cd', '%p'},
    {'find', 'abc', '[^%a]'}, {'find', 'ABCdef', '%u+%l+'}, {'find', 'a b', '%g+'},
    {'find', 'aaab', 'a-b'}, {'find', 'aaab', 'a*'}, {'find', 'aaab', 'a?a?a?a?b'},
    {'find', 'aaa', 'b*'}, {'find', 'abc', 'a.-c'}, {'find', '', 'a*'}, {'find', '', '.'},
    {'find', string.rep('a', 250), string.rep('a?', 250)},
    {'find', 'abc', '%'}, {'find', 'abc', '[a'}, {'find', 'abc', '[a%'}, {'find', 'abc', '('},
    {'find', 'abc', ')'}, {'find', 'abc', '%1'}, {'find', 'abc', '(()'}, {'find', 'abc', '%b'},
    {'find', 'abc', '%ba'}, {'find', 'abc', '%f'}, {'find', 'abc', '%fa'}, {'find', 'abc', '(%1)'},
    {'find', 'abc', string.rep('()', 33)}, {'find', 'abc', string.rep('()', 32)},
    {'find', nil, 'a'}, {'find', 'a', {}}, {'find', 'a', 'a', 'x'},
    {'match', 'hello world', '%w+'}, {'match', 'hello world', '(%w+) (%w+)'},
    {'match', 'hello', '()ll()'}, {'match', 'hello', '(h)(e)(l)(l)(o)()'},
    {'match', 'date 2024-01-31', '(%d+)-(%d+)-(%d+)'}, {'match', 'hello', 'x'},
    {'match', 'hello', '', 3}, {'match', 'hello', '.', -1}, {'match', '[[x]]', '%[(%b[])%]'},
    {'match', 'abc', '((a)(b))'}, {'match', 'abc', '(a%)'}, {'match', 'abc', 'a)'},
    {'gmatch', 'one two  three', '%a+'}, {'gmatch', 'k=v, a=b', '(%w+)=(%w+)'},
    {'gmatch', 'abc', ''}, {'gmatch', 'aaa bbb', 'a*'}, {'gmatch', 'abc', '()'},
    {'gmatch', '^a^a', '^a'}, {'gmatch', 'abc', '.-'}, {'gmatch', 'abc', '%'},
    {'gsub', 'hello world', 'o', '0'}, {'gsub', 'hello world', 'o', '0', 1},
    {'gsub', 'hello world', '(%w+)', '<%1>'}, {'gsub', 'hello world', '%w+', '%0 %0'},
    {'gsub', 'hello', '', '-'}, {'gsub', 'abc', '%w', '%%'}, {'gsub', 'abc', '%w', '%2'},
    {'gsub', 'abc', '%w', '%'}, {'gsub', 'abc', '%w', '%x'}, {'gsub', 'hello world', '%w+', repl.t},
    {'gsub', 'a x b', '%a', repl.f}, {'gsub', 'abc', '()(%a)', repl.f}, {'gsub', 'abc', '%a', repl.n},
    {'gsub', 'abc', '%a', repl.bad}, {'gsub', 'abc', '%a', repl.f0}, {'gsub', 'abc', '^a', 'X'},
    {'gsub', 'aaa', '^a', 'X'}, {'gsub', 'abc', 'x*', '-'}, {'gsub', 'abc', '.', {a = 1, b = 2.5}},
    {'gsub', 'abc', '(a)(b)', '%2%1'}, {'gsub', 'abc', 'b', 7}, {'gsub', 'abc', 'b', true},
    {'gsub', 'abc', 'b', 'x', -1}, {'gsub', 'abc', 'b', 'x', 0}, {'gsub', 'abc', '(', 'x'},
    {'gsub', 'a.b.c', '%.', '%%'}, {'gsub', 'abc', '()', '%1'},
}
local function show(ok, ...)
    local out = {tostring(ok)}
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        local text = tostring(v)
        if not ok then text = text:gsub("to '[^']*'", "to '?'") end
        out[#out + 1] = type(v) .. ':' .. text
    end
    return table.concat(out, ',')
end
local bad = {}
for i, c in ipairs(cases) do
    local n = 0
    for k in pairs(c) do if k > n then n = k end end
    local a = show(pcall(mine[c[1]], table.unpack(c, 2, n)))
    local b = show(pcall(theirs[c[1]], table.unpack(c, 2, n)))
    if a ~= b then bad[#bad + 1] = i .. ' ' .. c[1] .. ': ' .. a .. ' / ' .. b end
end
return #bad .. ' of ' .. #cases .. (#bad > 0 and (': ' .. table.concat(bad, '\n')) or '')
)lua";

// The script calls both versions under pcall and turns success, result types and values into one
// text to compare. A case can hold a nil argument, so its length is taken from the largest key:
// {'find', nil, 'a'} has keys 1 and 3, and unpacking 2 to 3 passes nil and 'a'. Iterators from
// gmatch are drained into a text and cut off after 51 matches, so one that does not advance cannot
// hang the test.
TEST(BoundedPatternsTest, AnswersAsTheInterpretersOwnFunctionsOnATableOfPatterns) {
    // With the largest possible limit the meter does not refuse, so a difference comes from the
    // matching itself.
    CountingMeter meter(INT64_MAX);
    PatternState lua(meter);
    const std::string result = lua.run(Comparison);
    // The text is the number of mismatches and the number of cases, followed by the mismatches.
    // Adding or removing a case changes the 115, which also shows that the whole table was run.
    EXPECT_EQ(result, "0 of 115") << result;
    EXPECT_GT(meter.used, 0) << "the searches were counted";
}

// The bombs reach the different places where work piles up: backtracking, restarting at each
// position, plain search, %b and long character sets. In the first, twelve 'a*' can share up to 24
// letters in C(36,12) ways, about 1.25 billion, before giving up on 'b' from the first position.
// The plain search would compare up to 5000 letters at nearly a million positions.
TEST(BoundedPatternsTest, ASearchPastItsStepsEndsInTheMetersError) {
    const char* const bombs[] = {
        "return string.find(string.rep('a', 24), string.rep('a*', 12) .. 'b')",
        "return string.match(string.rep('a', 5000), string.rep('a-', 12) .. 'b')",
        "for x in string.rep('a', 200000):gmatch('.-b') do end",
        "return string.gsub(string.rep('a', 3000), 'a-a-b', '')",
        "return string.find(string.rep('a', 1e6), string.rep('a', 5000) .. 'b', 1, true)",
        "return string.find(string.rep('(', 1e5), '%b()')",
        "return string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e5) .. ']')",
    };
    for (const char* bomb : bombs) {
        SCOPED_TRACE(bomb);
        // A new meter for each bomb, since a spent one would refuse the next search at once. It is
        // declared before the state so that it outlives the functions charging it.
        CountingMeter meter(1'000'000);
        PatternState lua(meter);
        const std::string result = lua.run(bomb);
        // Text may come before the message, such as the "error: " added by run(), so just the last
        // 14 characters are compared, the length of ": out of steps".
        EXPECT_EQ(result.substr(result.size() - 14), ": out of steps") << result;
        // The refused charge is itself counted, so the total may pass the limit a little. A
        // matcher that kept searching after the refusal would go well beyond this margin.
        EXPECT_LE(meter.used, 1'000'000 + 2 * StepBatch) << "stopped at its first refusal";
    }
}

}  // namespace
