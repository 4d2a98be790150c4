/*
 * Checks what Lua scripts can read and change on a level through the bindings in LuaLevelModule.
 * The fixture builds one level in C++, pushes it as the global "level", and the tests run Lua
 * snippets against it and compare the results or the error messages. Several tests then remove or
 * free the C++ objects while Lua still holds userdata for them, and expect an error about self
 * instead of a read of a dead object.
 */
#include "match3/lua/LuaLevelModule.h"

#include <gtest/gtest.h>

#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTag.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/padlock/Padlock.h"

namespace kestrel {
namespace {

using luatest::Eval;

class LuaLevelModuleTest : public ::testing::Test {
protected:
    // The module has to be registered and its provider added before the require, which leaves its
    // table in the global "levels" for the snippets.
    void SetUp() override {
        lua.openLibs();
        auto preload = std::make_shared<LuaPreload>();
        preload->registerModule("core.game.level", std::make_shared<LuaLevelModule>());
        lua.addProvider(preload);
        Eval(lua, "levels = require('core.game.level')");

        // The values set from here on are the ones ReadsTheDocument expects, so a change here
        // needs the same change in its table.
        level->info.limit = 20;
        level->info.prelevelDelay = 3;
        level->info.mode = &match3::LevelMode::Tiles;
        level->info.excludedSeeds = "1-5";
        level->info.tasks().push_back(match3::LevelTask::Make(*match3::LevelTaskType::All()[0], 5));
        level->info.restrictedBoosters().push_back("hammer");
        // Cleared first, so that Purple is the one colour present whatever a new level starts
        // with; has(1) is then true and has(2) false.
        level->info.colors().clear();
        level->info.colors().add(match3::Color::Purple);
        level->appendWave(match3::Wave::Create("first"));
        level->appendWave(match3::Wave::Create("second"));
        level->appendZone(match3::Zone::Make("zone", 0, 0, 1, 1));
        level->tags.add(match3::CellTag::Make("tag"));
        level->getSpecialGenerator(match3::SpecialGeneratorType::Fish).max = 4;
        level->script.main = "main.lua";
        match3::Padlock* padlock = match3::Padlock::Make();
        padlock->addTask(match3::LevelTask::Make(*match3::LevelTaskType::All()[0], 2));
        level->field.padlocks.add(padlock);
        // The padlock on the field has a task and the one on the second wave has none, so the
        // tests can tell which list a script was given.
        level->getWaves()[1]->padlocks.add(match3::Padlock::Make());
        // Leaves the userdata on top of the Lua stack, from where setGlobal takes it.
        LuaLevelModule::PushLevel(lua, level);
        lua.setGlobal("level");
    }
    // Runs the source under pcall and returns its second result, the error message. The source has
    // to raise: when it succeeds, pcall gives nothing after true and there is no message to
    // return.
    std::string error(const std::string& source) {
        return Eval(lua, "return select(2, pcall(function() " + source + " end))").asString();
    }

