// The scripts' canvas, tool entries, play test, result table and help link, through the
// module's Lua surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/Widget.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/editor/EditorScript.h"
#include "match3/editor/EditorScriptFile.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/lua/EditorModule.h"
#include "match3/editor/test/TestRunner.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/SampleLevels.h"
#include "platform/Desktop.h"
#include "platform/LocalFiles.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/MemoryRecords.h"

namespace {

using kestrel::luatest::Eval;

// The game's constants, read once.
struct TestConstants {
    // The initializer runs with each TestConstants, so a fixture reads the file while it is being
    // built, and its editor and a directly built runner then share this one object.
    std::shared_ptr<const match3::EngineConstants> read =
        match3::PlayFiles::ReadConstants(match3::testsupport::FieldHarness::ConstantsFile);
};

// Keeps copied text in memory. The optional stays empty until setText runs, so a test can tell
// "nothing was copied" from "an empty text was copied".
class RecordingClipboard final : public kestrel::platform::IClipboard {
public:
    std::optional<std::string> getText() override { return text; }
    void setText(const std::string& value) override { text = value; }
    std::optional<std::string> text;
};

// Notes the addresses in call order and opens nothing, so both the number of openings and their
// text can be compared.
class RecordingOpener final : public kestrel::platform::IAddressOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

const std::string LevelPath = std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3";

// The text raised when a canvas, tool or script file method gets a wrong first argument. The
// methods of a test's results use the general type text instead, see
// WrongArgumentsRaiseTheirTexts.
std::string SelfError(const std::string& type) {
    return "expected self to be " + type + " (method call with '.' instead of ':'?)";
}

// Gives each test a fresh editor module and Lua state over in-memory records and files. A test
// usually calls openContext, which sets the Lua globals ctx and canvas, and then runTest, which
// sets done, ok and results. Tests of a missing context or of the help link skip openContext.
class LuaEditorCanvasTest : public promise_testing::PromiseTest {
protected:
    // The in-memory stores are installed before CreateEditor, so the module finds them in place
    // from its first call on.
    LuaEditorCanvasTest() {
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        previousFiles_ = kestrel::platform::LocalFiles::install(&files);
        match3::EditorHost host;
        host.help = {"https://docs.example.test", "key-1"};
        // The host gets functions, not objects, and they capture this fixture. They may be called
        // later, so the fixture's members have to outlive the editor's use of them.
        host.constants = [this] { return constants.read; };
        host.clipboard = [this] { return &clipboard; };
        host.opener = [this] { return &opener; };
        // The cast is unchecked and relies on CreateEditor building an EditorModule. The derived
        // type is needed for luaModule(), through which addScriptFiles reaches the script.
        editor = std::static_pointer_cast<match3::EditorModule>(match3::CreateEditor(host));
        lua.openLibs();
        // The provider has to be added before the require at the end of this constructor, which
        // looks up "core.game.editor" through it.
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule("core.game.level", std::make_shared<kestrel::LuaLevelModule>());
        preload->registerModule("core.game.editor", editor->get_lua_module());
        lua.addProvider(preload);
        // The canvas's base types as "core.display" and "core.adaptive.ui" list them; no
        // display or widget method is needed.
        kestrel::LuaDisplayTypes::RegisterClass<kestrel::Widget>(
            kestrel::luaui::WidgetType, kestrel::luadisplay::DisplayObjectType);
        lua.registerTypeMetatable(kestrel::luadisplay::DisplayObjectType, kestrel::Record{});
        lua.registerTypeMetatable(kestrel::luaui::WidgetType, kestrel::Record{});
        Eval(lua, "editor = require('core.game.editor')");
    }
    // The editor is reset while the Lua state and the in-memory stores still exist; after that the
    // earlier stores are put back in the reverse order of installing.
    ~LuaEditorCanvasTest() override {
        editor->reset();
        kestrel::platform::LocalFiles::install(previousFiles_);
        kestrel::platform::LocalRecords::install(previousRecords_);
    }
    // Returns the message the source raises. pcall gives false and the message, and select(2, ...)
    // drops the false. The source is placed in a function body, so it must be a statement such as
    // a call, not a bare value.
    std::string error(const std::string& source) {
        return Eval(lua, "return select(2, pcall(function() " + source + " end))").asString();
    }
    // GetContext has to come before CreateEditorCanvas, which raises an error without a context.
    // The level is loaded before the canvas exists, so a test that needs the level in the canvas
    // loads again.
    void openContext() {
        Eval(lua,
             "ctx = editor.GetContext() ctx:loadEmpty(true) canvas = editor.CreateEditorCanvas()");
    }
    // Puts a small level in the global "level" and runs RunTest in a coroutine with the
    // progress value the chunk names `progress`, frame by frame until it returns (or the
    // frames have passed).
    void runTest(const std::string& progress, int frames = 100000,
                 std::shared_ptr<match3::Level> played = readLevel()) {
        // This may release the level of an earlier call, whose Lua handle does not keep it; the
        // global is replaced just below. The fixture must hold the new level for as long as the
        // coroutine may use it.
        testLevel = std::move(played);
        kestrel::LuaLevelModule::PushLevel(lua, testLevel);
        lua.setGlobal("level");
        // The progress text is pasted in as Lua source and must assign the global `progress`.
        // Resetting done and seen here lets one test call runTest repeatedly and count from zero.
        Eval(lua, "done = false seen = {} " + progress +
                      " async(function() ok, results = editor.RunTest('', level, progress) "
                      "done = true end)");
        // A run that cannot finish leaves done false and uses up the whole frame count, so a test
        // that expects this should pass a small one.
        for (int i = 0; i < frames && !Eval(lua, "return done").asBool(); ++i)
            frame(10);
    }
    // Static because runTest uses it as a default argument, where a non-static member function is
    // not allowed. Each call reads the file again, so one run's level is not handed to the next.
    static std::shared_ptr<match3::Level> readLevel() {
        return match3::PlayFiles::ReadLevel(LevelPath);
    }
    // Files of each type in the gathered list, as the compiler leaves them.
    void addScriptFiles() {
        // The script belongs to the context, so openContext has to run first.
        match3::EditorScript& script = editor->luaModule().context()->getScript();
        // The last type, 7, is outside the known ones and is expected to read as missing, just
        // like TYPE_MISSING.
        const std::pair<const char*, int32_t> files[] = {
            {"a.lua", 1},
            {"g.lua", 2},
            {"gone.lua", match3::EditorScriptFile::TYPE_MISSING},
            {"odd.lua", 7}};
        for (const auto& [name, type] : files)
            script.addFile(match3::EditorScriptFile::Make(std::nullopt, name, type, nullptr));
    }
    // Needs seen to be a table, as runTest leaves it. Most progress functions here add one entry
    // per call, so the length is the number of games reported.
    int seenCount() { return static_cast<int>(Eval(lua, "return #seen").asNumber()); }

