/*
 * Runs scripts and host calls against a fresh LuaContext in each test and compares what comes
 * back, down to the wording of errors. Values travel over the Lua stack: a chunk or a push leaves
 * them there, a conversion, dump or type check reads them, and setTop(0) clears what a step left
 * behind. That clearing matters because later steps address slots by absolute index and because
 * Eval, when its conversion throws, does not restore the top. Objects and functions cross as
 * registered handles, whose lifetime the later tests follow.
 */
#include "lua/LuaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/JsonText.h"
#include "error/KestrelError.h"
#include "lua/LuaChunk.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::ErrorOf;
using luatest::Eval;

// The string returned here is the key that ties an object to its metatable: pushObject looks it
// up, and registerTypeMetatable must have been given the same text first.
class TestObject : public Object {
public:
    std::string className() const override { return "test::TestObject"; }
};

TEST(LuaStateTest, ToStringOfAbsentNilAndNumbers) {
    LuaContext lua("test");
    // Nothing has been pushed, so index 1 is absent and yields no value at all. A nil in that slot
    // yields an empty string instead, which keeps the two cases apart.
    EXPECT_FALSE(lua.toString(1).has_value());
    lua.pushNil();
    EXPECT_EQ(lua.toString(1), "");
    lua.pushNumber(3);
    // Reading the number as text rewrites slot 2 itself, as lua_tolstring does. The type check
    // below therefore depends on this call having run first.
    EXPECT_EQ(lua.toString(2), "3");
    EXPECT_TRUE(lua.isString(2));
    EXPECT_EQ(lua.getType(2), 4);  // now a string
}

TEST(LuaStateTest, TablesToValues) {
    LuaContext lua("test");
    lua.openLibs();
    struct Case {
        const char* source;
        const char* json;
    };
    // A table whose keys are integers from 1 becomes a list with null in the gaps, so a lone key 2
    // gives two positions. The text key '1' counts as an index too, while key 0 makes the table a
    // record with the key written as text.
    const Case cases[] = {
        {"return {}", "[]"},
        {"return {10, 20}", "[10,20]"},
        {"return {[2] = 'b'}", "[null,\"b\"]"},
        {"return {['1'] = 5}", "[5]"},
        {"return {a = {b = {true, false}}}", "{\"a\":{\"b\":[true,false]}}"},
        {"return {[3] = 'x'}", "[null,null,\"x\"]"},
        {"return {[0] = 'x'}", "{\"0\":\"x\"}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonText::compact(Eval(lua, c.source)), c.json) << c.source;
    // One key that is no index turns the whole table into a record, and the integer key 1 is then
    // found under the text "1".
    Value mixed = Eval(lua, "return {[1] = 1, x = 2}");
    ASSERT_TRUE(mixed.isRecord());
    EXPECT_EQ(mixed.asRecord()->size(), 2u);
    EXPECT_EQ(*mixed.asRecord()->find("1"), Value(1));
    EXPECT_EQ(*mixed.asRecord()->find("x"), Value(2));

    // toArray forces a list where toValue would choose. The key 1.5 lands in the first position,
    // and the entry at key 0 is dropped.
    lua.loadString("return {[1.5] = 'a'}, {[0] = 'a', [1] = 'b'}");
    lua.call(0, 2);
    EXPECT_EQ(JsonText::compact(lua.toArray(1)), "[\"a\"]");
    EXPECT_EQ(JsonText::compact(lua.toArray(2)), "[\"b\"]");
    lua.setTop(0);
    // However sparse, integer keys from 1 make a list.
    Value sparse = Eval(lua, "return {[100] = 'x'}");
    // The single entry sits at zero-based index 99, with 99 empty positions before it.
    ASSERT_TRUE(sparse.isArray());
    ASSERT_EQ(sparse.asArray()->size(), 100u);
    EXPECT_EQ((*sparse.asArray())[99], Value("x"));
    EXPECT_TRUE((*sparse.asArray())[98].isNullish());
}

TEST(LuaStateTest, ListPositionsOfOneConversionAreBounded) {
    LuaContext lua("test");
    lua.openLibs();
    const std::string limit = ": a conversion makes at most 16777216 list positions";
    // The bound counts positions, not entries, so one entry at a high index is enough to pass it.
    // In the last case the outer list takes 2 positions and {1, 2} takes 2 more. Adding 16777213
    // gives 16777217, one over the limit, though that index alone would fit.
    const std::pair<const char*, std::string> cases[] = {
        {"return {[2^24 + 1] = 1}", "16777217"},
        {"return {[2^31 - 1] = 1}", "2147483647"},
        // Over all lists of the conversion: 2 + 2 positions come first.
        {"return {{1, 2}, {[2^24 - 3] = 1}}", "16777213"},
    };
    for (const auto& [source, index] : cases) {
        try {
            Eval(lua, source);
            ADD_FAILURE() << source;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "can't convert a list with index " + index + limit) << source;
        }
        // The exception left Eval before it could restore the top, so the table is still on the
        // stack.
        lua.setTop(0);
    }
    lua.loadString("return {[1e9] = 1}");
    lua.call(0, 1);
    try {
        // The forced list conversion keeps the same bound, and the float key 1e9 is written as a
        // whole number in the message.
        lua.toArray(1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), "can't convert a list with index 1000000000" + limit);
    }
    lua.setTop(0);
}

