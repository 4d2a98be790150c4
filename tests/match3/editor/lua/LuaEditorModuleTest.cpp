/*
 * Runs Lua snippets against the editor module and checks both what the scripts get back and what
 * the C++ level holds afterwards. The fixture puts in-memory records and files in place, registers
 * the Lua modules and leaves two globals, editor and ctx, with an empty level loaded. Tests then
 * act through Eval() or straight on context(), and Lua globals carry values from one Eval() to the
 * next.
 */
#include "match3/editor/lua/LuaEditorModule.h"

#include <gtest/gtest.h>

#include "adaptive/ui/Widget.h"
#include "config/DeveloperData.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/lua/EditorModule.h"
#include "match3/editor/lua/TextInteger.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Wave.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/lua/LuaLevelValues.h"
#include "platform/LocalFiles.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/MemoryRecords.h"

namespace {

using kestrel::Value;
using kestrel::luatest::Eval;

// Members are built in the order of their declaration, before the constructor body installs the
// records and files. Destruction runs the other way: the Lua state goes first, then the editor,
// then the files and records.
class LuaEditorModuleTest : public promise_testing::PromiseTest {
protected:
    LuaEditorModuleTest() {
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        previousFiles_ = kestrel::platform::LocalFiles::install(&files);
        lua.openLibs();
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule("core.game.level", std::make_shared<kestrel::LuaLevelModule>());
        preload->registerModule("core.game.editor", editor->get_lua_module());
        lua.addProvider(preload);
        // The canvas's base type as "core.adaptive.ui" lists it; these tests need no widget
        // method.
        kestrel::LuaDisplayTypes::RegisterClass<kestrel::Widget>(
            kestrel::luaui::WidgetType, kestrel::luadisplay::DisplayObjectType);
        lua.registerTypeMetatable(kestrel::luaui::WidgetType, kestrel::Record{});
        Eval(lua,
             "editor = require('core.game.editor') ctx = editor.GetContext() "
             "ctx:loadEmpty(true)");
    }
    ~LuaEditorModuleTest() override {
        // The reset comes while the in-memory files and records are still installed, so nothing it
        // does reaches the previous ones.
        editor->reset();
        kestrel::platform::LocalFiles::install(previousFiles_);
        kestrel::platform::LocalRecords::install(previousRecords_);
    }
    // pcall returns a status and then the error value; select(2, ...) drops the status and leaves
    // the message. A source that doesn't fail gives its own first return value instead.
    std::string error(const std::string& source) {
        return Eval(lua, "return select(2, pcall(function() " + source + " end))").asString();
    }
    // The pointer is not checked, so the module must hold a context, as it does after the
    // constructor's GetContext().
    match3::Context& context() { return *editor->luaModule().context(); }
    // The seed of the level instance a play test hands over.
    int32_t playedSeed() {
        // The global is read on the next line, which works because playTest calls the function
        // before it returns.
        Eval(lua, "ctx:playTest(function(instance) handed = instance end)");
        lua.getGlobal("handed");
        auto instance = lua.toUserdataObjectAs<kestrel::LevelPart<match3::LevelInstance>>(
            -1, kestrel::lualevel::LevelInstanceType);
        lua.pop();
        // -1 stands for a value that is no LevelInstance and lies outside the seeds 1 to 100 that
        // the tests expect.
        return instance ? instance->get()->seed : -1;
    }
    match3::Level& level() { return *context().currentLevel(); }