    kestrel::testsupport::MemoryRecords records;
    kestrel::platform::MemoryLocalFiles files;
    TestConstants constants;
    // The level the scripts' handle reads (the handle does not keep it).
    std::shared_ptr<match3::Level> testLevel;
    RecordingClipboard clipboard;
    RecordingOpener opener;
    std::shared_ptr<match3::EditorModule> editor;
    kestrel::LuaContext lua{"application"};

private:
    // What was installed before this test, kept so that the destructor can restore it.
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
    kestrel::platform::ILocalFiles* previousFiles_ = nullptr;
};

TEST_F(LuaEditorCanvasTest, ACanvasNeedsTheContextFirst) {
    EXPECT_EQ(error("editor.CreateEditorCanvas()"),
              "CreateEditorCanvas: no editor context (call GetContext first)");
    openContext();
    // Each call makes another canvas, so the new one differs from the global made by openContext.
    EXPECT_TRUE(Eval(lua, "return editor.CreateEditorCanvas() ~= canvas").asBool());
    // A given block is the canvas's.
    kestrel::DisplayObjectRef reference = kestrel::DisplayObject::Make();
    auto block = std::make_shared<kestrel::FixedBlock>(reference.get());
    // The fixture registers the display and widget types but not the block type, so this test adds
    // it before pushing a block.
    lua.registerTypeMetatable(kestrel::lualayout::ILayoutBlockType, kestrel::Record{});
    kestrel::LuaAdaptiveLayout::PushBlock(lua, block);
    lua.setGlobal("block");
    Eval(lua, "placed = editor.CreateEditorCanvas(block)");
    lua.getGlobal("placed");
    // Index -1 is the top of the stack, where getGlobal left the canvas. The global still refers
    // to it after the pop, so the pointer stays usable until the reset.
    auto* placed = dynamic_cast<kestrel::Widget*>(kestrel::LuaDisplayTypes::ToHandleNode(lua, -1));
    lua.pop();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getBlock(), block);
    // The canvases go with the context they show.
    editor->reset();
    // The Lua global still exists after the reset, but its object is disposed, so a method call
    // raises an error instead of reaching the old canvas.
    EXPECT_EQ(error("canvas:getToolsList()"), "attempt to use a disposed DisplayObject");
}