TEST(LuaStateTest, ConversionErrors) {
    LuaContext lua("test");
    lua.openLibs();
    // Returns the conversion's error text. Loading and running stay outside the try, so a broken
    // source ends the test instead of passing for a conversion error. Both ways out clear the
    // stack for the next source.
    auto failure = [&](const std::string& source) -> std::string {
        lua.loadString(source);
        lua.call(0, 1);
        try {
            lua.toValue(-1);
        } catch (const std::exception& e) {
            lua.setTop(0);
            return e.what();
        }
        lua.setTop(0);
        return "no error";
    };
    EXPECT_EQ(failure("return print"), "can't convert function");
    EXPECT_EQ(failure("return coroutine.create(print)"), "can't convert thread");
    EXPECT_EQ(failure("return {f = print}"), "can't convert function");
    lua.pushNumber(1);
    try {
        lua.toObject(1);
        ADD_FAILURE();
    } catch (const LuaError& e) {
        EXPECT_EQ(e.code(), 3);
        EXPECT_STREQ(e.what(), "not a table");
    }
    lua.setTop(0);
}

TEST(LuaStateTest, CyclesAndDeepNestingAreErrorsNotCrashes) {
    LuaContext lua("test");
    lua.openLibs();
    lua.loadString("local t = {} t.t = t return t");
    lua.call(0, 1);
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception. A conversion that returned normally would fail here as well.
    EXPECT_THROW(
        {
            try {
                lua.toValue(-1);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "can't convert a table that contains itself");
                throw;
            }
        },
        Error);
    lua.setTop(0);
    // The loop wraps the table from the inside out, so building it needs no recursion in Lua. Only
    // the conversion has to descend, and it must stop at its limit long before 100000 levels.
    lua.loadString("local t = {} for i = 1, 100000 do t = {t} end return t");
    lua.call(0, 1);
    try {
        lua.toValue(-1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "can't convert tables nested deeper than 512 levels");
    }
    lua.setTop(0);
    // A table shared without a cycle converts at each place.
    EXPECT_EQ(JsonText::compact(Eval(lua, "local s = {1} return {s, s}")), "[[1],[1]]");
}

TEST(LuaStateTest, ValuesToTables) {
    LuaContext lua("test");
    lua.openLibs();
    // Going into Lua, the text key "1" stays text, so r[1] is nil. This is not the mirror of the
    // other direction, where '1' counts as a list index. Null values read back as nil, and in a
    // list they leave a hole without shifting what follows: 3 stays at index 3.
    lua.push(Value(Record{{"a", nullptr}, {"b", 1}, {"1", "one"}}));
    lua.setGlobal("r");
    lua.push(Value(ValueArray{1, nullptr, 3}));
    lua.setGlobal("l");
    EXPECT_EQ(Eval(lua, "return r.a == nil and r.b == 1 and r['1'] == 'one' and r[1] == nil"),
              Value(true));
    EXPECT_EQ(Eval(lua, "return l[1] == 1 and l[2] == nil and l[3] == 3"), Value(true));
}

TEST(LuaStateTest, UnregisteredTypesAreNamed) {
    LuaContext lua("test");
    try {
        // The lookup uses the object's own className here and the name passed in for pushObjectAs
        // below. The error quotes whichever of the two was looked up.
        lua.pushObject(std::make_shared<TestObject>());
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "unregistered type 'test::TestObject'");
    }
    try {
        lua.pushObjectAs(std::make_shared<TestObject>(), "Zone");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "unregistered type 'Zone'");
    }
}

