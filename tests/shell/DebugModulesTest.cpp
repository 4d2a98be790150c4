// The scripts' diagnostics: "core.log", "core.debug" and "core.game.debug" in a started game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "config/UserPrefs.h"
#include "debug/Profiler.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/debug/DebugExtraInfo.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::luatest::ErrorOf;
using kestrel::luatest::Eval;

// A constant instead of the preprocessor, so that both branches of the tests using it are compiled
// in either kind of build.
constexpr bool Developer = kestrel::DeveloperData::DeveloperBuild;

// Starts a bare game for each test and talks to its scripts through Lua source. The log capture
// records what the scripts and the engine report, and host ticks move timers and coroutines along.
class DebugModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestrel::HostDescription description;
        // CaptureAudioReload() is later expected to store this very directory.
        description.applicationDirectory = "/opt/gemvale";
        launcher = kestrel::shelltest::LaunchBareGame(host, description);
        // A fatal failure here keeps the test body from running with a null Lua context.
        ASSERT_NE(lua(), nullptr);
    }
    // Clears the developer flags, lets 80 ticks of 100 ms, 8 seconds of host time, pass while the
    // launcher still exists, and then drops it before the process-wide reset.
    void TearDown() override {
        if (Developer)
            for (const char* flag : {"project", "audio_reload"})
                kestrel::DeveloperData::Instance().write(flag, Value(nullptr));
        // The crash handler's answer to the error lines under test (a report, then the restart
        // attempt) is over before the next test.
        for (int i = 0; i < 80; ++i)
            host.tick(100);
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    // Asked anew for each use, since a reload replaces the context and a stored pointer would
    // refer to the old one.
    kestrel::LuaContext* lua() { return launcher->game().context().mainLua().get(); }
    Value eval(const std::string& source) { return Eval(*lua(), source); }
    std::string error(const std::string& source) { return ErrorOf(*lua(), source); }
    // The keys of a table the source returns, sorted.
    std::vector<std::string> keys(const std::string& table) {
        std::vector<std::string> out;
        const Value v =
            eval("local t = {} for k in pairs(" + table + ") do t[#t + 1] = k end return t");
        // The order of pairs() is unspecified, hence the sort below. A result that is no array
        // gives an empty list, which covers a table without keys.
        if (v.isArray())
            for (const Value& k : *v.asArray())
                out.push_back(k.asString());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs the source in a coroutine and ticks until it sets the global "done".
    void runAsync(const std::string& source) {
        eval("done = nil async(function() " + source + " done = true end)");
        for (int i = 0; i < 200 && eval("return done") != Value(true); ++i)
            host.tick(16);
        ASSERT_EQ(eval("return done"), Value(true)) << source;
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(DebugModulesTest, LogLinesCarryTheScriptsSenderTemplateAndData) {
    eval("require('core.log').error('game', 'lost $(what)', {what = 'coins'})");
    const auto errors = log.at("error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().sender, "game");
    // The line keeps the unfilled template beside the finished text, so lines can be grouped by
    // template whatever their data.
    EXPECT_EQ(errors.back().tmpl, "lost $(what)");
    EXPECT_EQ(errors.back().text, "lost coins");
    eval("require('core.log').trace('game', 'plain')");
    EXPECT_EQ(log.lines.back().level, "trace");
    // A third argument of the wrong type raises an error in the script instead of being logged.
    EXPECT_NE(error("require('core.log').info('game', 'x', 'text')")
                  .find("3-rd argument must be table or nil"),
              std::string::npos);
    EXPECT_EQ(keys("require('core.log')"),
              (std::vector<std::string>{"debug", "error", "info", "trace", "warning"}));
}

TEST_F(DebugModulesTest, TheDebugModulesDeveloperPowersExistOnlyInDeveloperBuilds) {
    std::vector<std::string> expected{"dumps", "format",  "frametime", "gc",        "heapBreakdown",
                                      "luagc", "profile", "state",     "totaltime", "traceback"};
    if (Developer)
        for (const char* power : {"err", "resetgpu", "roots", "saveTexts", "scale", "screen",
                                  "singleStep", "speedDown", "speedUp"})
            expected.push_back(power);
    // The developer names were appended at the end, while keys() gives a sorted list.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys("require('core.debug')"), expected);

    std::set<std::string> globals{"SetTimeout", "ClearTimeout", "SetDebugKey", "Re",
                                  "PrintActiveReferences"};
    const std::set<std::string> powers{"L",
                                       "Hotkey",
                                       "AdvanceTime",
                                       "ResetTime",
                                       "ApplyPatches",
                                       "SoundsReload",
                                       "CaptureAudioReload"};
    // The module's table is empty because its functions are set as globals when it is loaded. This
    // require therefore has to come before the checks of the globals.
    EXPECT_EQ(keys("require('core.game.debug')"), std::vector<std::string>{});
    for (const std::string& name : globals)
        EXPECT_EQ(eval("return type(" + name + ")"), Value("function")) << name;
    // Reading an undefined global gives nil in Lua, so type() answers "nil" for a power that the
    // build leaves out.
    for (const std::string& name : powers)
        EXPECT_EQ(eval("return type(" + name + ")"), Value(Developer ? "function" : "nil")) << name;
}

TEST_F(DebugModulesTest, TheInspectionToolsAnswer) {
    // The profiler's records belong to the process; without the reset, earlier tests could give
    // profile() something to report.
    kestrel::Profiler::Reset();
    eval("dbg = require('core.debug')");
    EXPECT_EQ(eval("return dbg.profile()"), Value(nullptr));
    EXPECT_EQ(eval("return dbg.format({1, 2})"), Value("[1,2]"));
    EXPECT_EQ(eval("return dbg.dumps('a')"), Value("\"a\""));
    EXPECT_NE(eval("return dbg.traceback()").asString().find("stack traceback"), std::string::npos);
    // state() comes last so that its line is the last one in the log.
    eval("dbg.gc() dbg.luagc() dbg.heapBreakdown() dbg.state()");
    EXPECT_EQ(log.lines.back().sender, "lua");
    EXPECT_EQ(log.lines.back().tmpl, "$(state)");
}

TEST_F(DebugModulesTest, ScreenResizesTheStageOrTellsItsSize) {
    if (!Developer)
        GTEST_SKIP() << "a developer power";
    eval("dbg = require('core.debug')");
    host.stage().resize(960, 640);
    // screen() without arguments returns two numbers, width and height, which the table collects
    // and concat joins with an "x".
    EXPECT_EQ(eval("return table.concat({dbg.screen()}, 'x')"), Value("960x640"));
    // The letters stand for one size in two orientations: "l" gives 820 by 540 and "p" the same
    // sides swapped.
    eval("dbg.screen('l')");
    EXPECT_EQ(host.stage().width(), 820);
    EXPECT_EQ(host.stage().height(), 540);
    eval("dbg.screen('p')");
    EXPECT_EQ(host.stage().width(), 540);
    EXPECT_EQ(host.stage().height(), 820);
    eval("dbg.screen(700, 500)");
    EXPECT_EQ(eval("return table.concat({dbg.screen()}, 'x')"), Value("700x500"));
    EXPECT_NE(error("dbg.screen('x')").find("invalid screen size"), std::string::npos);
    EXPECT_NE(error("dbg.screen(0, 500)").find("invalid screen size"), std::string::npos);
    // The refused calls must leave the stage as it was, at the 700 set before them.
    EXPECT_EQ(host.stage().width(), 700);
}

TEST_F(DebugModulesTest, ATimeoutWithANegativeDelayFiresAsWithNoDelayAndAClearedOneNever) {
    // The literals are joined without spaces, which Lua still splits correctly, as in "{}first".
    // An unknown id and a string are passed to ClearTimeout to show that it ignores both.
    eval(
        "require('core.game.debug') fired = {}"
        "first = SetTimeout(function() fired[#fired + 1] = 'negative' end, -50)"
        "second = SetTimeout(function() fired[#fired + 1] = 'cleared' end, 10)"
        "ClearTimeout(second) ClearTimeout(987654) ClearTimeout('x')");
    // Even a negative delay doesn't run the function inside SetTimeout; it waits for a tick.
    EXPECT_EQ(eval("return #fired"), Value(0));
    host.tick(16);
    // Two ticks make 32 ms, past the 10 ms of the second timer, so its absence is due to the
    // clearing and not to the time.
    host.tick(16);
    EXPECT_EQ(eval("return table.concat(fired, ',')"), Value("negative"));
    EXPECT_NE(eval("return first"), eval("return second"));
    EXPECT_NE(error("SetTimeout(5, 5)").find("SetTimeout: expected a function at argument 1"),
              std::string::npos);
}

TEST_F(DebugModulesTest, ClearTimeoutNeverCancelsATimerOfTheRestOfTheGame) {
    bool fired = false;
    // This timer is made directly on the platform, so the scripts' debug module has no record of
    // its id and must not cancel it, even when handed the right number.
    const auto other =
        kestrel::platform::Platform::timers().setTimeout(10, [&fired] { fired = true; });
    eval("require('core.game.debug') ClearTimeout(" + std::to_string(other) + ")");
    // One tick of 16 ms is enough for the 10 ms timer.
    host.tick(16);
    EXPECT_TRUE(fired);
}

TEST_F(DebugModulesTest, ATimerThatOutlivesAReloadOnlyReleasesItsFunction) {
    eval("require('core.game.debug') SetTimeout(function() error('must not run') end, 100)");
    // The ten ticks after the reload make 160 ms, so the 100 ms timer does come due. Had it run
    // its function, the error would be in the log.
    launcher->game().reload();
    for (int i = 0; i < 10; ++i)
        host.tick(16);
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(DebugModulesTest, DebugKeysGoToTheFeedbackReports) {
    eval("require('core.game.debug') SetDebugKey('level', 12)");
    const Value* entry = DebugExtraInfo::Instance().info.find("level");
    ASSERT_NE(entry, nullptr);
    // The number is stored as text, so the report holds "12" and not 12.
    EXPECT_EQ(*entry, Value("12"));
}

#if defined(GEMVALE_DEVELOPER)
TEST_F(DebugModulesTest, AShortcutOfCtrlShiftAndDBindsDWithBothBitsAndItsSourceIsCompiledOnce) {
    eval(
        "require('core.game.debug') hits = 0 Hotkey('ctrl+shift+d', 'hits = hits + 1 return "
        "true')");
    kestrel::platform::KeyEvent key;
    key.keyCode = 'D';
    // Ctrl alone must not trigger a shortcut that also asks for Shift, so the count stays 0 here.
    // The two presses with both bits then make it 2.
    key.ctrlKey = true;
    host.stage().key(key);
    EXPECT_EQ(eval("return hits"), Value(0));
    key.shiftKey = true;
    host.stage().key(key);
    host.stage().key(key);
    EXPECT_EQ(eval("return hits"), Value(2));
    // The source is compiled when it is bound, so a syntax error shows up in the Hotkey call and
    // not at the key press. The size of 1 below confirms that the broken shortcut wasn't added.
    EXPECT_NE(error("Hotkey('f2', 'x = = 1')"), "no error");
    EXPECT_EQ(launcher->game().context().hotkey()->size(), 1u);
    // A failing action is logged under its shortcut and answers false.
    eval("Hotkey('f3', function() error('broken key') end)");
    // Drops the Ctrl and Shift bits of the presses above, which would keep a plain f3 from
    // matching.
    key = {};
    key.keyCode = 114;
    host.stage().key(key);
    const auto errors = log.at("error");
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 tests for a prefix: the message must begin with the shortcut's name,
    // whatever Lua adds after it.
    EXPECT_EQ(errors.back().text.rfind("Lua error in hotkey f3:", 0), 0u) << errors.back().text;

    launcher->game().reload();
    // Shortcuts hold functions of the Lua context they were bound in, so they must not outlast it.
    EXPECT_EQ(launcher->game().context().hotkey()->size(), 0u);
}

TEST_F(DebugModulesTest, TheWorldClockMovesByWholeSecondsAndTheOffsetIsStored) {
    // ResetTime() comes first to drop any stored offset. 3600.9 counts as 3600 and -0.5 as 0;
    // rounding down would turn the latter into -1 and leave 3599.
    eval("require('core.game.debug') ResetTime() AdvanceTime(3600.9) AdvanceTime(-0.5)");
    EXPECT_EQ(kestrel::WorldTime::Instance().offset(), 3600);
    EXPECT_EQ(kestrel::UserPrefs::Instance().read("time_offset"), Value(3600));
    eval("ResetTime()");
    // A reset stores 0, so the next start doesn't bring the old offset back.
    EXPECT_EQ(kestrel::UserPrefs::Instance().read("time_offset"), Value(0));
}

TEST_F(DebugModulesTest, PatchFilesRunInNameOrderAndABrokenOneMakesTheCallFail) {
    eval("require('core.game.debug')");
    // Without a project the call logs its complaint and returns, even outside a coroutine: this
    // check comes before the one for the coroutine tested at the end.
    eval("ApplyPatches()");
    EXPECT_EQ(log.at("error").back().text, "'project' variable is not set");

    const std::filesystem::path project = kestrel::testsupport::MakeTempFolder("gemvale-patches");
    std::filesystem::create_directories(project / "data" / "patches");
    kestrel::DeveloperData::Instance().write("project", Value(project.string()));
    runAsync("ok, list = ApplyPatches()");
    // An empty patch folder is a success with an empty list, not an error.
    EXPECT_EQ(eval("return tostring(ok) .. ' ' .. #list"), Value("true 0"));

    // Written in the reverse of name order on purpose. b.lua appends to what a.lua sets, so
    // running it first would fail on a nil "order". Each stream is a temporary that closes at the
    // end of its statement, so the file is complete before the patches run.
    std::ofstream(project / "data" / "patches" / "b.lua") << "order = order .. 'b'";
    std::ofstream(project / "data" / "patches" / "a.lua") << "order = 'a'";
    runAsync("ok, list = ApplyPatches()");
    EXPECT_EQ(eval("return tostring(ok) .. ' ' .. #list .. ' ' .. order"), Value("true 2 ab"));

    std::ofstream(project / "data" / "patches" / "c.lua") << "x = = 1";
    runAsync("ok, why = ApplyPatches()");
    EXPECT_EQ(eval("return ok"), Value(false));
    // The reason names the broken file, so the author of several patches can find it.
    EXPECT_NE(eval("return why").asString().find("c.lua"), std::string::npos);
    EXPECT_NE(error("ApplyPatches()").find("must be called from a coroutine"), std::string::npos);
    std::filesystem::remove_all(project);
}

TEST_F(DebugModulesTest, SoundsReloadNeedsItsFlagAndThenRunsTheProjectsSoundScript) {
    eval("require('core.game.debug')");
    EXPECT_NE(error("SoundsReload()").find("'audio_reload' not set"), std::string::npos);
    eval("CaptureAudioReload()");
    // The captured folder is the application directory given to the launcher in SetUp.
    EXPECT_EQ(kestrel::DeveloperData::Instance().read("audio_reload"), Value("/opt/gemvale"));

    const std::filesystem::path folder = kestrel::testsupport::MakeTempFolder("gemvale-sounds");
    const std::filesystem::path script = folder / "data/scripts/game/config/sounds.lua";
    std::filesystem::create_directories(script.parent_path());
    std::ofstream(script) << "sounds_loaded = true";
    // Replaces the captured directory, so that the script is looked up under the temporary folder.
    kestrel::DeveloperData::Instance().write("audio_reload", Value(folder.string()));
    runAsync("ok, result = SoundsReload()");
    // Three values in a row: the call's success, its result, and the global that proves the
    // project's script really ran.
    EXPECT_EQ(eval("return tostring(ok) .. tostring(result) .. tostring(sounds_loaded)"),
              Value("truetruetrue"));

    // A failing script still ends the collection's reload: the sample in use is kept.
    kestrel::AudioCollection& audio = *launcher->game().context().audio();
    // Takes one reference to the sample before the failing reload; the count must still be 1
    // afterwards.
    audio.load_sample("click");
    // Opening the stream again truncates the file, so the failing line replaces the earlier
    // script.
    std::ofstream(script) << "error('bad sounds')";
    runAsync("ok, result = SoundsReload()");
    EXPECT_EQ(eval("return ok"), Value(false));
    ASSERT_NE(audio.loadInfo("click"), nullptr);
    EXPECT_EQ(audio.loadInfo("click")->refs, 1);
    EXPECT_NE(eval("return result").asString().find("bad sounds"), std::string::npos);
    std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace match3