// Both lists have the ids of the table's golden file, in any order.
TEST_F(LuaEditorCanvasTest, TheToolListHasTheGoldenIdsEveryTimeAndSomeNames) {
    openContext();
    std::ifstream golden(std::string(GEMVALE_TEST_DATA) + "/editor-tools/tool-table.txt");
    std::string line;
    std::string expected;
    // Blank lines and # lines are skipped, and the id is the text before the first tab. A line
    // without a tab counts whole, since find then gives npos.
    while (std::getline(golden, line))
        if (!line.empty() && line[0] != '#')
            expected += line.substr(0, line.find('\t')) + "\n";
    // An unreadable or cut-short golden file fails here with its count, before the long texts are
    // compared. A tool added to or removed from the table changes this number too.
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 323);
    // pairs has no fixed order, so the ids are sorted before joining. The golden lines are not
    // sorted here and must already stand in the order table.sort gives. The trailing newline
    // matches the one added after each golden id.
    Eval(lua,
         "function ids(t) local out = {} for id, d in pairs(t) do out[#out + 1] = id end "
         "table.sort(out) return table.concat(out, '\\n') .. '\\n' end");
    EXPECT_EQ(Eval(lua, "return ids(canvas:getToolsList())").asString(), expected);
    // Asked a second time because the first call must not use up or change the list.
    EXPECT_EQ(Eval(lua, "return ids(canvas:getToolsList())").asString(), expected);
    // A tool may have no name: getName then gives nil, not an empty text.
    EXPECT_TRUE(Eval(lua, "return canvas:getToolsList().altbomb:getName() == nil").asBool());
    EXPECT_EQ(Eval(lua, "return canvas:getToolsList().icon_zone:getName()").asString(), "zone");
}

TEST_F(LuaEditorCanvasTest, TheSelectedToolIsItsEntryAndNoneIsNil) {
    openContext();
    EXPECT_TRUE(Eval(lua, "return canvas:getSelectedTool() == nil").asBool());
    Eval(lua, "canvas:getToolsList().icon_zone:select()");
    EXPECT_EQ(Eval(lua, "return canvas:getSelectedTool():getName()").asString(), "zone");
    // The selection belongs to one canvas: a second canvas starts with none although the first
    // still has its tool.
    EXPECT_TRUE(Eval(lua, "return editor.CreateEditorCanvas():getSelectedTool() == nil").asBool());
    // Icons are new objects each time, with or without the canvas named.
    EXPECT_TRUE(Eval(lua,
                     "local t = canvas:getToolsList().icon_zone "
                     "local a, b = t:createIcon(canvas), t:createIcon() "
                     "return a ~= nil and b ~= nil and a ~= b")
                    .asBool());
}