TEST(LuaStateTest, TypedUserdataChecks) {
    LuaContext lua("test");
    lua.openLibs();
    lua.registerTypeMetatable("test::TestObject", Record());
    auto object = std::make_shared<TestObject>();
    // An absent slot gives null without an error. A present value of another type throws instead,
    // as the number below does.
    EXPECT_EQ(lua.toUserdataObjectAs<TestObject>(1, "test::TestObject"), nullptr);
    lua.pushNumber(4);
    try {
        lua.toUserdataObjectAs<TestObject>(1, "test::TestObject");
        ADD_FAILURE();
    } catch (const LuaError& e) {
        EXPECT_STREQ(e.what(), "expected value of type test::TestObject but got number");
    }
    lua.setTop(0);
    // Each push makes its own userdata and adds a registration, hence the count of 2. In the
    // script the two handles are equal by == and ref_eq, but rawequal tells them apart.
    lua.pushObject(object);
    lua.pushObject(object);
    EXPECT_EQ(lua.toUserdataObjectAs<TestObject>(1, "test::TestObject"), object);
    EXPECT_EQ(lua.registrationCount(object.get()), 2);
    // setGlobal pops the top, so "a" receives the second push and "b" the first.
    lua.setGlobal("a");
    lua.setGlobal("b");
    EXPECT_EQ(Eval(lua, "return a == b and ref_eq(a, b) and rawequal(a, b) == false"), Value(true));
    EXPECT_EQ(Eval(lua, "return ref_eq(nil, nil) and not ref_eq(a, 1)"), Value(true));
}

TEST(LuaStateTest, ForeignUserdataIsNotTakenForAHandle) {
    LuaContext lua("test");
    lua.openLibs();
    lua.registerTypeMetatable("test::TestObject", Record());
    auto object = std::make_shared<TestObject>();
    // With this object registered, a stray number read out of another library's userdata could
    // resolve to it.
    lua.pushObject(object);  // handle 1
    lua.setGlobal("ours");
    lua.loadString("return io.stdout");
    lua.call(0, 1);
    // io.stdout is userdata made by Lua's own io library. It must yield handle 0, no object and
    // the bare type name, without its memory being taken for a handle.
    EXPECT_EQ(lua.toUserData(-1), 0);
    EXPECT_EQ(lua.toUserdataObject(-1), nullptr);
    EXPECT_EQ(lua.getExtendedTypeName(-1), "userdata");
    lua.setTop(0);
}

TEST(LuaStateTest, DumpsNumbersCyclesAndStack) {
    LuaContext lua("test");
    lua.openLibs();
    struct Case {
        const char* source;
        const char* text;
    };
    // A table gets an @ label when a path leads from it back to itself. In the last case only a is
    // labelled, because the walk starts there and meets it again inside b. The shared but acyclic
    // s is written out twice without a label.
    const Case cases[] = {
        {"local t = {} t[1] = t return t", "@1 {1=@1}"},
        {"return {10, 20}", "{1=10, 2=20}"},
        {"local s = {} return {s, s}", "{1={}, 2={}}"},
        {"return 'a\"b'", "\"a\\\"b\""},
        {"return 1.5", "1.5"},
        {"return nil", "nil"},
        {"local a = {} local b = {a} a[1] = b return a", "@1 {1={1=@1}}"},
    };
    for (const Case& c : cases) {
        lua.loadString(c.source);
        lua.call(0, 1);
        EXPECT_EQ(lua.dumps(-1), c.text) << c.source;
        lua.setTop(0);
    }
    EXPECT_EQ(lua.dumpStackAsArray(), (std::vector<std::string>{"<stack is empty>"}));
    lua.pushNumber(1);
    lua.pushString("x");
    EXPECT_EQ(lua.dumpStackAsArray(), (std::vector<std::string>{"stack:", "\t1. 1", "\t2. \"x\""}));
    // Two values are on the stack, so index 3 lies past the top and is named "none" rather than
    // "nil".
    EXPECT_EQ(lua.toShortName(3), "none");
    lua.setTop(0);
    // Functions and threads are written without addresses: by source, loaded name or state.
    const Case named[] = {
        {"return function() end", "(test:1)"},
        {"return print", "([C] print)"},
        {"return string.len", "([C] string.len)"},
        {"return coroutine.running()", "(thread test)"},
        {"return coroutine.create(print)", "(thread)"},
        {"return {f = os.time}", "{\"f\"=([C] os.time)}"},
    };
    // The leading '=' makes Lua use the rest of the chunk name as it stands, which gives
    // "(test:1)". The running thread is the main one and shows its state's name, while a coroutine
    // created by a script has no name to show.
    for (const Case& c : named) {
        lua.loadNamedString("=test", c.source);
        lua.call(0, 1);
        EXPECT_EQ(lua.dumps(-1), c.text) << c.source;
        lua.setTop(0);
    }
    EXPECT_EQ(lua.dumpState().substr(0, 12), "(main@0) ok\n");
    // newThread also leaves the thread on this stack, which is why the dump of the top slot finds
    // it. disposeThread comes before the slot is cleared.
    std::shared_ptr<LuaState> co = lua.newThread("co");
    EXPECT_EQ(lua.dumps(-1), "(thread co)");
    EXPECT_EQ(co->dumpState().substr(0, 17), "(coroutine co@1) ");
    co->disposeThread();
    lua.setTop(0);
    lua.loadString("return function() end");
    lua.call(0, 1);
    // The function has no fifth upvalue. The answer is an empty name and nothing is pushed, so the
    // top stays at 1.
    EXPECT_EQ(lua.getUpValue(1, 5), "");
    EXPECT_EQ(lua.getTop(), 1);
    lua.setTop(0);
}

