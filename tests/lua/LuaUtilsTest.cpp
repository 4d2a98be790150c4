/*
 * Exercises the core.utils module from Lua: hashing and UTF-16 text, dates, seeded random
 * generators, condition variables and loading of configuration modules. Scripts reach it through
 * the global utils that SetUp leaves in the context, and they keep their own state in globals
 * between calls of Eval. Waiting coroutines move on when Drain runs the shared queues, so those
 * queues are emptied before and after each test.
 */
#include "lua/modules/LuaUtils.h"

#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "math/CRC32.h"
#include "random/JavaLCG.h"

namespace kestrel {
namespace {

using luatest::Drain;
using luatest::Eval;

class LuaUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        Async::Instance().resetForTesting();
        // The reset leaves the queue without its standing task, so promise processing has to be
        // registered again after it.
        Async::Instance().registerPermanent([] { return Promise::Process(); });
        lua = std::make_unique<LuaContext>("application");
        lua->openLibs();
        auto preload = std::make_shared<LuaPreload>();
        preload->registerModule("core.utils", std::make_shared<LuaUtils>());
        lua->addProvider(preload);
        Eval(*lua, "utils = require('core.utils')");
    }
    void TearDown() override {
        // The context goes first, while the queue and the promises its coroutines may use are
        // still there.
        lua.reset();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }
    // Takes a Lua expression that makes a generator and returns its first eight draws below 1000,
    // joined by commas, so that a whole sequence compares as one text.
    std::string draws(const std::string& make) {
        return Eval(*lua, "local g = " + make +
                              " local t = {} for i = 1, 8 do t[i] = g:nextInt(1000) end return "
                              "table.concat(t, ',')")
            .asString();
    }

    platform::HeadlessHost host;
    std::unique_ptr<LuaContext> lua;
};

// Golden values: tests/tools/lua_utils_golden.py.
TEST_F(LuaUtilsTest, HashGuidAndUtf16) {
    const std::pair<const char*, const char*> hashes[] = {
        {"hello", "aaf4c61d"}, {"h\xc3\xa9llo", "35b5ea45"}, {"", "da39a3ee"}, {"7", "902ba3cd"}};
    for (const auto& [text, hash] : hashes) {
        // Passing the text through a global spares escaping its raw bytes inside Lua source.
        lua->pushString(text);
        lua->setGlobal("text");
        EXPECT_EQ(Eval(*lua, "return utils.hash(text)"), Value(hash)) << text;
    }
    // A number hashes as its text and nil as empty text, while a table is refused.
    EXPECT_EQ(Eval(*lua, "return utils.hash(7)"), Value("902ba3cd"));
    EXPECT_EQ(Eval(*lua, "return utils.hash(nil)"), Value("da39a3ee"));
    EXPECT_NE(Eval(*lua, "return select(2, pcall(utils.hash, {}))")
                  .asString()
                  .find("expected text at argument 1"),
              std::string::npos);
    Value guid = Eval(*lua, "return utils.guid()");
    ASSERT_EQ(guid.asString().size(), 32u);
    EXPECT_EQ(guid.asString().find_first_not_of("0123456789abcdef"), std::string::npos);

    // Lengths and positions count UTF-16 units, so a character beyond U+FFFF takes two.
    // unicode_sub counts from 1 and leaves the end out: 2 to 4 of 'hello' is "el", and 2 to 4 of
    // the last case is the whole emoji. With a single position, that position is the end.
    EXPECT_EQ(Eval(*lua, "return utils.unicode_len('\\u{1F600}')"), Value(2));
    EXPECT_EQ(Eval(*lua, "return utils.unicode_len(nil)"), Value(0));
    EXPECT_EQ(Eval(*lua, "return utils.unicode_sub('hello', 2, 4)"), Value("el"));
    EXPECT_EQ(Eval(*lua, "return utils.unicode_sub('hello', 1, 6)"), Value("hello"));
    EXPECT_EQ(Eval(*lua, "return utils.unicode_sub('hello', 2)"), Value("h"));
    EXPECT_EQ(Eval(*lua, "return utils.unicode_sub('a\\u{1F600}b', 2, 4)"),
              Value("\xF0\x9F\x98\x80"));
}