// Selections reach the canvas once a reload gave it the level; nil deselects.
TEST_F(LuaEditorCanvasTest, SelectionsComeBackAsTheLevelsPartsAndNilClearsThem) {
    openContext();
    // openContext loaded its level before the canvas existed, so this second loadEmpty is the
    // reload that hands the canvas a level. The zone and wave are created afterwards, in that
    // level.
    Eval(lua,
         "ctx:loadEmpty(true) ctx:createZone() ctx:createWave() "
         "zone = ctx:getLevel():getZones()[1] wave = ctx:getLevel():getWaves()[1]");
    EXPECT_TRUE(Eval(lua, "return canvas:getSelectedZone() == nil").asBool());
    Eval(lua, "canvas:selectZone(zone) canvas:selectWave(wave)");
    // Compared by name, so the test does not ask that Lua gets the same handle object back.
    EXPECT_EQ(Eval(lua,
                   "return canvas:getSelectedZone():getName() .. ' ' .. "
                   "canvas:getSelectedWave():getName()")
                  .asString(),
              Eval(lua, "return zone:getName() .. ' ' .. wave:getName()").asString());
    Eval(lua, "canvas:selectZone(nil) canvas:selectWave(nil)");
    EXPECT_TRUE(Eval(lua,
                     "return canvas:getSelectedZone() == nil and "
                     "canvas:getSelectedWave() == nil")
                    .asBool());
    // The starting state is read, not assumed. toggleShowLevel must return the new state, which
    // isShowingLevel then confirms.
    const bool shown = Eval(lua, "return canvas:isShowingLevel()").asBool();
    EXPECT_EQ(Eval(lua, "return canvas:toggleShowLevel()").asBool(), !shown);
    EXPECT_EQ(Eval(lua, "return canvas:isShowingLevel()").asBool(), !shown);
}

TEST_F(LuaEditorCanvasTest, ScriptFileTypesReadAsLocalGlobalOrMissing) {
    openContext();
    addScriptFiles();
    // ipairs keeps the list's order, so the joined text checks the order of adding as well as the
    // types.
    EXPECT_EQ(Eval(lua,
                   "local out = {} for _, f in ipairs(ctx:getScriptFiles()) do "
                   "out[#out + 1] = f:getName() .. '=' .. f:getType() end "
                   "return table.concat(out, ' ')")
                  .asString(),
              "a.lua=local g.lua=global gone.lua=missing odd.lua=missing");
}

// The table on the clipboard is the runner's own for the same level, constants and preset.
TEST_F(LuaEditorCanvasTest, AProgressOfTrueEveryTimePlaysEveryGameSorted) {
    openContext();
    runTest(
        "progress = function(r) seen[#seen + 1] = r:getDoneRuns() .. '/' .. r:getTotalRuns() "
        "return true end");
    EXPECT_TRUE(Eval(lua, "return ok").asBool());
    EXPECT_EQ(seenCount(), 100);
    // The count already includes the game just finished: the first call reads 1/100, not 0/100,
    // and the last reads 100/100.
    EXPECT_EQ(Eval(lua, "return seen[1] .. ' ' .. seen[100]").asString(), "1/100 100/100");
    Eval(lua, "results:copyCSV()");
    // The expected table comes from a second run with a freshly read level. The two texts match
    // only if equal inputs give equal games, so a result that depended on time or on an earlier
    // run would fail here.
    match3::TestRunner direct(*constants.read, match3::EnginePresetRegistry::Default());
    // Has to equal the number of games RunTest played above, or the two tables would differ in
    // their records.
    direct.runs = 100;
    ASSERT_TRUE(clipboard.text);
    EXPECT_EQ(*clipboard.text,
              direct.run("", match3::PlayFiles::ReadLevel(LevelPath), nullptr).toCSV());
}

