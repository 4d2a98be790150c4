// The level script type "SpecialGen": generators that scripts make join the field's special
// generation list, and scripts read, tune and switch them and the level's own.

#include "match3/engine/script/ScriptSpecialGen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/CellTag.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/play/PlayFiles.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The special generation fixture (five generators of its own, all enabled) with the tags
// "Edge" and "SpecialGen", before its first turn.
class GenBoard {
public:
    // The seed is fixed so that the engine's draws repeat from run to run. The two tags go onto
    // the level before initializeFromLevel, since scripts look them up by name: "SpecialGen" is
    // the one a new generator takes by itself, "Edge" is there for a setter to choose.
    GenBoard() {
        instance_.level = PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) +
                                               "/levels/play-special-generation.match3");
        instance_.level->tags.add(CellTag::Make("Edge"));
        instance_.level->tags.add(CellTag::Make("SpecialGen"));
        instance_.seed = 1;
        engine.setConstants(&gameConstants());
        engine.setListener(&listener);
        engine.initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_);
    }
    // This body runs before any member is destroyed, so the engine is disposed while the listener,
    // level instance and environment it was given still exist. They are declared after the engine
    // and would otherwise be gone first.
    ~GenBoard() { engine.dispose(); }

    // Each source is a chunk of its own in the same Lua state, so a global such as g set by one
    // run is there for the next run or eval, while a local would be lost.
    void run(const std::string& source) {
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.loadString(source);
        lua.call(0, 0);
    }
    // The expression is wrapped in tostring, so booleans and nil come back as text too, and the
    // pop leaves the Lua stack as it was found.
    std::string eval(const std::string& expression) {
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.loadString("return tostring(" + expression + ")");
        lua.call(0, 1);
        std::string text = lua.toString(-1).value_or("?");
        lua.pop(1);
        return text;
    }
    // The message of the error the statement raises, "none" without one.
    std::string failure(const std::string& statement) {
        // pcall keeps the error inside Lua, so a refused statement does not end the test. The
        // outcome travels through the global "failure", because run returns nothing.
        run("local ok, e = pcall(function() " + statement +
            " end)\n"
            "failure = ok and 'none' or tostring(e)");
        return eval("failure");
    }
    SpecialGeneration& generation() { return engine.field().specialGeneration(); }
    const std::vector<SpecialGeneratorState*>& states() { return generation().states(); }

    Match3Engine engine;
    RecordingListener listener;

private:
    LevelInstance instance_;
    Match3Environment env_;
};

}  // namespace

TEST(ScriptSpecialGenTest, NewAppendsADisabledGeneratorSeededByOneEngineDraw) {
    GenBoard board;
    const size_t levelOwn = board.states().size();
    ASSERT_EQ(levelOwn, 5u);
    // This is a copy of the engine's generator from before the script runs. It stays behind while
    // the engine draws, and can then be stepped by hand to replay what new should have done.
    EngineRNG before = board.engine.rng();
    board.run("g = SpecialGen.new('food', SpecialGen.Spawn, 3, 5)");
    ASSERT_EQ(board.states().size(), levelOwn + 1);
    SpecialGeneratorState& made = *board.states().back();
    EXPECT_EQ(made.type, &SpecialGeneratorType::Food_1);
    // The chance of 5 percent is held in ten-thousandths: 5 * 100 = 500.
    EXPECT_EQ(made.percent, 500);
    EXPECT_EQ(made.count, -1);
    EXPECT_EQ(made.accumulator, 0);
    EXPECT_FALSE(made.enabled);
    ASSERT_NE(made.tag, nullptr);
    EXPECT_EQ(made.tag->name, "SpecialGen") << "the level's tag of that name";
    // next(31) also advances the copy by one draw, which is why the comparison of engine states
    // has to come after this line: the two match if making the generator cost the engine exactly
    // one draw.
    const kestrel::JavaLCG seeded(0, before.next(31));
    EXPECT_EQ(made.rng.stateToString(), seeded.stateToString());
    EXPECT_EQ(board.engine.rng().stateToString(), before.stateToString()) << "one draw only";
    EXPECT_EQ(board.eval("g:type() .. ' ' .. g:mode() .. ' ' .. g:max() .. ' ' .. g:count() .. "
                         "' ' .. g:tag() .. ' ' .. tostring(g:enabled())"),
              "food_1 spawn 3 -1 SpecialGen false");
}

