/*
 * Runs Lua snippets against the core.game.match3 module in a Lua context and compares what the
 * scripts see with the C++ objects behind them. The fixture makes a LuaGameModule per test,
 * preloads it beside the level module, and keeps the constants source, clipboard and translator
 * the module asks for as members a test can change midway. Scripts leave their objects in Lua
 * globals, from which the fixture fetches them back as C++ pointers. A match test prepares the
 * match values, sets up the screen, calls playMatch, initialize and startPlay, then steps frames
 * until the field is ready. At the end the scripts' objects are collected before the module
 * disposes the shared screen.
 */
#include "match3/game/lua/LuaGameModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/NicknameTranslatorSource.h"
#include "match3/game/ScriptTableTest.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "match3/game/lua/LuaMatchObjects.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/game/opponent/Match3Controllers.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/game/undo/UndoProviders.h"
#include "match3/game/wheel/FortuneWheel.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/game/widget/TaskInfoWidget.h"
#include "match3/level/Level.h"
#include "match3/level/LevelTask.h"
#include "match3/level/Match3Level.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/lua/LuaLevelValues.h"
#include "match3/play/PlayFiles.h"
#include "platform/Desktop.h"
#include "platform/WallClock.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The macro must expand to a string literal, because the path is joined to it by the compiler and
// not at run time.
constexpr const char* DemoLevel = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";

// Tells how many screens were prepared: preparing one reads the constants once. The count is 1
// after the first controller, still 1 after three more fields, and 2 when a disposed module has to
// prepare a second screen.
class CountingConstants final : public IEngineConstantsSource {
public:
    std::shared_ptr<const EngineConstants> engine_constants() override {
        ++reads;
        return PlayFiles::ReadConstants(testsupport::FieldHarness::ConstantsFile);
    }
    int reads = 0;
};

// Holds the text in memory. Until something is set, getText answers an empty optional, which is a
// different case from having no clipboard at all (a null pointer in the fixture).
class FakeClipboard final : public kestrel::platform::IClipboard {
public:
    std::optional<std::string> getText() override { return text; }
    void setText(const std::string& value) override { text = value; }
    std::optional<std::string> text;
};

// Builds the complete message so that callers can compare for equality. The type is the bare name:
// SelfError("TaskIcon") starts with "expected self to be TaskIcon", without the match3:: prefix
// that the wrong-type errors carry.
std::string SelfError(const std::string& type) {
    return "expected self to be " + type + " (method call with '.' instead of ':'?)";
}

// Shows what it was asked: the id and whose it is.
class EchoNicknames : public INicknameTranslator {
public:
    // The prefix makes the converted flag visible in the result: ('Ann', true) gives "me:Ann",
    // while (12) gives "other:12", because a missing second argument arrives as false and the
    // number arrives as text.
    std::string translateNickname(std::string_view nickname, bool isMe) const override {
        return std::string(isMe ? "me:" : "other:") + std::string(nickname);
    }
};