TEST_F(LuaEditorCanvasTest, StoppingAfterTheFirstGameGivesOneRecordOfOneLine) {
    openContext();
    runTest("progress = function(r) seen[#seen + 1] = r:getDelta() return false end");
    // Stopping early is not a failure: ok is true and results holds the games played so far.
    EXPECT_TRUE(Eval(lua, "return ok").asBool());
    EXPECT_EQ(seenCount(), 1);
    Eval(lua, "results:copyCSV()");
    ASSERT_TRUE(clipboard.text);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "1" and a tab.
    EXPECT_EQ(clipboard.text->rfind("1\t", 0), 0u) << *clipboard.text;
    // With one record there is no newline at all, so the table does not end its last line with
    // one.
    EXPECT_EQ(clipboard.text->find('\n'), std::string::npos);
}

// The first result decides: nil, false, 0, not-a-number, the empty text and none stop.
TEST_F(LuaEditorCanvasTest, TheProgressAnswerDecidesWhetherTheTestGoesOn) {
    openContext();
    // Each text is pasted after `return`, so '' is an empty Lua string while the empty C++ text is
    // a return without a value. The rule is not Lua's own truth, where 0 and '' count as true:
    // here both stop the test. The text '0' and the number -1 go on. In "false, true" the second
    // result is ignored.
    const std::pair<const char*, int> cases[] = {
        {"nil", 1}, {"false", 1}, {"0", 1},    {"0/0", 1},  {"''", 1},
        {"", 1},    {"'0'", 100}, {"{}", 100}, {"-1", 100}, {"false, true", 1}};
    for (const auto& [answer, games] : cases) {
        runTest(std::string("progress = function() seen[#seen + 1] = 1 return ") + answer + " end");
        EXPECT_EQ(seenCount(), games) << answer;
        EXPECT_TRUE(Eval(lua, "return ok").asBool()) << answer;
    }
}

TEST_F(LuaEditorCanvasTest, AFailedTestReturnsFalseAndItsText) {
    openContext();
    std::shared_ptr<match3::Level> refused = match3::SampleLevels::Plain();
    // The egg is given null in place of container data, which is what the run refuses.
    refused->field.cells.getCell(3, 3).setChip(
        match3::ChipTemplate::Make(match3::ChipRegistry::Egg(0), nullptr));
    runTest("progress = function() seen[#seen + 1] = 1 return true end", 100000, refused);
    EXPECT_FALSE(Eval(lua, "return ok").asBool());
    // On failure the second value is the error text, not a result table, so a script has to look
    // at ok before it calls copyCSV.
    EXPECT_EQ(Eval(lua, "return results").asString(), "chip 'egg' has no container data");
    // The level is refused before a game is finished, so the progress function is not called.
    EXPECT_EQ(seenCount(), 0);
}

TEST_F(LuaEditorCanvasTest, AProgressThatIsNoFunctionIsLoggedAndStopsAfterOneGame) {
    openContext();
    runTest("progress = 5");
    // Calling the number fails, but that error does not fail the test: it is logged, and the
    // missing answer counts as a stop after the first game.
    EXPECT_TRUE(Eval(lua, "return ok").asBool());
    Eval(lua, "results:copyCSV()");
    ASSERT_TRUE(clipboard.text);
    EXPECT_EQ(clipboard.text->find('\n'), std::string::npos);
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].sender, "lua");
    // Only a part of the text is compared, so the rest of the message may change.
    EXPECT_NE(log.at("error")[0].text.find("invoke lua reference"), std::string::npos)
        << log.at("error")[0].text;
}

// A reset from inside the progress function stops the test there; the coroutine stays
// suspended.
TEST_F(LuaEditorCanvasTest, AResetStopsARunningTest) {
    openContext();
    // The progress function calls this, so the module is reset while its own test is still
    // running. The fixture's destructor resets the editor again, so a second reset has to be
    // harmless.
    lua.pushCFunction([this](kestrel::LuaState&) {
        editor->reset();
        return 0;
    });
    lua.setGlobal("resetEditor");
    runTest("progress = function(r) seen[#seen + 1] = 1 resetEditor() return true end",
            /*frames=*/50);
    // The progress function returned true, which would otherwise go on to the next game; the
    // single entry shows that the reset wins over the answer.
    EXPECT_EQ(seenCount(), 1);
    EXPECT_FALSE(Eval(lua, "return done").asBool());
}