TEST(ScriptSpecialGenTest, TheChanceIsAPercentagePerDivisorInTenThousandthsAndNoDivisorIsNone) {
    GenBoard board;
    // The arguments after the maximum are chance, divisor and count. One percent per 3 is 100 / 3,
    // cut to 33. The chance 7.9 loses its fraction before scaling and gives 700, a divisor of 0
    // gives a chance of 0 instead of an error, and a divisor that is no number counts as 1.
    const struct {
        const char* make;
        const char* percent;
    } cases[] = {
        {"SpecialGen.new('diamonds', 'generate', 2, 1, 3, 7)", "33 10000"},
        {"SpecialGen.new('fish', 'spawn', 2, 7.9)", "700 10000"},
        {"SpecialGen.new('tile', 'spawn', 2, 5, 0)", "0 10000"},
        {"SpecialGen.new('tile', 'spawn', 2, 5, 'x', 'y')", "500 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.make);
        // percent() returns two values, the stored chance and the scale 10000 it is measured
        // against, so two globals catch them.
        board.run(std::string("g = ") + c.make + "; a, b = g:percent()");
        EXPECT_EQ(board.eval("a .. ' ' .. b"), c.percent);
    }
    EXPECT_EQ(board.eval("SpecialGen.new('diamonds', 'generate', 2, 1, 3, 7):count()"), "7");
    board.run("g = SpecialGen.new('fish', 'spawn', 2, 1)");
    // Unlike new, the setter keeps the fraction of the chance: 2.5 becomes 250, and 50 per 0.5
    // becomes 5000 / 0.5 = 10000. Results are cut towards zero, so -100 / 3 is -33 and not -34,
    // and one too large for 32 bits stops at 2147483647.
    const struct {
        const char* set;
        int32_t stored;
    } setters[] = {
        {"g:percent(1, 3)", 33},          {"g:percent(5)", 500},         {"g:percent(2.5)", 250},
        {"g:percent(1, 0)", 0},           {"g:percent(50, 0.5)", 10000}, {"g:percent(-1, 3)", -33},
        {"g:percent(1e300)", 2147483647},
    };
    for (const auto& c : setters) {
        SCOPED_TRACE(c.set);
        board.run(c.set);
        // The inner parentheses cut the call down to its first value, the chance without its
        // scale.
        EXPECT_EQ(board.eval("(g:percent())"), std::to_string(c.stored));
    }
}

TEST(ScriptSpecialGenTest, SettersChangeTheFieldsGenerator) {
    GenBoard board;
    board.run(
        "g = SpecialGen.new(SpecialGen.Diamond, SpecialGen.Spawn, 1, 10)\n"
        "g:count(4.8); g:max(6); g:tag('Edge'); g:enabled(0)");
    // The reference is to the generator in the field's list, not to a copy, so it also shows what
    // the second script below changes.
    SpecialGeneratorState& made = *board.states().back();
    EXPECT_EQ(made.count, 4);
    EXPECT_EQ(made.max, 6);
    ASSERT_NE(made.tag, nullptr);
    EXPECT_EQ(made.tag->name, "Edge");
    EXPECT_TRUE(made.enabled) << "0 is true in Lua";
    // An explicit nil is still an argument, so enabled(nil) switches off where enabled() would
    // just read.
    board.run("g:tag('nowhere'); g:enabled(nil)");
    EXPECT_EQ(made.tag, nullptr) << "a name the level lacks leaves the generator on every cell";
    EXPECT_FALSE(made.enabled);
    EXPECT_EQ(board.eval("g:tag()"), "nil");
}

TEST(ScriptSpecialGenTest, EnableOnlyAndDisableAllReachTheLevelsGeneratorsToo) {
    GenBoard board;
    // The new generator starts disabled, so enableOnly has to do two things here: switch this one
    // on and the level's five off.
    board.run("g = SpecialGen.new('waterfish', 'generate', 1, 10); SpecialGen.enableOnly(g)");
    // Writing i + 1 < size() skips the last entry, the script's own generator, and avoids size() -
    // 1, which would wrap round on an empty list.
    for (size_t i = 0; i + 1 < board.states().size(); ++i)
        EXPECT_FALSE(board.states()[i]->enabled) << i;
    EXPECT_TRUE(board.states().back()->enabled);
    EXPECT_EQ(board.eval("g:enabled()"), "true");
    board.run("SpecialGen.disableAll()");
    EXPECT_FALSE(board.states().back()->enabled);
}

TEST(ScriptSpecialGenTest, NewCustomParsesItsSequenceAndNamesItsCounterTasks) {
    GenBoard board;
    testing_support::LogCapture log;
    // The names are split at blanks, and the leading and doubled ones yield no empty names. An
    // unknown name costs a warning and is left out, so three names give two tasks. The chance is
    // 50 * 100 / 2 = 2500.
    board.run("c = SpecialGen.newCustom(' blue  moss red', '1, 2', 'generate', 2, 50, 2, 3)");
    SpecialGeneratorState& made = *board.states().back();
    EXPECT_EQ(made.type, &SpecialGeneratorType::Custom1);
    EXPECT_EQ(made.percent, 2500);
    EXPECT_EQ(made.count, 3);
    EXPECT_NE(made.sequence, nullptr);
    ASSERT_EQ(made.tasks.size(), 2u);
    EXPECT_EQ(made.tasks[0]->id(), "blue");
    EXPECT_EQ(made.tasks[1]->id(), "red");
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "specialgen");
    EXPECT_EQ(warnings[0].text, "No such counter task 'moss'");

    const size_t before = board.states().size();
    // Without a comma '12' is read as one tag, not as 1 and 2. The generator has joined the list
    // by the time the sequence fails to parse, so it remains there, disabled and without tasks,
    // even though 'blue' is a known name.
    const std::string failure = board.failure("SpecialGen.newCustom('blue', '12', 'spawn', 2, 50)");
    EXPECT_EQ(failure, "parse failed at 2: invalid tag '12'");
    ASSERT_EQ(board.states().size(), before + 1) << "the generator stays in the list";
    EXPECT_EQ(board.states().back()->sequence, nullptr);
    EXPECT_TRUE(board.states().back()->tasks.empty());
    EXPECT_FALSE(board.states().back()->enabled);
}