// The Lua context, the harness, the log and the run, eval and globalObject helpers come from the
// base fixture. This class adds the match module and the ways to move objects between Lua globals
// and C++.
class LuaGameModuleTest : public testsupport::ScriptTableTest {
protected:
    // The base goes first, since the harness and the Lua context it provides are used right below.
    void SetUp() override {
        ScriptTableTest::SetUp();
        // The callbacks capture the fixture and read its members when the module calls them, not
        // now. A test can therefore set the clipboard or the translator long after the module was
        // built, and set it back to null.
        module = std::make_shared<LuaGameModule>(
            harness.context(), [this] { return &constants; },
            LuaGameModule::Desktop{[this] { return clipboard; }, {}},
            [this]() -> const INicknameTranslator* { return nicknames; });
        loadModules();
    }
    // The match module and the level module in the fixture's Lua context, with the bases the
    // match module needs and the names of the model's types.
    void loadModules() {
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(LuaGameModule::Name, module);
        preload->registerModule(kestrel::LuaLevelModule::Name,
                                std::make_shared<kestrel::LuaLevelModule>());
        // The provider has to be in place before the require calls below, which find both modules
        // through it.
        lua->addProvider(preload);
        // "core.game.model" registers these; the tests need only their names.
        for (const char* type :
             {Match3LevelTypeName, Match3EnginePresetTypeName, Match3ControllerTypeName,
              Match3EnvironmentTypeName, Match3PlayConfigTypeName})
            lua->registerTypeMetatable(type, kestrel::Record{});
        // The display and widget modules are required before the match module because its types
        // are bound onto theirs; without kestrel::Widget registered the load fails. The result is
        // kept in the global m3, which the test scripts use.
        run("require 'core.display' require 'core.adaptive.ui' require 'core.game.level' "
            "m3 = require 'core.game.match3'");
        // Every global the test makes is dropped at its end.
        run("keep = {} for k in pairs(_G) do keep[k] = true end keep.keep = true");
    }
    void TearDown() override {
        // The scripts' objects go before the screen they were made on.
        run("for k in pairs(_G) do if k ~= '_G' and not keep[k] then _G[k] = nil end end");
        // Lua finalizes a userdata in one full collection and frees it in the next, so one call is
        // not enough to be rid of the objects and of what they held. Both must run before dispose
        // takes the screen away.
        lua->gc();
        lua->gc();
        module->dispose();
    }
    // The log lines whose text is the text.
    int logged(const std::string& text) const {
        // Compares the whole text, and the log grows over a test. A count that stays the same
        // between two checks therefore means that no such line was added in between.
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                              [&text](const auto& l) { return l.text == text; }));
    }

    // The error the body raises, "ok" when it raises none.
    std::string errorOf(const std::string& body) {
        // The body is spliced into a function under pcall, so it may hold several statements and
        // may end with a return, whose values are dropped. Since tostring is applied to the error,
        // an error value that is not a string also comes back as text.
        return eval("local ok, e = pcall(function() " + body +
                    " end) if ok then return 'ok' end return tostring(e)");
    }
    // Fetches a display node out of a Lua global, leaving the Lua stack as it was. The result is
    // null when the global holds no node or one of another class. The pointer owns nothing: the
    // caller must make sure that the global, or a DisplayRef, keeps the node alive.
    template <class T>
    T* node(const char* global) {
        lua->getGlobal(global);
        kestrel::DisplayObject* found = kestrel::LuaDisplayTypes::ToHandleNode(*lua, -1);
        lua->pop();
        return found ? dynamic_cast<T*>(found) : nullptr;
    }
    // The counterpart of node() for userdata that are plain objects, such as the controller or a
    // task icon. It shares ownership, so an object held this way survives the collection of its
    // Lua global; drop it first when a test is about that collection.
    template <class T>
    std::shared_ptr<T> object(const char* global) {
        lua->getGlobal(global);
        auto found = std::dynamic_pointer_cast<T>(lua->toUserdataObject(-1));
        lua->pop();
        return found;
    }
    // The push puts the value on the stack and setGlobal takes it off again, so the stack is
    // balanced.
    void setObject(const char* global, std::shared_ptr<kestrel::Object> value) {
        lua->pushObject(std::move(value));
        lua->setGlobal(global);
    }
    // The match values the model module would hand over: the demo level (seed 7), the default
    // preset, the person at the screen as driver.
    void matchValues() {
        auto level = std::make_shared<Match3Level>();
        level->level = std::shared_ptr<Level>(PlayFiles::ReadLevel(DemoLevel));
        level->seed = 7;
        // Shares the level that LEVEL is made from, so a test can change its goals through demo,
        // as long as it does so before playMatch.
        demo = level;
        setObject("LEVEL", std::make_shared<Match3LevelObject>(level));
        // The registry owns the default preset and hands out a reference. The deleter that does
        // nothing lets a shared pointer refer to it without destroying it when the last script
        // object goes.
        setObject("PRESET", std::make_shared<Match3EnginePresetObject>(
                                std::shared_ptr<const Match3EnginePreset>(
                                    &EnginePresetRegistry::Default(), [](const auto*) {})));
        setObject("DRIVER", std::make_shared<Match3ControllerObject>(
                                std::make_shared<InteractiveMatch3Controller>()));
        // The at(0) throws if the level has no goals, so the demo level must keep at least one.
        setObject("TASK", std::make_shared<kestrel::LevelValue<LevelTask>>(
                              level->level->info.tasks().at(0), kestrel::lualevel::LevelTaskType));
    }
    // A player's field, a controller with it attached, an empty info panel and a pickup layer.
    void screenSetUp() {
        // Leaves W, C and P as globals, the names that controller(), untilReady() and the tests
        // rely on. The info table may be empty but must be attached: playMatch refuses to start
        // without both the primary field and the info.
        run("W = m3.CreateGameFieldWidget('primary', {}) C = m3.CreateGameController() "
            "C:attach('primary', W) C:attachInfo({}) P = m3.CreateGameScreenPickupLayer() "
            "C:attachPickup(P)");
    }
    // The shared pointer made here is gone on return, so it is the global C that keeps the
    // controller alive. C must exist when this is called, and the reference must not be used after
    // C is cleared or replaced.
    GameScreenController& controller() { return object<LuaScreenController>("C")->controller; }
    // Frames until the player's field waits for a move.
    bool untilReady() {
        // Simulated time only: 20000 steps of 1/30 second are about 667 seconds of play, run
        // without waiting. The limit turns a field that never settles into a failed assertion
        // instead of an endless loop.
        GameField& field = node<GameFieldWidget>("W")->presenter();
        for (int i = 0; i < 20000; ++i) {
            // Asked before the step, so a field that is already waiting returns at once and no
            // frame is spent on it.
            if (field.state() == GameField::StateReadyForMove)
                return true;
            controller().updateGame(1.0 / 30);
        }
        return false;
    }

    CountingConstants constants;
    // Null stands for a game without a translator, which makes TranslateNickname raise an error.
    const INicknameTranslator* nicknames = nullptr;
    // Null stands for a host without a clipboard; the replay tools then log a line instead of
    // failing.
    kestrel::platform::IClipboard* clipboard = nullptr;
    std::shared_ptr<LuaGameModule> module;
    std::shared_ptr<Match3Level> demo;
};

TEST_F(LuaGameModuleTest, LoadPushesTheTwelveFunctionsAndRegistersTheTypesOnTheirBases) {
    // The order of pairs is not defined, so the names are sorted before they are joined. Comparing
    // the whole string catches a function too many as well as one missing.
    EXPECT_EQ(eval("local names = {} for k, v in pairs(m3) do "
                   "names[#names + 1] = k .. ':' .. type(v) end "
                   "table.sort(names) return table.concat(names, ' ')"),
              "CreateEngineTaskView:function CreateGameController:function "
              "CreateGameFieldWidget:function CreateGameScreenOverlay:function "
              "CreateGameScreenPickupLayer:function CreateTaskPreview:function "
              "CreateTaskWidget:function CreateWheel:function RunReplayFromClipboard:function "
              "RunReplayFromFile:function RunReplayFromString:function "
              "TranslateNickname:function");
    for (const char* type :
         {LuaGameModule::GoalTaskType, LuaGameModule::GameFieldWidgetType,
          LuaGameModule::GameScreenOverlayType, LuaGameModule::PickupControllerType,
          LuaGameModule::GameResultDataType, LuaGameModule::GameResultPVPDataType,
          LuaGameModule::GameResultPVEDataType, "match3::PropTransform2DObject",
          "match3::PickupTransform2D", LuaGameModule::GameScreenControllerType,
          LuaGameModule::TaskInfoWidgetType, LuaGameModule::FortuneWheelType,
          LuaGameModule::TaskIconType})
        EXPECT_NE(lua->findTypeRecordByName(type), nullptr) << type;
    // Each object answers its base type's methods beside its own.
    LuaGameModule::PushResult(*lua, GameResultPVEData{});
    lua->setGlobal("PVE");
    // The methods come in pairs, one of the type itself followed by one of its base: getTurn
    // belongs to the single-player result, getTimePlayed to the common result type. They are read
    // with a dot and not called, since only their presence is checked.
    EXPECT_EQ(eval("W = m3.CreateGameFieldWidget('primary', {}) "
                   "T = m3.CreateTaskWidget(function() end) "
                   "return table.concat({type(W.getProgress), type(W.assignBlock), "
                   "type(T.update), type(T.setName), type(PVE.getTurn), "
                   "type(PVE.getTimePlayed)}, ' ')"),
              "function function function function function function");
}