    kestrel::testsupport::MemoryRecords records;
    kestrel::platform::MemoryLocalFiles files;
    std::shared_ptr<match3::EditorModule> editor =
        std::static_pointer_cast<match3::EditorModule>(match3::CreateEditor({}));
    kestrel::LuaContext lua{"application"};

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
    kestrel::platform::ILocalFiles* previousFiles_ = nullptr;
};

TEST_F(LuaEditorModuleTest, WrongArgumentsRaiseTheirTexts) {
    // other2 is compiled after the wave was made, so it has a wave of its own. That wave has the
    // right type but belongs to a copy, which the removeWave case needs.
    Eval(lua, "other = ctx:compileLevel() ctx:createWave() other2 = ctx:compileLevel()");
    struct Case {
        const char* call;
        const char* text;
    };
    const Case cases[] = {
        {"ctx:observe('dirty', 5)", "argument 2 error: function expected"},
        {"ctx.getName()", "expected self to be Context (method call with '.' instead of ':'?)"},
        {"ctx.isDirty(5)", "expected self to be Context (method call with '.' instead of ':'?)"},
        {"ctx:loadLevel(true)", "expected Level argument"},
        {"ctx:loadLevel(ctx)", "expected Level argument"},
        {"ctx:editScriptFile(nil)", "expected script file"},
        {"ctx:editScriptFile(ctx)", "expected script file"},
        {"ctx:editHintGravity('sideways')", "unknown gravity hint mode 'sideways'"},
        {"ctx:editLevelColorEnabled(9, true)", "unknown colour id 9"},
        {"ctx:editGeneratorColorWeight(ctx:getDefaultGenerator(), 0, 5)",
         "Can't set weight for colorless color in generator"},
        {"ctx:removeWave(other2:getWaves()[1])", "expected a wave of the edited level"},
        {"ctx:editGeneratorDefault(other:getInfo(), true)",
         "expected value of type match3::GeneratorWeights but got match3::LevelInfo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error(c.call), c.text) << c.call;
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(
        error("ctx:changeLevelMode(ctx)").rfind("expected value of type match3::LevelMode", 0), 0u);
}

TEST_F(LuaEditorModuleTest, LimitsAreReadAsLeadingIntegers) {
    // Reading stops at the first character that doesn't belong to the number, so "0x1f" gives 1 *
    // 16 + 15 = 31 and a leading letter gives 0. A limit of -4 ends as 0, and too large a number
    // stops at the int32 maximum.
    const std::pair<const char*, int32_t> cases[] = {
        {"25 moves", 25},           {"-4", 0}, {"0x1f", 31}, {"moves 25", 0}, {"  +7", 7}, {"", 0},
        {"99999999999", 2147483647}};
    for (const auto& [text, limit] : cases) {
        Eval(lua, std::string("ctx:changeLevelLimit('") + text + "')");
        EXPECT_EQ(level().info.limit, limit) << text;
    }
    // LeadingInteger itself keeps the sign. It stops at -2147483647, the mirror of the maximum and
    // one above the int32 minimum.
    EXPECT_EQ(match3::LeadingInteger("-99999999999"), -2147483647);
    EXPECT_EQ(match3::LeadingInteger("0xZ"), 0);
}

TEST_F(LuaEditorModuleTest, ObserversHearEventsInOrderAndAFailingOneIsLogged) {
    // The first observer fails for each wave, to show that the second is called all the same. The
    // second adds an observer in the middle of the event.
    Eval(lua, R"(
        heard = {}
        ctx:observe('wave.add', function() error('first fails') end)
        ctx:observe('wave.add', function(w, i)
            heard[#heard + 1] = w:getName() .. '@' .. i
            ctx:observe('wave.add', function(w2) heard[#heard + 1] = 'late ' .. w2:getName() end)
        end)
        ctx:observe('wave.remove', function(w, i) heard[#heard + 1] = 'gone ' .. w:getName() end)
        ctx:createWave()
        ctx:createWave()
        removed = ctx:getLevel():getWaves()[1]
        ctx:removeWave(removed)
    )");
    // The late observer added during the first event stays silent until the second, and the one
    // added during the second hears nothing, as no third wave is made. The index given to
    // observers counts from 0, while getWaves()[1] is Wave 1 because Lua tables count from 1.
    EXPECT_EQ(Eval(lua, "return table.concat(heard, ', ')").asString(),
              "Wave 1@0, Wave 2@1, late Wave 2, gone Wave 1");
    // The removed wave reads as nil after its event.
    EXPECT_EQ(error("return removed:getName()"),
              "expected self to be Wave (method call with '.' instead of ':'?)");
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].sender, "editor");
    EXPECT_EQ(errors[0].text.rfind("Error while invoking observer ", 0), 0u);
    EXPECT_NE(errors[0].text.find(": lua_run\n"), std::string::npos);
    EXPECT_NE(errors[0].text.find("first fails"), std::string::npos);
}

TEST_F(LuaEditorModuleTest, TheContextIsOneUntilAResetAndAResetSilencesObservers) {
    EXPECT_TRUE(Eval(lua, "return editor.GetContext() ~= nil").asBool());
    Eval(lua, "count = 0 ctx:observe('dirty', function() count = count + 1 end)");
    Eval(lua, "ctx:toggleBooster('line')");
    EXPECT_EQ(Eval(lua, "return count").asNumber(), 1);
    editor->reset();
    EXPECT_EQ(error("ctx:toggleBooster('line')"),
              "expected self to be Context (method call with '.' instead of ':'?)");
    // The new context is edited the same way, yet count stays at 1: the observer went with the
    // reset.
    Eval(lua, "ctx = editor.GetContext() ctx:loadEmpty(true) ctx:toggleBooster('line')");
    EXPECT_EQ(Eval(lua, "return count").asNumber(), 1);
}

TEST_F(LuaEditorModuleTest, TasksArePositionedFromOneAndWavesFromZero) {
    // Position 1 is the first task and position 0 is none, so the blue call adds nothing and one
    // task remains.
    Eval(lua, "ctx:setTaskType(1, 'red') ctx:setTaskType(0, 'blue') ctx:setTaskCount(1, 4)");
    ASSERT_EQ(level().info.tasks().size(), 1u);
    EXPECT_EQ(level().info.tasks()[0].count, 4);
    // getWaves()[2] counts from 1 and picks Wave 2; the 0 given to moveWave counts from 0 and
    // means the front.
    Eval(lua,
         "ctx:createWave() ctx:createWave() w = ctx:getLevel():getWaves()[2] "
         "ctx:moveWave(w, 0)");
    EXPECT_EQ(level().getWaves()[0]->name, "Wave 2");
    EXPECT_EQ(Eval(lua, "return ctx:getName()").asString(), "<unnamed level>");
    EXPECT_EQ(Eval(lua, "return ctx:preprocessScript()").isNull(), true);
}

TEST_F(LuaEditorModuleTest, ColourWeightsAreAppliedToTheCellFoundWhenTheApplyRuns) {
    Eval(lua, R"(
        ctx:observe('startEditColorWeight', function(w, apply)
            weights, applyWeights = w, apply
        end)
    )");
    match3::Cell& cell = level().field.cells.getCell(20, 3);
    // Gives the history a state that holds the cell, so the undo below has somewhere to go back
    // from and the redo brings the cell back. The cell reference must not be used after that undo.
    context().markDirty();
    context().startColorWeightEditing(nullptr, 20, 3, cell, nullptr);
    Eval(lua, "weights:setColorWeight(5, 70)");
    EXPECT_EQ(cell.colorWeight(), nullptr);
    // An undo replaces every cell: the apply looks the cell up again.
    context().undo();
    context().redo();
    Eval(lua, "applyWeights()");
    match3::Cell* now = level().field.cells.findCell(20, 3);
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now->colorWeight(), nullptr);
    EXPECT_EQ(now->colorWeight()->weights[static_cast<size_t>(match3::Color::Red.get_index())], 70);
    EXPECT_TRUE(context().dirty());
    // Goes back past the state that brought the cell in, so the lookup inside the apply finds
    // nothing and raises an error.
    context().undo();
    context().undo();
    context().undo();
    EXPECT_EQ(error("applyWeights()"), "the cell at (20, 3) is gone");
}

TEST_F(LuaEditorModuleTest, PromptsReachTheScriptsWithAnAnswerFunction) {
    Eval(lua, R"(
        ctx:observe('prompt.ok', function(t, m) ok = t .. '|' .. m end)
        ctx:observe('prompt.yesno', function(t, m, y, n, answer) asked = y .. '|' .. n answerIt = answer end)
        ctx:loadLevel('/nowhere/x.match3')
    )");
    EXPECT_EQ(Eval(lua, "return ok").asString(),
              "Can't open file|Can't open file '/nowhere/x.match3'");
    context().notifyWorkingPathChanged("/w/x.match3", true);
    EXPECT_EQ(Eval(lua, "return asked").asString(), "Reload (discard changes)|Keep");
    Eval(lua, "answerIt(nil)");
    // After a reset the answer reaches nothing.
    editor->reset();
    Eval(lua, "answerIt('yes')");
}

TEST_F(LuaEditorModuleTest, ALevelObjectIsLoadedAsALevelWithoutAFile) {
    // The limit is 23 when the copy is made and 5 when it is loaded. Getting 23 back shows that
    // the later edit did not reach the copy.
    Eval(lua,
         "ctx:changeLevelLimit('23') copy = ctx:compileLevel() ctx:changeLevelLimit('5') "
         "ctx:loadLevel(copy)");
    EXPECT_EQ(level().info.limit, 23);
    EXPECT_EQ(Eval(lua, "return ctx:getName()").asString(), "<unnamed level>");
}

TEST_F(LuaEditorModuleTest, APlayTestGetsACopyOfTheEditedLevel) {
    Eval(lua,
         "ctx:changeLevelLimit('17') "
         "ctx:playTest(function(instance) played = instance:getLevel():getInfo():getLimit() "
         "end) "
         "ctx:playTest(function() error('boom') end)");
    EXPECT_EQ(Eval(lua, "return played").asNumber(), 17);
    EXPECT_GE(playedSeed(), 1);
    EXPECT_LE(playedSeed(), 100);
#if defined(GEMVALE_DEVELOPER)
    kestrel::DeveloperData::Instance().write("editor-fixed-seed", Value(true));
    // A single seed of 1 could be chance; five in a row point to a fixed one. The setting is
    // cleared afterwards so that it doesn't outlast the test.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(playedSeed(), 1);
    kestrel::DeveloperData::Instance().write("editor-fixed-seed", Value(nullptr));
#endif
    // The one error is the boom raised in the callback. It is logged under lua, whereas a failing
    // observer is logged under editor.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].sender, "lua");
}

}  // namespace