TEST_F(LuaUtilsTest, TimeToDate) {
    struct Case {
        double t;
        int year, month, day, hours, minutes, seconds;
    };
    // Months count from 0 and days from 1, so 29 February is month 1, day 29. Fractions are
    // dropped, and a negative time counts back from 1970: -1 is the last second of 1969.
    const Case cases[] = {
        {0, 1970, 0, 1, 0, 0, 0},
        {86399.9, 1970, 0, 1, 23, 59, 59},
        {951782400, 2000, 1, 29, 0, 0, 0},
        {-1, 1969, 11, 31, 23, 59, 59},
        {1767225599, 2025, 11, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        lua->pushNumber(c.t);
        lua->setGlobal("t");
        Value d = Eval(*lua, "return utils.TimeToDate(t)");
        const Record& r = *d.asRecord();
        EXPECT_EQ(*r.find("year"), Value(c.year)) << c.t;
        EXPECT_EQ(*r.find("month"), Value(c.month)) << c.t;
        EXPECT_EQ(*r.find("day"), Value(c.day)) << c.t;
        EXPECT_EQ(*r.find("hours"), Value(c.hours)) << c.t;
        EXPECT_EQ(*r.find("minutes"), Value(c.minutes)) << c.t;
        EXPECT_EQ(*r.find("seconds"), Value(c.seconds)) << c.t;
    }
    // Without an argument the moment is 0, not the present.
    EXPECT_EQ(Eval(*lua, "return utils.TimeToDate().year"), Value(1970));
}

TEST_F(LuaUtilsTest, SeededGeneratorsEqualTheEnginesGenerator) {
    EXPECT_EQ(draws("utils.CreateRNG('7')"), "557,27,780,946,795,298,112,978");
    EXPECT_EQ(draws("utils.CreateRNG(7)"), "557,27,780,946,795,298,112,978");
    EXPECT_EQ(draws("utils.CreateRNG(1, 2)"), "92,403,39,25,303,449,690,646");
    EXPECT_EQ(draws("utils.CreateRNG(0, 2)"), "931,46,366,664,381,707,26,852");
    // CreateRNG(0, 2) is the generator seeded from the single value 2, then scrambled; one
    // number is hashed as its text, like a text.
    EXPECT_NE(draws("utils.CreateRNG(2)"), draws("utils.CreateRNG(0, 2)"));
    EXPECT_EQ(draws("utils.CreateRNG(2)"), draws("utils.CreateRNG('2')"));
    // The function wrapper turns two statements into the single expression that draws expects, so
    // the reseeding happens before the first draw.
    EXPECT_EQ(draws("(function() local g = utils.CreateRNG(0, 5) g:seed(5) return g end)()"),
              "887,639,308,775,528,869,512,366");
    // The same generator as the engine's: CRC-32 of the text, then scrambled from itself.
    JavaLCG engine(0,
                   static_cast<int32_t>(CRC32::hash(reinterpret_cast<const uint8_t*>("abc"), 3)));
    // Must come before the draws, since it changes the state they start from.
    engine.scrambleFrom(engine);
    std::string expected;
    for (int i = 0; i < 8; ++i)
        expected += (i ? "," : "") + std::to_string(engine.nextInt(1000));
    EXPECT_EQ(draws("utils.CreateRNG('abc')"), expected);
    // A bound of 1 leaves only 0 to draw, and a bound of 0 gives 0 instead of an error.
    EXPECT_EQ(Eval(*lua, "local g = utils.CreateRNG(1) return g:nextInt(1) + g:nextInt(0)"),
              Value(0));
    Value f = Eval(*lua, "return utils.CreateRNG(3):nextFloat()");
    EXPECT_GE(f.asNumber(), 0);
    EXPECT_LT(f.asNumber(), 1);
}

TEST_F(LuaUtilsTest, MethodSelfChecks) {
    // A self that is no object at all, such as nil or 5, gets the hint about '.' and ':'. An
    // object of another class gets a message naming both types instead.
    EXPECT_EQ(Eval(*lua, "local g = utils.CreateRNG(1) return select(2, pcall(g.nextInt, nil, 3))"),
              Value("expected self to be JavaLCG (method call with '.' instead of ':'?)"));
    EXPECT_EQ(Eval(*lua,
                   "local g = utils.CreateRNG(1) return select(2, pcall(g.nextInt, "
                   "utils.CreateCondVar(), 3))"),
              Value("expected value of type kestrel::JavaLCG but got kestrel::LuaCondVar"));
    EXPECT_EQ(Eval(*lua, "local c = utils.CreateCondVar() return select(2, pcall(c.signal, 5))"),
              Value("expected self to be LuaCondVar (method call with '.' instead of ':'?)"));
}

TEST_F(LuaUtilsTest, ConditionVariableWaitAndSignal) {
    // The first signal finds nobody waiting and is not remembered, so the coroutine started
    // afterwards stays blocked through the drain.
    Eval(*lua, R"(
        c = utils.CreateCondVar()
        c:signal()
        log = {}
        async(function() c:wait() log[#log + 1] = 'woke' end))");
    Drain();
    EXPECT_EQ(Eval(*lua, "return #log"), Value(0));
    // Signalling only makes the waiter ready. It resumes in the next drain, not inside the signal
    // call, so the log is still empty right after.
    Eval(*lua, "c:signal()");
    EXPECT_EQ(Eval(*lua, "return #log"), Value(0));
    Drain();
    EXPECT_EQ(Eval(*lua, "return log[1]"), Value("woke"));
}

TEST_F(LuaUtilsTest, GetConfig) {
    auto provider = std::make_shared<LuaPreload>();
    // A module whose content is a Lua chunk: load runs it and leaves its one result on the stack
    // as the module's value.
    class Source : public ILuaCModule {
    public:
        explicit Source(std::string s) : s_(std::move(s)) {}
        int load(LuaState& l) override {
            l.loadString(s_);
            return l.call(0, 1);
        }
        std::string s_;
    };
    provider->registerModule("game.config.list", std::make_shared<Source>("return {1, 2, 3}"));
    provider->registerModule("game.config.object", std::make_shared<Source>("return {speed = 2}"));
    lua->addProvider(provider);
    EXPECT_EQ(JsonText::compact(LuaUtils::GetConfig(*lua, "game.config.list")), "[1,2,3]");
    EXPECT_EQ(JsonText::compact(LuaUtils::GetConfig(*lua, "game.config.object")), "{\"speed\":2}");
    // A missing module throws, and the check of the top afterwards shows that neither the failure
    // nor the two successful loads left anything on the stack.
    EXPECT_THROW(LuaUtils::GetConfig(*lua, "game.config.missing"), LuaError);
    EXPECT_EQ(lua->getTop(), 0);
    EXPECT_EQ(Eval(*lua, "utils.ForceGC() return 1"), Value(1));
}

}  // namespace
}  // namespace kestrel