// Loaded before the widget types exist, the module fails with the binding's error and leaves
// nothing registered, so that once they exist a later require loads it in full; a new Lua
// context gets types of its own.
TEST_F(LuaGameModuleTest, WithoutTheWidgetTypesTheLoadFailsAndRegistersNothing) {
    // The fixture's context already has all types loaded, so the failing load needs a context
    // where nothing has been required yet.
    auto fresh = std::make_shared<kestrel::LuaContext>("fresh");
    fresh->openLibs();
    auto bases = std::make_shared<kestrel::LuaPreload>();
    // The same module objects the harness uses are offered here, except core.adaptive.ui, which is
    // held back to make the load fail.
    for (const char* name : {"core.display", "core.fx", "core.adaptive.rx", "core.adaptive.layout"})
        bases->registerModule(name, harness.context().module(name));
    bases->registerModule(LuaGameModule::Name, module);
    fresh->addProvider(bases);
    // Hides the fixture's eval, which would run in the other Lua context. A result that cannot be
    // read as text becomes an empty string.
    auto eval = [&fresh](const std::string& source) {
        fresh->loadString(source);
        fresh->call(0, 1);
        std::string out = fresh->toString(-1).value_or("");
        fresh->pop();
        return out;
    };
    // With pcall around require the binding's error comes back as a value. Lua records a module as
    // loaded only when its loader succeeds, which is why the later require runs the loader again.
    EXPECT_THAT(eval("require 'core.display' "
                     "local ok, e = pcall(require, 'core.game.match3') return tostring(e)"),
                HasSubstr("invalid type 'kestrel::Widget'"));
    EXPECT_EQ(fresh->findTypeRecordByName(LuaGameModule::GoalTaskType), nullptr);
    EXPECT_EQ(fresh->findTypeRecordByName(LuaGameModule::GameFieldWidgetType), nullptr);

    // A second provider adds the missing module to the same context, so the failed attempt and the
    // successful one share their Lua state.
    auto ui = std::make_shared<kestrel::LuaPreload>();
    ui->registerModule("core.adaptive.ui", harness.context().module("core.adaptive.ui"));
    fresh->addProvider(ui);
    EXPECT_EQ(eval("require 'core.adaptive.ui' return type(require('core.game.match3')"
                   ".CreateGameController)"),
              "function");
    const kestrel::LuaType* own = fresh->findTypeRecordByName(LuaGameModule::GoalTaskType);
    // Has to stop the test on null, since a null pointer would also differ from the other
    // context's type and let the next check pass for nothing.
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, lua->findTypeRecordByName(LuaGameModule::GoalTaskType));
    // TearDown only looks after the fixture's context, so this one is closed here.
    fresh->disposeContext();
}

// Each function names the first argument that fails and its position. The wheel's cases also show
// the order inside the pin table: {N, N, 5} reports pin 3 and not the wrong number of pins, so the
// elements are checked before the count of 7.
TEST_F(LuaGameModuleTest, TheModuleFunctionsCheckTheirArguments) {
    matchValues();
    run("A = m3.CreateGameScreenOverlay() D = m3.CreateGameScreenOverlay()");
    globalObject("N");
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"m3.CreateTaskWidget()", "expected function"},
        {"m3.CreateTaskWidget({})", "expected function"},
        {"m3.CreateTaskWidget(function() end)", "ok"},
        {"m3.CreateGameFieldWidget('primary')", "expected table"},
        {"m3.CreateGameFieldWidget('primary', 'finish')", "expected table"},
        {"m3.CreateTaskPreview(nil, TASK)", "expected Match3Level as 1st"},
        {"m3.CreateTaskPreview(LEVEL, nil)", "expected LevelTask as 2nd"},
        {"m3.CreateTaskPreview(TASK, TASK)",
         "expected value of type match3::Match3Level but got match3::LevelTask"},
        {"m3.CreateEngineTaskView(nil, nil)", "expected LevelInstance as 1st"},
        {"m3.CreateWheel(nil, N, N, {})", "expected DisplayObject as 1st"},
        {"m3.CreateWheel(N, N, nil, {})", "expected DisplayObject as 3rd"},
        {"m3.CreateWheel(N, N, N)", "expected table of pins as 4th"},
        {"m3.CreateWheel(N, N, N, {N, N, 5})", "expected DisplayObject as pin 3"},
        {"m3.CreateWheel(N, N, N, {N, N})", "expected 7 pins"},
        {"m3.RunReplayFromString('not a replay')", "ok"},
    };
    // Only a part of the message is compared here, so text around the named argument does not
    // matter.
    for (const Case& c : cases)
        EXPECT_THAT(errorOf(c.body), HasSubstr(c.error)) << c.body;
    // Without the game model's translator the shown names are refused by name.
    EXPECT_THAT(errorOf("m3.TranslateNickname('text:Ann', true)"),
                HasSubstr("TranslateNickname: there is no profile translator"));
    const EchoNicknames echo;
    nicknames = &echo;
    EXPECT_EQ(eval("return table.concat({m3.TranslateNickname('Ann', true), "
                   "m3.TranslateNickname(12), '[' .. m3.TranslateNickname() .. ']'}, ' ')"),
              "me:Ann other:12 [other:]");
    // The translator is a local of this test while the module lives on until TearDown, so the
    // pointer is taken back before it dangles.
    nicknames = nullptr;
}