TEST_F(LuaEditorCanvasTest, ATestOutsideACoroutineIsTheHostsError) {
    openContext();
    // Sets up the level by hand because runTest would wrap the call in a coroutine, and this test
    // needs it to run without one.
    testLevel = readLevel();
    kestrel::LuaLevelModule::PushLevel(lua, testLevel);
    lua.setGlobal("level");
    // RunTest waits between frames by yielding, which the main state cannot do, so the call raises
    // an error instead of returning false and a text.
    EXPECT_EQ(error("editor.RunTest('', level, function() seen = true return true end)"),
              "cannot wait here: the calling code cannot yield (a main state or a call from "
              "application code)");
    // No test was left running.
    for (int i = 0; i < 10; ++i)
        frame(10);
    // runTest was not used, so seen was not set beforehand. It would be true if a game had been
    // reported during the frames above.
    EXPECT_TRUE(Eval(lua, "return seen == nil").asBool());
}

TEST_F(LuaEditorCanvasTest, TheHelpLinkOpensTheEditPageWhateverTheText) {
    // Works without openContext, since the link needs only the host's settings. No argument, a
    // text and a number all lead to the same address.
    Eval(lua, "editor.OpenHelpLink() editor.OpenHelpLink('topic') editor.OpenHelpLink(5)");
    EXPECT_EQ(opener.opened,
              std::vector<std::string>(3, "https://docs.example.test/document/d/key-1/edit#"));
    // select('#', ...) counts the returned values, so this tells returning nothing from returning
    // nil.
    EXPECT_EQ(Eval(lua, "return select('#', editor.OpenHelpLink('x'))").asNumber(), 0);
}

// Only an https address made of both settings is opened; otherwise a warning and nothing.
TEST_F(LuaEditorCanvasTest, AHelpLinkWithoutAnHttpsAddressIsAWarningAndNothingOpened) {
    struct Case {
        match3::EditorHelpLoader::Settings help;
        const char* warning;
    };
    const Case cases[] = {
        {{"", ""}, "No help address configured: nothing opened"},
        {{"https://docs.example.test", ""}, "No help address configured: nothing opened"},
        {{"", "key-1"}, "No help address configured: nothing opened"},
        {{"http://docs.example.test", "key-1"},
         "The help address is not an https address: nothing opened"},
        {{"file:///etc", "key-1"}, "The help address is not an https address: nothing opened"},
        {{"https://", "key-1"}, "The help address is not an https address: nothing opened"},
    };
    for (const Case& c : cases) {
        // The help settings are handed over when the editor is created, so each row needs its own
        // host, editor and Lua state. The opener is shared, so it must still be empty after every
        // row.
        match3::EditorHost host;
        host.help = c.help;
        host.opener = [this] { return &opener; };
        auto other = match3::CreateEditor(host);
        kestrel::LuaContext otherLua{"application"};
        otherLua.openLibs();
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule("core.game.level", std::make_shared<kestrel::LuaLevelModule>());
        preload->registerModule("core.game.editor", other->get_lua_module());
        otherLua.addProvider(preload);
        otherLua.registerTypeMetatable(kestrel::luaui::WidgetType, kestrel::Record{});
        // Drops the lines of the previous row, so that the count of one warning below belongs to
        // this row.
        log.lines.clear();
        Eval(otherLua, "require('core.game.editor').OpenHelpLink('topic')");
        EXPECT_TRUE(opener.opened.empty()) << c.help.base;
        ASSERT_EQ(log.at("warning").size(), 1u) << c.help.base;
        EXPECT_EQ(log.at("warning")[0].text, c.warning);
        other->reset();
    }
}