TEST(LuaStateTest, ErrorsCarryTheStatusCodeAndTheExactErrorWarning) {
    LuaContext lua("test");
    lua.openLibs();
    testing_support::LogCapture log;
    try {
        // Loading reports a syntax error by throwing, whereas the pcall below turns a runtime
        // error into the result -1 plus log entries.
        lua.loadString("return +");
        ADD_FAILURE();
    } catch (const LuaError& e) {
        EXPECT_EQ(e.code(), LuaError::Syntax);
        EXPECT_EQ(e.getWhat(), "lua_syntax");
    }
    lua.loadString("error('boom')");
    // The failed call leaves neither the function nor the error value on the stack.
    EXPECT_EQ(lua.pcall(0, 0, "a test"), -1);
    EXPECT_EQ(lua.getTop(), 0);
    auto warnings = log.at("warning");
    ASSERT_GE(warnings.size(), 2u);
    // tmpl holds the message before its placeholders are filled in, text after. The capture spans
    // both failures, so the pcall's warning is read from the back.
    EXPECT_EQ(warnings.back().tmpl, "exact error $(code) in $(state): $(err)\nStack: $(stack)");
    EXPECT_EQ(warnings.back().text.substr(0, 30), "exact error 3 in test: [string");
    auto errors = log.at("error");
    // A single entry at this level shows that the thrown syntax error was not logged as an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tmpl, "Lua error in $(context):\n$(e)");
    EXPECT_NE(errors[0].text.find("boom"), std::string::npos);
    EXPECT_NE(errors[0].text.find("stack traceback:"), std::string::npos);
    // A code without a name of its own falls back to "lua_" and the number.
    EXPECT_EQ(LuaError(7, "x").getWhat(), "lua_7");
}

TEST(LuaStateTest, ApplicationExceptionsBecomeLuaErrors) {
    LuaContext lua("test");
    lua.openLibs();
    // A C++ exception must not unwind through Lua's frames; it reaches the script as an error that
    // pcall can catch. KestrelError arrives as code and message joined by a colon, a standard
    // exception as its message alone.
    lua.pushCFunction([](LuaState&) -> int { throw KestrelError("bad_thing", "it went wrong"); });
    lua.setGlobal("fails");
    lua.pushCFunction([](LuaState&) -> int { throw std::runtime_error("plain"); });
    lua.setGlobal("failsPlain");
    EXPECT_EQ(Eval(lua, "local ok, e = pcall(fails) return e"), Value("bad_thing: it went wrong"));
    EXPECT_EQ(Eval(lua, "local ok, e = pcall(failsPlain) return e"), Value("plain"));
    // The lambda needs no return statement because errorInvalidSelf raises and does not come back.
    lua.pushCFunction([](LuaState& l) -> int { l.errorInvalidSelf("ILayoutBlock"); });
    lua.setGlobal("method");
    EXPECT_EQ(Eval(lua, "local ok, e = pcall(method) return e"),
              Value("expected self to be ILayoutBlock (method call with '.' instead of ':'?)"));
}