// The field's kind is "primary" exactly; every field and controller shares the screen context
// that the first creating call made and prepared, until the module is disposed.
TEST_F(LuaGameModuleTest, TheFirstCreatingCallPreparesTheScreenEveryLaterOneShares) {
    EXPECT_FALSE(module->hasScreen());
    // A controller is enough to prepare the screen; no field is needed first.
    run("C = m3.CreateGameController()");
    ASSERT_TRUE(module->hasScreen());
    EXPECT_EQ(constants.reads, 1);
    // Three kinds are tried: the exact word, the same word with a capital, and nil. The last two
    // both give a secondary field and raise no error.
    run("CALLBACKS = {} A = m3.CreateGameFieldWidget('primary', CALLBACKS) "
        "B = m3.CreateGameFieldWidget('Primary', {}) "
        "O = m3.CreateGameFieldWidget(nil, {})");
    EXPECT_EQ(constants.reads, 1);
    const struct {
        const char* global;
        bool primary;
    } fields[] = {{"A", true}, {"B", false}, {"O", false}};
    for (const auto& f : fields) {
        GameFieldWidget* widget = node<GameFieldWidget>(f.global);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->primary(), f.primary) << f.global;
        EXPECT_EQ(widget->name(), f.primary ? "primary_field" : "secondary_field");
        // Compares addresses, not values: each field's engine must use the very constants object
        // the screen holds, and not an equal one read again.
        EXPECT_EQ(&widget->presenter().requireEngine().constants(),
                  module->screen().getEngineConstants().get());
    }
    // The field keeps the scripts' table itself as its callback table.
    const auto& table = node<GameFieldWidget>("A")->presenter().gameCallback.getLuaReference();
    ASSERT_NE(table, nullptr);
    // Both tables are pushed and compared by address, because a copy with the same content would
    // not see what the script later puts into its own table. The pop removes the two again.
    table->push(*lua);
    lua->getGlobal("CALLBACKS");
    EXPECT_EQ(lua->toPointer(-1), lua->toPointer(-2));
    lua->pop(2);
}

TEST_F(LuaGameModuleTest, ADisposedModuleMakesAFreshScreenOnTheNextCreatingCall) {
    // Dispose is called in each state it can meet: before any screen exists, with a screen, and a
    // second time in a row.
    module->dispose();
    EXPECT_FALSE(module->hasScreen());
    run("m3.CreateGameScreenOverlay()");
    module->dispose();
    module->dispose();
    EXPECT_FALSE(module->hasScreen());
    run("m3.CreateGameScreenOverlay()");
    EXPECT_TRUE(module->hasScreen());
    // One read for each of the two screens, which shows that the second overlay did not reuse
    // anything from the disposed one.
    EXPECT_EQ(constants.reads, 2);
}