TEST_F(LuaEditorCanvasTest, WrongArgumentsRaiseTheirTexts) {
    openContext();
    // Leaves the globals the calls below need: kept, the result of one game held past its
    // callback, and results, the table of the whole test. Returning false ends the run after that
    // game.
    runTest("progress = function(r) kept = r return false end");
    addScriptFiles();
    Eval(lua, "tool = canvas:getToolsList().icon_zone file = ctx:getScriptFiles()[1]");
    // The text for an argument of the wrong type. It names the Lua type for plain values, such as
    // "number", and the registered type name for objects.
    const auto typed = [](const std::string& type, const std::string& got) {
        return "expected value of type " + type + " but got " + got;
    };
    const std::string context = "match3::editor/Context";
    struct Case {
        std::string call;
        std::string text;
    };
    // Nil is handled per method: RunTest and gotoZone have their own texts for it, while
    // selectZone and selectWave accept it to deselect and so have no nil row. A missing argument
    // reads as "no value", an explicit nil as "nil".
    std::vector<Case> cases = {
        {"editor.CreateEditorCanvas(ctx)", typed("ILayoutBlock", context)},
        {"editor.RunTest('', ctx, print)", typed("match3::Level", context)},
        {"editor.RunTest('', nil, print)", "RunTest: expected a level to test"},
        {"canvas:selectWave(ctx)", typed("match3::Wave", context)},
        {"canvas:selectZone(5)", typed("match3::Zone", "number")},
        {"canvas:selectTag(true)", typed("match3::CellTag", "boolean")},
        {"canvas:selectPadlock('x')", typed("match3::Padlock", "string")},
        {"canvas:gotoZone(nil)", "expected a zone of the edited level"},
        {"canvas:gotoZone(ctx)", typed("match3::Zone", context)},
        {"tool:createIcon(ctx)", typed("match3::CanvasWidget", context)},
        {"kept.getDelta(ctx)", typed("match3::TestRunResult", context)},
        {"kept.getGumGrown(nil)", typed("match3::TestRunResult", "nil")},
        {"results.copyCSV(kept)", typed("match3::TestResults", "match3::TestRunResult")},
        {"results.copyCSV()", typed("match3::TestResults", "no value")},
    };
    // Calling with a dot passes no self, and with (ctx) an object of another type. Both must give
    // the same text for each of these methods.
    for (const char* method :
         {"getToolsList", "selectWave", "selectZone", "selectTag", "selectPadlock",
          "getSelectedTool", "getSelectedWave", "getSelectedPadlock", "getSelectedZone",
          "getSelectedTag", "toggleShowLevel", "isShowingLevel", "gotoZone", "showZones",
          "showPadlocks"}) {
        cases.push_back({std::string("canvas.") + method + "()", SelfError("CanvasWidget")});
        cases.push_back({std::string("canvas.") + method + "(ctx)", SelfError("CanvasWidget")});
    }
    for (const char* method : {"createIcon", "select", "getName"}) {
        cases.push_back({std::string("tool.") + method + "()", SelfError("Tool")});
        cases.push_back({std::string("tool.") + method + "(canvas)", SelfError("Tool")});
    }
    // These methods report a wrong self with the general type text. The results table is a near
    // miss: it comes from the same test but is another type.
    for (const char* method :
         {"getDoneRuns", "getTotalRuns", "getDelta", "getDelta3", "getDelta8", "getChocolateGrown",
          "getHotlavaGrown", "getGrassGrown", "getGumGrown"}) {
        cases.push_back({std::string("kept.") + method + "(results)",
                         typed("match3::TestRunResult", "match3::TestResults")});
        cases.push_back(
            {std::string("kept.") + method + "(false)", typed("match3::TestRunResult", "boolean")});
    }
    for (const char* method : {"getName", "getType"})
        cases.push_back({std::string("file.") + method + "(5)", SelfError("EditorScriptFile")});
    // A failed row does not end the loop, and the printed call tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(error(c.call), c.text) << c.call;
}

}  // namespace