    LuaContext lua{"application"};
    // The fixture's pointer is the level's owning one; the userdata in Lua does not keep the level
    // alive, which the second test relies on when it resets this pointer.
    std::shared_ptr<match3::Level> level = std::make_shared<match3::Level>();
};

// Indexes on the Lua side start at 1, so getTask(1) is the task pushed first, and both 0 and 2
// give nil instead of an error. Padlocks are listed for the field without an argument and for a
// wave when one is passed, which gives "1:0" for the second and first waves.
TEST_F(LuaLevelModuleTest, ReadsTheDocument) {
    struct Case {
        const char* expr;
        Value expected;
    };
    const Case cases[] = {
        {"level:getInfo():getLimit()", 20},
        {"level:getInfo():getPrelevelDelay()", 3},
        {"level:getInfo():getMode():getID()", "tiles"},
        {"level:getInfo():getExcludedSeeds()", "1-5"},
        {"level:getInfo():getTask(1):getCount()", 5},
        {"level:getInfo():getTask(1):getType()", std::string(match3::LevelTaskType::All()[0]->id)},
        {"level:getInfo():getTask(2) == nil and level:getInfo():getTask(0) == nil", true},
        {"level:getInfo():isBoosterAllowed('hammer')", false},
        {"level:getInfo():isBoosterAllowed('wand')", true},
        {"level:getInfo():getHintGravity()", "auto"},
        {"level:getInfo():getColors():has(1)", true},
        {"level:getInfo():getColors():has(2)", false},
        {"#level:getWaves() .. level:getWaves()[2]:getName()", "2second"},
        {"level:getWaves()[1]:getRepeat()", true},
        {"level:getZones()[1]:getName()", "zone"},
        {"level:getTags()[1]:getName()", "tag"},
        {"level:getScript():getMain()", "main.lua"},
        {"level:getSpecialGenerator(levels.GetSpecialGenerator('fish')):getMax()", 4},
        {"level:getSpecialGenerator(levels.GetSpecialGenerator('stone')) == nil", true},
        {"level:getSpecialGenerators()[1]:getType():getID()", "fish"},
        {"levels.GetLevelMode('jam'):getID()", "jam"},
        {"levels.GetLevelMode('nothing') == nil", true},
        {"class(level)", "match3::Level"},
        {"#level:getPadlocks() .. ':' .. level:getPadlocks()[1]:getTask(1):getCount()", "1:2"},
        {"level:getPadlocks()[1]:getTask(2) == nil", true},
        {"#level:getPadlocks(level:getWaves()[2]) .. ':' .. "
         "#level:getPadlocks(level:getWaves()[1])",
         "1:0"},
    };
    // In Lua # binds tighter than .., so "#level:getWaves() .. name" is the count 2 joined to
    // "second", a string and not a number.
    for (const Case& c : cases)
        EXPECT_EQ(Eval(lua, std::string("return ") + c.expr), c.expected) << c.expr;
    // Called with a dot, the method gets no self at all; in the next check it gets a self of the
    // wrong type. Both end in the same kind of message, naming the type expected.
    EXPECT_EQ(error("level.getInfo()"),
              "expected self to be Level (method call with '.' instead of ':'?)");
    EXPECT_EQ(error("level:getInfo().getLimit(level)"),
              "expected self to be LevelInfo (method call with '.' instead of ':'?)");
    EXPECT_EQ(error("level:getField()"), "Level:getField is not available to scripts yet");
    // An argument that is a live object of another bound type is reported by that type's name.
    EXPECT_EQ(error("level:getPadlocks(level:getInfo())"),
              "expected value of type match3::Wave but got match3::LevelInfo");
}

// Lua keeps its userdata in globals while the C++ side takes the level apart step by step. A part
// must stop being usable as soon as it leaves the level, not just when its memory is freed.
TEST_F(LuaLevelModuleTest, PartsReadAsNilOnceGoneFromTheLevel) {
    Eval(lua,
         "info = level:getInfo() wave = level:getWaves()[1] zone = level:getZones()[1] "
         "padlock = level:getPadlocks(level:getWaves()[2])[1]");
    match3::Wave* first = level->getWaves()[0];
    level->removeWave(first);
    first->dispose();
    EXPECT_EQ(error("wave:getName()"),
              "expected self to be Wave (method call with '.' instead of ':'?)");
    // The dead wave no longer has a type name to report, so as an argument it is described as
    // plain userdata.
    EXPECT_EQ(error("level:getPadlocks(wave)"),
              "expected value of type match3::Wave but got userdata");
    // The first wave is gone, so index 0 is now the wave named "second", the owner of the padlock
    // held in Lua.
    match3::Wave* second = level->getWaves()[0];
    level->removeWave(second);
    // The wave is out of the level but not yet disposed, so its padlock still exists in memory.
    // The script is refused all the same, because the padlock can no longer be reached from the
    // level.
    EXPECT_EQ(error("padlock:getTask(1)"),
              "expected self to be Padlock (method call with '.' instead of ':'?)");
    second->dispose();
    // The info belongs to the level itself and outlasts the waves that were removed.
    EXPECT_EQ(Eval(lua, "return info:getLimit()"), Value(20));
    level.reset();  // the last owner lets the level go
    EXPECT_EQ(error("info:getLimit()"),
              "expected self to be LevelInfo (method call with '.' instead of ':'?)");
    EXPECT_EQ(error("zone:getName()"),
              "expected self to be Zone (method call with '.' instead of ':'?)");
    EXPECT_EQ(error("level:getWaves()"),
              "expected self to be Level (method call with '.' instead of ':'?)");
}

// An instance owns its level through a unique_ptr, so userdata for a part of that level has to
// notice when the instance gets another one.
TEST_F(LuaLevelModuleTest, InstanceSeedAndItsLevel) {
    auto instance = std::make_shared<match3::LevelInstance>();
    instance->level = std::make_unique<match3::Level>();
    instance->level->info.limit = 9;
    LuaLevelModule::PushInstance(lua, instance);
    lua.setGlobal("instance");
    // The seed is cut to 32 bits: 2^32 + 7 leaves 7.
    EXPECT_EQ(
        Eval(lua, "instance:setSeed(2^32 + 7) return instance:getLevel():getInfo():getLimit()"),
        Value(9));
    EXPECT_EQ(instance->seed, 7);
    Eval(lua, "kept = instance:getLevel():getInfo()");
    // The new level also has an info, yet the userdata kept from the old level must not start
    // reading it.
    instance->level = std::make_unique<match3::Level>();  // the instance's level is replaced
    EXPECT_EQ(error("kept:getLimit()"),
              "expected self to be LevelInfo (method call with '.' instead of ':'?)");
    Eval(lua, "instance:randomizeSeed()");
    EXPECT_GE(instance->seed, 0);
}

// Covers the objects pushed one at a time, which differ in how their lifetime is tracked: a
// generator by its place in the level, a colour weight by its reference count, and chip data by a
// callback.
TEST_F(LuaLevelModuleTest, GeneratorsAndColourWeights) {
    match3::Generator* generator = match3::Generator::Make(0, 0, match3::Side::Top);
    generator->sequence = "abc";
    level->field.generators.add(generator);
    LuaLevelModule::PushGenerator(lua, level, generator);
    lua.setGlobal("generator");
    EXPECT_EQ(Eval(lua, "return generator:getSequence()"), Value("abc"));
    // The setter tells whether the weight changed: the first call stores 7 and gives true, the
    // second finds 7 already there and gives false.
    EXPECT_EQ(Eval(lua,
                   "return tostring(generator:setColorWeight(1, 7)) .. "
                   "tostring(generator:setColorWeight(1, 7))"),
              Value("truefalse"));
    // Colour 0 was not given a weight and reads as 0, so the sum is 7 + 0.
    EXPECT_EQ(Eval(lua, "return generator:getColorWeight(1) + generator:getColorWeight(0)"),
              Value(7));
    EXPECT_EQ(Eval(lua, "return select(2, pcall(generator.setColorWeight, generator, 1, -1))"),
              Value("weight -1 is outside 0 to 1000000"));
    EXPECT_EQ(Eval(lua, "return select(2, pcall(generator.getColorWeight, generator, 9))"),
              Value("invalid colour id 9"));
    // Passing nil removes the sequence "abc" instead of storing an empty text, and the generator
    // then reports itself as having a new sequence.
    EXPECT_EQ(Eval(lua,
                   "generator:setSequence(nil) return generator:getSequence() == nil and "
                   "generator:isNewSequence()"),
              Value(true));
    // Taken out of the field before it is disposed, so the level does not keep a pointer to a
    // freed generator.
    level->field.generators.remove(generator);
    generator->dispose();
    EXPECT_EQ(error("generator:isEdgeOnly()"),
              "expected self to be Generator (method call with '.' instead of ':'?)");
    EXPECT_EQ(error("generator:getColorWeight(1)"),
              "expected self to be Generator (method call with '.' instead of ':'?)");

    match3::CellColorWeight* weight = match3::CellColorWeight::Make();
    // The test takes its own reference, so that collecting the userdata later cannot free the
    // object while it is still being checked.
    weight->addRef();
    LuaLevelModule::PushCellColorWeight(lua, weight);
    lua.setGlobal("weight");
    EXPECT_EQ(weight->refs(), 2);  // ours and the userdata's
    // Here select('#', ...) counts what the setter returns: nothing, unlike the generator's
    // setter, which returns a boolean.
    EXPECT_EQ(
        Eval(lua,
             "return select('#', weight:setColorWeight(2, 30)) .. ':' .. weight:getColorWeight(2)"),
        Value("0:30"));
    // Dropping the global makes the userdata garbage, and the forced collection runs its
    // finalizer, which gives back the reference: 2 becomes 1.
    Eval(lua, "weight = nil collectgarbage()");
    EXPECT_EQ(weight->refs(), 1);
    weight->removeRef();

    auto holder = std::make_shared<int>(0);
    bool present = true;
    match3::ChipDataContainer* data =
        match3::ChipDataContainer::Make(match3::ChipDataContainer::TYPE_LUT, "egg");
    // The callback answers whether the data still exists. It captures present by reference, so the
    // test can make the data vanish for Lua without freeing it.
    LuaLevelModule::PushChipData(
        lua, holder, [&present] { return present; }, data);
    lua.setGlobal("data");
    EXPECT_EQ(
        Eval(lua, "data:setTag('snail') data:setType(1) return data:getTag() .. data:getType()"),
        Value("snail1"));
    EXPECT_EQ(data->type, 1);
    // A self of another bound type is named in the message, while a missing self gets the hint
    // about the dot.
    EXPECT_EQ(error("data.getTag(level)"),
              "expected value of type match3::ChipDataContainer but got match3::Level");
    EXPECT_EQ(error("data.getTag()"),
              "expected self to be ChipDataSnail (method call with '.' instead of ':'?)");
    // The object is still allocated here; the callback's answer alone makes the call fail.
    present = false;
    EXPECT_EQ(error("data:getTag()"),
              "expected self to be ChipDataSnail (method call with '.' instead of ':'?)");
    holder.reset();
    data->dispose();
}

}  // namespace
}  // namespace kestrel