// Every method, called with a dot (no object) or on an object of another type, raises the
// self error of its type; the field transforms' builders are reached through their types.
TEST_F(LuaGameModuleTest, MethodsCalledWithoutTheirObjectRaiseTheSelfError) {
    // None of the module's functions makes a result object, so C++ pushes one of each kind for the
    // scripts.
    LuaGameModule::PushResult(*lua, GameResultPVEData{});
    lua->setGlobal("PVE");
    LuaGameModule::PushResult(*lua, GameResultPVPData{});
    lua->setGlobal("PVP");
    // Ten nodes, because the wheel takes three and then exactly seven pins.
    for (const char* name : {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10"})
        globalObject(name);
    // No instance of the two transform types is at hand, so their type tables are fetched from the
    // registry by name, and the methods are looked up in the tables directly.
    lua->getRegistry(lua->getTypeTableRef("match3::PropTransform2DObject"));
    lua->setGlobal("PROP");
    lua->getRegistry(lua->getTypeTableRef("match3::PickupTransform2D"));
    lua->setGlobal("PICKUP");
    matchValues();
    run("W = m3.CreateGameFieldWidget('primary', {}) C = m3.CreateGameController() "
        "P = m3.CreateGameScreenPickupLayer() T = m3.CreateTaskWidget(function() end) "
        "WHEEL = m3.CreateWheel(N1, N2, N3, {N4, N5, N6, N7, N8, N9, N10}) "
        "ICON = m3.CreateTaskPreview(LEVEL, TASK)");
    // Each row gives the global to take the methods from and the type name the error must show.
    // PVP appears twice because getTimePlayed belongs to the common base, so its error names
    // GameResultData and not GameResultPVPData.
    const struct {
        const char* object;
        const char* type;
        std::vector<const char*> methods;
    } types[] = {
        {"W",
         "GameFieldWidget",
         {"attachOverlay", "resetBackgroundPrerender", "submitSkipTutorial", "getLevelInstance",
          "getTasks", "getProgress", "skipHint", "setMinFieldSize", "pause", "unpause",
          "destruct"}},
        {"P", "PickupController", {"initialize"}},
        {"PVP", "GameResultData", {"getTimePlayed"}},
        {"PVP",
         "GameResultPVPData",
         {"getWinner", "isCompleted", "isShortGame", "getMineScore", "getTheirScore"}},
        {"PVE",
         "GameResultPVEData",
         {"isCompleted", "isLevelFinished", "getScore", "getTargetScore", "getTurn",
          "getTurnsLeft"}},
        {"C",
         "GameScreenController",
         {"attach",           "attachInfo",       "attachPickup",  "attachBoosters",
          "attachBackground", "getUpdaterWidget", "initialize",    "setScreenCallback",
          "playMatch",        "startPlay",        "finishNow",     "leave",
          "isSafeToLeave",    "encodeMyReplay",   "undo",          "debugUndo",
          "clickBooster",     "updateInfinite",   "debugComplete", "copyReplay",
          "copyNNInput",      "tearDown",         "dispose"}},
        {"T", "TaskInfoWidget", {"initialize", "update"}},
        {"WHEEL", "FortuneWheel", {"spin", "getFinalSector", "setReward", "isFinished"}},
        {"ICON", "TaskIcon", {"dispose"}},
        {"PROP", "PropTransform2DObject", {"bringToFront", "sound", "particle"}},
        {"PICKUP", "PickupTransform2D", {"particle", "replace_effect"}},
    };
    for (const auto& t : types) {
        // Each method is called twice: without any argument, so that self is missing, and with a
        // display node, so that self is an object of a foreign type. Both must give the same
        // message.
        for (const char* method : t.methods) {
            const std::string call = std::string(t.object) + "." + method;
            EXPECT_EQ(errorOf(call + "()"), SelfError(t.type)) << call;
            EXPECT_EQ(errorOf(call + "(N1)"), SelfError(t.type)) << call;
        }
    }
}

TEST_F(LuaGameModuleTest, TheControllersSetUpChecksItsArgumentsInOrder) {
    matchValues();
    run("W = m3.CreateGameFieldWidget('primary', {}) C = m3.CreateGameController() "
        "O = m3.CreateGameScreenOverlay()");
    globalObject("N");
    struct Case {
        const char* body;
        const char* error;
    };
    // The cases fix the order of the checks. attach('other') complains about the missing widget,
    // and only with a widget present is the kind refused. The ordinals in playMatch's errors count
    // self as the first, so the level is the 2nd argument and 'done' in the last slot is the 11th.
    const Case cases[] = {
        {"C:attach('other')", "expected GameFieldWidget"},
        {"C:attach(nil, nil)", "expected GameFieldWidget"},
        {"C:attach('other', W)", "widget type must be 'primary' or 'secondary'"},
        {"C:attach('primary', O)",
         "expected value of type match3::GameFieldWidget but got match3::GameScreenOverlay"},
        {"C:attachPickup()", "expected PickupController"},
        {"C:attachPickup(W)", "expected PickupController"},
        {"C:attachBackground()", "expected DisplayObject"},
        {"C:attachBackground('back')", "expected DisplayObject"},
        {"C:attachInfo()", "expected table"},
        {"C:attachBoosters(5)", "expected table"},
        {"C:setScreenCallback(W)", "expected table"},
        {"W:attachOverlay()", "expected GameScreenOverlay"},
        {"W:attachOverlay(W)",
         "expected value of type match3::GameScreenOverlay but got match3::GameFieldWidget"},
        {"C:playMatch()", "expected LevelInstance as 2nd"},
        {"C:playMatch(nil, nil, false, nil)", "expected LevelInstance as 2nd"},
        {"C:playMatch(LEVEL, nil, false, DRIVER)", "expected Match3EnginePreset as 3rd"},
        {"C:playMatch(LEVEL, PRESET, true, nil)", "expected Match3Controller as 5rd"},
        {"C:playMatch(PRESET, PRESET, false, DRIVER)",
         "expected value of type match3::Match3Level but got match3::Match3EnginePreset"},
        {"C:playMatch(LEVEL, PRESET, false, DRIVER, LEVEL)",
         "expected value of type match3::Match3Controller but got match3::Match3Level"},
        {"C:playMatch(LEVEL, PRESET, false, DRIVER, nil, DRIVER)",
         "expected value of type match3::Match3Environment but got match3::Match3Controller"},
        {"C:playMatch(LEVEL, PRESET, false, DRIVER, nil, nil, nil, nil, nil, 'done')",
         "expected function as 11th"},
        {"C:attach('primary', W) C:attachBackground(N)", "ok"},
    };
    // A native refusal reaches the script as its error.
    EXPECT_THAT(errorOf("C:playMatch(LEVEL, PRESET, false, DRIVER)"),
                HasSubstr("playMatch needs the primary field and the game info attached"));
    // The whole message must match here, letter for letter, so rewording an error in the binding
    // means changing its row.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.body), c.error) << c.body;
    EXPECT_EQ(errorOf("C:copyNNInput({}, 1, 'x') return select('#', C:copyNNInput(W))"), "ok");
    // select('#') counts the values, which tells a method returning nothing (0) from one returning
    // nil (1).
    EXPECT_EQ(eval("return select('#', C:copyNNInput({}, 1, 'x'))"), "0");
}

// A single-player match driven from Lua: the result function hears the end, the field
// answers its goals and level, and the undo provider follows the twelfth argument.
TEST_F(LuaGameModuleTest, ASinglePlayerMatchThroughTheScripts) {
    matchValues();
    screenSetUp();
    // The function is the eleventh argument counting self, so five nils fill the places between
    // the driver and it. Concatenation binds tighter than "and" and "or", so the whole
    // "completed/turn" text is chosen when there is a result and 'nil' when there is none.
    run("events = {} C:playMatch(LEVEL, PRESET, false, DRIVER, nil, nil, nil, nil, nil, "
        "function(event, result) events[#events + 1] = event .. ':' .. "
        "  (result and tostring(result:isCompleted()) .. '/' .. result:getTurn() or 'nil') end) "
        "C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    // No twelfth argument was passed, which selects the player's undo provider.
    EXPECT_NE(dynamic_cast<PlayerUndoProvider*>(controller().undoProvider()), nullptr);
    GameFieldWidget& widget = *node<GameFieldWidget>("W");
    GoalTaskList& tasks = widget.presenter().requireEngine().taskList();
    ASSERT_FALSE(tasks.activeTasks.empty());
    // Both numbers come from the engine's own totals and not from constants, so the test does not
    // depend on the goals in the demo level.
    EXPECT_EQ(eval("local current, target = W:getProgress() return current .. '/' .. target"),
              std::to_string(tasks.getTotalScore()) + "/" + std::to_string(tasks.getTotalTarget()));
    EXPECT_EQ(eval("return #W:getTasks()"), std::to_string(tasks.activeTasks.size()));
    run("I = W:getLevelInstance()");
    auto instance = object<kestrel::LevelPart<LevelInstance>>("I");
    ASSERT_NE(instance, nullptr);
    // The seed set in matchValues has to arrive unchanged in the instance the field hands back.
    EXPECT_EQ(instance->get()->seed, 7);
    ASSERT_NE(instance->get()->level, nullptr);
    // The scripts get a level object distinct from the one the field plays, so the two addresses
    // must differ.
    EXPECT_NE(instance->get()->level.get(), widget.getCurrentLevel().level.get());
    EXPECT_EQ(eval("return select('#', m3.CreateEngineTaskView(W:getLevelInstance(), "
                   "W:getTasks()[1]))"),
              "2");
    // The root is a handle of its own, and the script can still hold it after the icon has been
    // disposed.
    EXPECT_EQ(eval("local icon, root = m3.CreateEngineTaskView(W:getLevelInstance(), "
                   "W:getTasks()[1]) icon:dispose() return type(root)"),
              "userdata");
    EXPECT_EQ(eval("return tostring(C:isSafeToLeave())"),
              controller().isSafeToLeave() ? "true" : "false");
    EXPECT_EQ(eval("return C:encodeMyReplay()"), controller().encodeMyReplay());
    // Leaving a running match ends it as not completed. With no move made, the recorded event is
    // "finished:false/" followed by the engine's current turn.
    run("C:leave()");
    // The result reaches the function as a single-player result object.
    EXPECT_EQ(eval("return table.concat(events, ' ')"),
              "finished:false/" + std::to_string(widget.presenter().requireEngine().turn()));

    // A new match gives the field new goals; a goal kept from the last one is refused.
    run("OLD = W:getTasks()[1] "
        "C:playMatch(LEVEL, PRESET, true, DRIVER, nil, nil, nil, nil, nil, nil, 'tutorial')");
    // With six nils after the driver, 'tutorial' lands in the twelfth place counting self and
    // selects the other undo provider.
    EXPECT_NE(dynamic_cast<TutorialUndoProvider*>(controller().undoProvider()), nullptr);
    EXPECT_EQ(errorOf("m3.CreateEngineTaskView(W:getLevelInstance(), OLD)"),
              "the GoalTask has left its engine");
    run("C:tearDown() C:dispose()");
}

// A script playing by itself asks whether the field waits for a move, takes the finder's best
// and makes it as a person's swipe would.
TEST_F(LuaGameModuleTest, AScriptFindsTheBestMoveAndSwapsThroughTheField) {
    matchValues();
    screenSetUp();
    // Asked before any match has started: the answer is a plain false and not an error.
    EXPECT_EQ(eval("return tostring(W:isReadyForMove())"), "false");
    run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    GameField& field = node<GameFieldWidget>("W")->presenter();
    EXPECT_EQ(eval("return tostring(W:isReadyForMove())"), "true");
    // findMove returns five values, the kind and then row and column of two cells. They stay in
    // globals so that the later steps can compare and use them.
    run("kind, r1, c1, r2, c2 = W:findMove()");
    ASSERT_EQ(eval("return kind"), "swap");
    // The same board and turn give the same move.
    EXPECT_EQ(eval("local k, a, b, c, d = W:findMove() "
                   "return tostring(a == r1 and b == c1 and c == r2 and d == c2)"),
              "true");
    // The two distances add up to 1 only for direct neighbours: (2, 3) and (2, 4) give 0 + 1,
    // while a diagonal pair gives 2.
    EXPECT_EQ(eval("return math.abs(r1 - r2) + math.abs(c1 - c2)"), "1");
    // A cell outside the board raises an error, unlike a call on real cells, which answers with a
    // boolean.
    EXPECT_EQ(errorOf("W:trySwap(-5, -5, r2, c2)"), "trySwap: no active cell there");
    EXPECT_EQ(errorOf("W:tryUse(-5, -5)"), "tryUse: no active cell there");
    EXPECT_EQ(eval("return tostring(W:trySwap(r1, c1, r2, c2))"), "true");
    // No frame has run since the swap, so the field must leave the ready state within the call
    // itself. A script that asks again at once is told to wait.
    EXPECT_NE(field.state(), GameField::StateReadyForMove);
    EXPECT_EQ(eval("return tostring(W:isReadyForMove())"), "false");
    ASSERT_TRUE(untilReady());
    // The swap counts as exactly one turn once the board has settled.
    EXPECT_EQ(field.requireEngine().turn(), 1);
    run("C:tearDown() C:dispose()");
}

// The scene may hold a bot's field past the scripts' state (a run that ends mid-match): the
// controller's drivers, which own the bots, go first and take them off the field.
TEST_F(LuaGameModuleTest, AFieldOutlivingItsControllerLetsGoOfTheDriversBot) {
    matchValues();
    screenSetUp();
    setObject("BOT",
              std::make_shared<Match3ControllerObject>(std::make_shared<SimpleBotController>(0.5)));
    run("C:playMatch(LEVEL, PRESET, false, BOT) C:initialize() C:startPlay()");
    // Keeps the widget, and with it the field reference below, valid whatever the Lua collection
    // does.
    kestrel::DisplayRef<GameFieldWidget> held(node<GameFieldWidget>("W"));
    GameField& field = held->presenter();
    // Shows that the bot really was on the field; otherwise the null check after the collection
    // would prove nothing.
    ASSERT_NE(field.bot(), nullptr);
    // Both globals must go, because BOT refers to the same bot and would keep it alive after the
    // controller is gone.
    run("C, BOT = nil, nil");
    lua->gc();
    lua->gc();
    EXPECT_EQ(field.bot(), nullptr);
    // The field is still on the shared screen, so it is destructed here, before TearDown disposes
    // that screen.
    held->destruct();
}

// A script may dispose its screen root, and with it the field widget, before the controller:
// the controller lets go of the widget without asking it for its presenter, once, and its
// collection afterwards has nothing left to do.
TEST_F(LuaGameModuleTest, AControllerOutlivingItsDisposedWidgetDisposesQuietlyOnce) {
    matchValues();
    screenSetUp();
    run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    // The controller still has this widget attached; from here on it has to cope with a widget
    // that is already disposed.
    run("W:dispose()");
    // A destructed widget is not updated again.
    controller().updateGame(0.1);
    EXPECT_EQ(errorOf("C:dispose() C:dispose()"), "ok");
    // Drops the last script reference, so the collections finalize a controller that was already
    // disposed by hand.
    run("C = nil");
    lua->gc();
    lua->gc();
}

// The match's start and end are calendar seconds, comparable across runs of the application.
TEST_F(LuaGameModuleTest, AMatchStartsAtTheWallClocksSecond) {
    struct FixedWallClock final : kestrel::platform::IWallClock {
        // The 999 milliseconds tell cutting off from rounding: the expected start is 1798761600,
        // whereas rounding would give 1798761601.
        int64_t epochMs() override { return 1798761600999; }
    } wall;
    // The clock is global to the process and this one is a local object, so the previous clock is
    // kept and put back before the test ends.
    kestrel::platform::IWallClock* previous = kestrel::platform::WallClock::install(&wall);
    matchValues();
    screenSetUp();
    run("C:playMatch(LEVEL, PRESET, false, DRIVER)");
    EXPECT_EQ(controller().startTime(), 1798761600);
    run("C:dispose()");
    kestrel::platform::WallClock::install(previous);
}

TEST_F(LuaGameModuleTest, ProgressOfGoalsWithoutTargetsIsTheirCountAndZero) {
    matchValues();
    // The targets are cleared before playMatch, so the match starts with goals that have nothing
    // to reach.
    for (LevelTask& task : demo->level->info.tasks())
        task.count = 0;
    screenSetUp();
    run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    GoalTaskList& tasks = node<GameFieldWidget>("W")->presenter().requireEngine().taskList();
    ASSERT_FALSE(tasks.activeTasks.empty());
    // A total target of zero comes back as the second value 0; it is neither nil nor an error.
    EXPECT_EQ(eval("local current, target = W:getProgress() return current .. '/' .. target"),
              std::to_string(tasks.getTotalScore()) + "/0");
    run("C:dispose()");
}

// The screen callbacks reach the scripts through the controller: the boosts start even when
// the script's function fails, and a purchase of (true, 5) buys five moves. Without the
// callbacks the dialog is a cancel, so the field does not wait for it.
TEST_F(LuaGameModuleTest, TheScreenCallbacksTableServesTheController) {
    // No match is started: the test calls the controller's callbacks directly, as the field would.
    screenSetUp();
    int cancels = 0;
    // No callback table is set yet, so the cancel function must run exactly once, and the purchase
    // function fails the test if it is called.
    controller().onShowBuyMovesDialog(
        node<GameFieldWidget>("W")->presenter(), [](int32_t) { ADD_FAILURE() << "bought"; },
        [&cancels] { ++cancels; });
    EXPECT_EQ(cancels, 1);
    run("C:setScreenCallback({ onPrelevelBoostersStart = function(start) error('boom') end, "
        "showBuyMoves = function(buy) buy(true, 5) end })");
    GameField& field = node<GameFieldWidget>("W")->presenter();
    int started = 0;
    // The script raises before it calls start, so the controller has to call it itself, and only
    // once.
    controller().onPrelevelBoostersStart(field, [&started] { ++started; });
    EXPECT_EQ(started, 1);
    std::vector<int32_t> bought;
    bool canceled = false;
    controller().onShowBuyMovesDialog(
        field, [&bought](int32_t count) { bought.push_back(count); },
        [&canceled] { canceled = true; });
    // Comparing the whole list checks the amount and also that the purchase was reported a single
    // time.
    EXPECT_EQ(bought, std::vector<int32_t>{5});
    EXPECT_FALSE(canceled);
}

TEST_F(LuaGameModuleTest, TheResultGettersReadTheirRecords) {
    // The numbers within each record are all different, so a getter that reads the wrong field
    // shows up in the output.
    GameResultPVEData single;
    single.timePlayed = 42;
    single.completed = true;
    single.score = 1200;
    single.target_score = 30;
    single.turn = 17;
    single.turnsLeft = 3;
    single.level_finished = true;
    LuaGameModule::PushResult(*lua, single);
    lua->setGlobal("PVE");
    GameResultPVPData versus;
    versus.timePlayed = 42;
    // The scripts see the winner as a word, here "opponent", and not as the value of the constant.
    versus.winner = GameResultPVPData::WinnerOpponent;
    versus.short_game = true;
    versus.mine_score = 5;
    versus.their_score = 9;
    LuaGameModule::PushResult(*lua, versus);
    lua->setGlobal("PVP");
    // table.concat accepts only strings and numbers, so the booleans go through tostring.
    EXPECT_EQ(eval("return table.concat({PVE:getTimePlayed(), tostring(PVE:isCompleted()), "
                   "tostring(PVE:isLevelFinished()), PVE:getScore(), PVE:getTargetScore(), "
                   "PVE:getTurn(), PVE:getTurnsLeft()}, ' ')"),
              "42 true true 1200 30 17 3");
    EXPECT_EQ(eval("return table.concat({PVP:getTimePlayed(), PVP:getWinner(), "
                   "tostring(PVP:isCompleted()), tostring(PVP:isShortGame()), "
                   "PVP:getMineScore(), PVP:getTheirScore()}, ' ')"),
              "42 opponent false true 5 9");
    // Each kind has only its own getters.
    EXPECT_EQ(eval("return tostring(PVP.getScore) .. ' ' .. tostring(PVE.getWinner)"), "nil nil");
}

TEST_F(LuaGameModuleTest, PreviewsGiveTheIconAndItsRoot) {
    matchValues();
    EXPECT_EQ(eval("return select('#', m3.CreateTaskPreview(LEVEL, TASK))"), "2");
    // ONLY takes just the first of the two values, so its root is dropped by the script; the icon
    // must still be usable as an object.
    run("ICON, ROOT = m3.CreateTaskPreview(LEVEL, TASK) ONLY = m3.CreateTaskPreview(LEVEL, TASK)");
    auto icon = object<LuaTaskIcon>("ICON");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->get(), nullptr);
    EXPECT_EQ(node<kestrel::DisplayObject>("ROOT"), icon->get()->root());
    EXPECT_NE(object<LuaTaskIcon>("ONLY"), nullptr);
    // Read before the dispose, since the icon is empty afterwards. The global ROOT still refers to
    // the node, so it can be asked whether it is disposed.
    kestrel::DisplayObject* root = icon->get()->root();
    // The second call finds an empty icon and must do nothing.
    run("ICON:dispose() ICON:dispose()");
    EXPECT_EQ(icon->get(), nullptr);
    EXPECT_TRUE(root->disposed());
}

TEST_F(LuaGameModuleTest, TheWheelAndTheGoalWidgetAnswerTheirMethods) {
    for (const char* name : {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10", "I"})
        globalObject(name);
    run("WHEEL = m3.CreateWheel(N1, N2, N3, {N4, N5, N6, N7, N8, N9, N10}) "
        "T = m3.CreateTaskWidget(function(order, total) return order * 10, total, 1 end)");
    FortuneWheel* wheel = node<FortuneWheel>("WHEEL");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(eval("return WHEEL:getFinalSector()"), std::to_string(wheel->getFinalSector()));
    EXPECT_EQ(eval("return tostring(WHEEL:isFinished())"), "false");
    // The node is missing, so the call is refused; the same sector is set properly in the next
    // step.
    EXPECT_EQ(errorOf("WHEEL:setReward(2)"), "expected DisplayObject");
    run("WHEEL:setReward(2, I) WHEEL:spin()");
    EXPECT_TRUE(wheel->spinning());
    // The reward node started without an offset, so a changed tx shows that the wheel has placed
    // it.
    EXPECT_NE(node<kestrel::DisplayObject>("I")->transform().tx, 0);

    TaskInfoWidget* tasks = node<TaskInfoWidget>("T");
    ASSERT_NE(tasks, nullptr);
    run("T:initialize(true)");
    EXPECT_TRUE(tasks->active());
    // A nil flag reads as false and turns the widget off again, and an update in that state must
    // not raise.
    run("T:initialize(nil) T:update()");
    EXPECT_FALSE(tasks->active());
}

TEST_F(LuaGameModuleTest, TheReplayToolsNeedAClipboardAndNeverRaise) {
    screenSetUp();
    // Without a clipboard each of the two calls logs its line and returns normally, which gives
    // the count of 2 below.
    EXPECT_EQ(errorOf("m3.RunReplayFromClipboard() C:copyReplay()"), "ok");
    EXPECT_EQ(logged("no clipboard on this host"), 2);
    FakeClipboard board;
    clipboard = &board;
    EXPECT_EQ(errorOf("m3.RunReplayFromClipboard() m3.RunReplayFromFile() "
                      "m3.RunReplayFromString('@@')"),
              "ok");
    // Still 2, because the count covers the whole test: with a clipboard present no further line
    // was logged.
    EXPECT_EQ(logged("no clipboard on this host"), 2);
}

// The order of the application context's reset: the scene and the Lua context go first, with
// the widgets, controller and pickup layer made on the shared screen, then the module disposes
// the screen (a sanitizer run sees a widget outliving its screen). The reloaded context
// registers the module's types afresh and has no screen until its first creating call.
TEST_F(LuaGameModuleTest, AResetReleasesTheScriptsObjectsBeforeTheScreenAndAReloadStartsAfresh) {
    matchValues();
    screenSetUp();
    run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    // Releases the Lua context with the widgets, controller and pickup layer while their screen
    // still exists. Calling dispose first would take the screen from under them.
    harness.context().reset();
    module->dispose();
    EXPECT_FALSE(module->hasScreen());
    harness.context().reload();
    // The old context is gone after the reset, so the fixture's pointer is moved to the new one,
    // which run, eval and TearDown use from here on.
    lua = harness.context().mainLua().get();
    EXPECT_EQ(lua->findTypeRecordByName(LuaGameModule::GoalTaskType), nullptr);
    loadModules();
    EXPECT_NE(lua->findTypeRecordByName(LuaGameModule::GoalTaskType), nullptr);
    EXPECT_EQ(eval("return type(W) .. ' ' .. type(m3.CreateGameController)"), "nil function");
    EXPECT_FALSE(module->hasScreen());
    // Loading the module again reads no constants; the one read belongs to the screen of the first
    // context.
    EXPECT_EQ(constants.reads, 1);
}

#if defined(GEMVALE_DEVELOPER)
// The score counts only when the third argument reads as a number.
TEST_F(LuaGameModuleTest, DebugCompleteTakesAScoreOnlyFromANumber) {
    matchValues();
    screenSetUp();
    // The score is Lua source text, pasted into the call below. The string '1234' converts to a
    // number and counts, while 'many' and a table do not and leave the score at 0.
    const struct {
        const char* score;
        int32_t expected;
    } cases[] = {{"'1234'", 1234}, {"77", 77}, {"'many'", 0}, {"{}", 0}};
    for (const auto& c : cases) {
        // Each case plays a new match, so the 77 of the second case cannot linger and be mistaken
        // for the result of the third.
        run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
        ASSERT_TRUE(untilReady());
        run(std::string("C:debugComplete('lose', ") + c.score + ")");
        EXPECT_EQ(node<GameFieldWidget>("W")->presenter().requireEngine().score(), c.expected)
            << c.score;
    }
    run("C:dispose()");
}
#else
// A release build has no developer operations: the call is taken, logged and does nothing.
TEST_F(LuaGameModuleTest, DebugCompleteIsRefusedByTheReleaseBuild) {
    matchValues();
    screenSetUp();
    run("C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");
    ASSERT_TRUE(untilReady());
    // Taken before the calls, so the check at the end shows that neither of them touched the
    // score.
    const int32_t score = node<GameFieldWidget>("W")->presenter().requireEngine().score();
    EXPECT_EQ(errorOf("C:debugComplete('lose', '1234') C:debugComplete('win', 'many')"), "ok");
    EXPECT_EQ(logged("debugComplete is a developer operation; this build has none"), 2);
    EXPECT_EQ(node<GameFieldWidget>("W")->presenter().requireEngine().score(), score);
    run("C:dispose()");
}
#endif

}  // namespace
}  // namespace match3