TEST(ScriptSpecialGenTest, WrongArgumentsRaiseTheirMessages) {
    GenBoard board;
    board.run("g = SpecialGen.new('fish', 'spawn', 1, 1)");
    const size_t made = board.states().size();
    // Where type and mode are both wrong, the type is the one reported. Passing Zone, a class of
    // another kind, shows that enableOnly and the methods check what they are given, and a call
    // with '.' fails because no generator arrives as self.
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"SpecialGen.new('gems', 'spawn', 1, 1)", "invalid special generator type"},
        {"SpecialGen.new('gems', 'sprinkle', 1, 1)", "invalid special generator type"},
        {"SpecialGen.new('fish', 'sprinkle', 1, 1)", "invalid special generator mode"},
        {"SpecialGen.newCustom('', '1', 'sprinkle', 1, 1)", "invalid special generator mode"},
        {"SpecialGen.enableOnly(Zone)", "expected generator to enable"},
        {"g:count(1, 2)", "expected 1 or 2 arguments"},
        {"g:max(1, 2)", "expected 0, 1 or 2 arguments"},
        {"g:tag('a', 'b')", "expected 0, 1 or 2 arguments"},
        {"g:percent(1, 2, 3)", "expected 0 or 1 arguments"},
        {"g:enabled(true, false)", "expected 0 or 1 arguments"},
        {"g:type('fish')", "a special generator's type can't be changed"},
        {"g:mode('spawn')", "a special generator's mode can't be changed"},
        {"g.max()", "expected self to be SpecialGen (method call with '.' instead of ':'?)"},
        {"g.enabled(Zone, true)",
         "expected self to be SpecialGen (method call with '.' instead of ':'?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(board.failure(c.statement), c.message);
    }
    // The count was taken after g was made, so this covers the refused calls alone. Type and mode
    // are checked before anything joins the list, unlike the sequence of newCustom.
    EXPECT_EQ(board.states().size(), made) << "a refused generator is never made";
    // The constants are plain strings, so they can be joined directly and are interchangeable with
    // the literal names used elsewhere.
    EXPECT_EQ(board.eval("SpecialGen.Food .. SpecialGen.Diamond .. SpecialGen.Tile .. "
                         "SpecialGen.Generate .. class(g)"),
              "food_1diamondstilegenerateSpecialGen");
}

TEST(ScriptSpecialGenTest, ValuesOfOneGeneratorAreEqualAndOneWhoseGeneratorIsGoneActsOnNothing) {
    GenBoard board;
    kestrel::LuaState& lua = board.engine.script().getMainLua();
    for (const char* name : {"a", "b"}) {
        // Each push makes a new Lua value for the same generator. That is why a == b holds while
        // rawequal does not: equality goes by the generator behind the value.
        PushSpecialGen(lua, board.states()[0]);
        lua.setGlobal(name);
    }
    PushSpecialGen(lua, board.states()[1]);
    lua.setGlobal("other");
    EXPECT_EQ(board.eval("a == b and not rawequal(a, b) and a ~= other"), "true");

    // The Lua globals outlive the generators they stand for. From here on a method call raises an
    // error, enableOnly sees no generator, and the C++ lookup returns null instead of a stale
    // pointer.
    board.generation().reset();
    EXPECT_EQ(board.failure("a:max()"),
              "special generator is gone: the field was reset after the value was made");
    EXPECT_EQ(board.failure("SpecialGen.enableOnly(a)"), "expected generator to enable");
    EXPECT_EQ(board.eval("a == b"), "false") << "no generator equals nothing";
    lua.getGlobal("a");
    EXPECT_EQ(SpecialGenOfValue(lua, -1), nullptr);
    lua.pop(1);
}