TEST(LuaStateTest, IntegralNumbersCrossAsIntegers) {
    LuaContext lua("test");
    lua.openLibs();
    // This is 2^53, up to which a double holds whole numbers without gaps. Whole values within
    // plus or minus this bound, both ends included, cross as integers, and twice the bound stays a
    // float. So does -0.0, because an integer could not keep its sign.
    const double limit = 9007199254740992.0;
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {3, "integer 3"},
        {-limit, "integer -9007199254740992"},
        {limit, "integer 9007199254740992"},
        {limit * 2, "float 1.8014398509482e+16"},
        {0.5, "float 0.5"},
        {-0.0, "float -0.0"},
        {std::numeric_limits<double>::infinity(), "float inf"},
        {std::nan(""), "float nan"},
    };
    for (const auto& c : cases) {
        lua.pushNumber(c.number);
        lua.setGlobal("n");
        // NaN is the one number unequal to itself. It is spelled out here because tostring may
        // print it with a sign on some platforms.
        Value text = Eval(lua, "return math.type(n) .. ' ' .. (n ~= n and 'nan' or tostring(n))");
        EXPECT_EQ(text, Value(c.text)) << c.number;
    }
}

// A closure outlives its function's registration only through a mistake of the host; the
// call that drops it still completes, and later calls are refused, also once the handle was
// given to an object of another class.
TEST(LuaStateTest, AClosureWhoseFunctionWentIsRefused) {
    LuaContext lua("test");
    lua.openLibs();
    const LuaFunction* self = nullptr;
    int calls = 0;
    // Captures a bare pointer, since a shared one inside the function would keep the function
    // alive through itself. The counter is touched after the unregistering, so the call has to
    // outlive its own registration.
    auto fn = LuaFunction::Make([&self, &calls](LuaState& l) {
        l.getContext().unregisterObject(self);
        l.pushNumber(++calls);
        return 1;
    });
    self = fn.get();
    lua.pushCFunction(fn);
    lua.setGlobal("once");
    const int handle = lua.handleOf(self);
    // From here the test owns no reference. The pointer in self serves to name the registration
    // and must not be followed once that is gone.
    fn.reset();
    EXPECT_EQ(Eval(lua, "return once()"), Value(1));
    const std::string refused = "local ok, e = pcall(once) return e";
    EXPECT_EQ(Eval(lua, refused), Value("application function is no longer registered"));
    auto other = std::make_shared<TestObject>();
    // The freed handle is given out again, so the number alone now leads to a live object. The
    // closure must still refuse instead of treating the TestObject as its function.
    EXPECT_EQ(lua.registerObject(other), handle);
    EXPECT_EQ(Eval(lua, refused), Value("application function is no longer registered"));
    EXPECT_EQ(calls, 1);
}

TEST(LuaStateTest, PrecompiledChunksLoadOnlyWhenThisProcessMadeThem) {
    LuaContext lua("test");
    lua.openLibs();
    lua.loadString("return 41 + 1");
    std::unique_ptr<LuaChunk> own = lua.toChunk(-1);
    lua.setTop(0);
    ASSERT_GT(own->getLength(), 4u);
    ByteArray buffer;
    buffer.setPosition(0);
    buffer.writeBytes(ByteArray::fromString("0123456789"));
    // readData writes at the buffer's current position, after the ten digits, so the chunk starts
    // at byte 10. There stands 0x1b, the escape byte that opens Lua's signature for precompiled
    // chunks.
    own->readData(buffer);
    EXPECT_EQ(buffer.length(), 10 + own->getLength());
    EXPECT_EQ(buffer.bytes()[10], 0x1b);
    lua.loadNamedBuffer("own", own->bytes().data(), own->bytes().size());
    lua.call(0, 1);
    EXPECT_EQ(lua.toNumber(-1), 42);
    lua.setTop(0);

    std::vector<uint8_t> forged = own->bytes();
    // Flips one bit in the last byte. The signature at the front stays intact, so the data is
    // still recognised as precompiled, but it no longer matches what toChunk produced.
    forged.back() ^= 1;
    try {
        lua.loadNamedBuffer("forged", forged.data(), forged.size());
        ADD_FAILURE();
    } catch (const LuaError& e) {
        EXPECT_EQ(e.code(), LuaError::Syntax);
        EXPECT_STREQ(e.what(),
                     "forged: precompiled chunks are only loaded when this process made them");
    }
}

}  // namespace
}  // namespace kestrel
