/*
 * Starts a bare game on a headless host and drives it by keys, Lua calls and frames, judging the
 * result mostly from the captured log. A start is recognised by the line the startup script ends
 * with, so restart tests compare a running count of those lines before and after an action.
 * Developer data, such as the flag, the project and the reload script, is reached through one
 * shared instance, so values written by a test have to be cleared again before the next. Some
 * cases exist only in developer builds, and one returns early in the others.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "async/Async.h"
#include "config/DeveloperData.h"
#include "lifecycle/Application.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace match3 {
namespace {

using kestrel::Value;

// The call depends on T, so a class without onLuaFile makes this false instead of stopping the
// build.
template <class T>
constexpr bool HasLuaFileEntry = requires(T& app) {
    app.onLuaFile(std::vector<std::string>{});
};

TEST(GameAppBuild, LocalLuaFilesHaveAnEntryOnlyInDeveloperBuilds) {
    EXPECT_EQ(HasLuaFileEntry<GameApp>, kestrel::DeveloperData::DeveloperBuild);
}

class GameAppTest : public ::testing::Test {
protected:
    // The log capture is a member and so exists before this launch, which is why the first start
    // is already counted when a test body begins.
    void SetUp() override { launcher = kestrel::shelltest::LaunchBareGame(host); }
    void TearDown() override {
        if (kestrel::DeveloperData::DeveloperBuild)
            kestrel::DeveloperData::Instance().write("developer", Value(nullptr));
        // The crash handler's answer to the error lines under test (a report, then the restart
        // attempt) is over before the next test.
        for (int i = 0; i < 80; ++i)
            host.tick(100);
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    // Counts since the fixture was made and is not reset, so expected values add up: 1 after the
    // launch, 2 after one restart, 3 after the next.
    int starts() const {
        int n = 0;
        for (const auto& l : log.lines)
            n += l.text == "Startup script done!";
        return n;
    }
    void press(int32_t code, bool ctrl = false, bool command = false) {
        kestrel::platform::KeyEvent event;
        event.keyCode = code;
        event.ctrlKey = ctrl;
        event.commandKey = command;
        launcher->key(event);
        for (int i = 0; i < 3; ++i)
            host.tick(16);
    }

    // Frames with real time passing, until the start count reaches `until` (0: one round).
    void settle(int until) {
        // At most 400 rounds, which is 8 seconds of host time but may be under one of real time;
        // the sleep gives commands run outside the host time to finish. Running out is silent, so
        // callers check the count afterwards.
        for (int i = 0; i < 400 && (until == 0 ? i < 1 : starts() < until); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host.tick(20);
        }
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(GameAppTest, TheReloadKeysNeedTheDeveloperFlag) {
    ASSERT_EQ(starts(), 1);
    press(kestrel::platform::keys::F5);
    press(82, true);
    EXPECT_EQ(starts(), 1);
    if (!kestrel::DeveloperData::DeveloperBuild)
        return;
    // With the flag set but no project, the key is taken, yet the reload ends in an error and the
    // start count stays at 1.
    kestrel::DeveloperData::Instance().write("developer", Value(true));
    // The developer reload runs the project's resource build first.
    press(kestrel::platform::keys::F5);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(log.at("error").back().text, "'project' variable not set");
    const std::filesystem::path project = kestrel::testsupport::MakeTempFolder("gemvale-build");
    std::filesystem::create_directories(project / "config");
    // The standard command "true" ignores its arguments and exits with 0, so the build step
    // succeeds without Python.
    std::ofstream(project / "config" / "env.json") << R"({"PYTHON_BIN": "true"})";
    kestrel::DeveloperData::Instance().write("project", Value(project.string()));
    press(kestrel::platform::keys::F5);
    settle(2);
    EXPECT_EQ(starts(), 2);
    // Without a modifier the same key code restarts nothing; with Command it does.
    press(82);
    EXPECT_EQ(starts(), 2);
    press(82, false, true);
    settle(3);
    EXPECT_EQ(starts(), 3);

    // "false" exits with 1, the number at the end of the expected error, and a failed build leaves
    // the running game as it is.
    std::ofstream(project / "config" / "env.json") << R"({"PYTHON_BIN": "false"})";
    press(kestrel::platform::keys::F5);
    for (int i = 0; i < 300 && log.at("error").back().text.rfind("resource build failed", 0) != 0;
         ++i)
        settle(0);
    EXPECT_EQ(log.at("error").back().text, "resource build failed: 1");
    EXPECT_EQ(starts(), 3);
    // TearDown clears only the developer flag, so the project is cleared here.
    kestrel::DeveloperData::Instance().write("project", Value(nullptr));
    std::filesystem::remove_all(project);
}

#if defined(GEMVALE_DEVELOPER)
TEST_F(GameAppTest, TheScriptsRestartRunsTheReloadScriptFirstAndOnlyAfterItsSuccess) {
    ASSERT_EQ(starts(), 1);
    kestrel::DeveloperData::Instance().write(
        "reload-script",
        Value(kestrel::ValueArray{Value("sh"), Value("-c"), Value("echo packed")}));
    kestrel::luatest::Eval(*launcher->game().context().mainLua(), "Restart()");
    settle(2);
    EXPECT_EQ(starts(), 2);
    bool traced = false;
    for (const auto& l : log.lines)
        traced |= l.sender == "run" && l.text == "> packed\n";
    EXPECT_TRUE(traced);

    kestrel::DeveloperData::Instance().write("reload-script",
                                             Value(kestrel::ValueArray{Value("false")}));
    // The log may hold no error yet, so the wait below tests for empty before it reads the last
    // one.
    kestrel::luatest::Eval(*launcher->game().context().mainLua(), "Restart()");
    for (int i = 0; i < 300 && (log.at("error").empty() ||
                                log.at("error").back().text.rfind("Restart failed", 0) != 0);
         ++i)
        settle(0);
    EXPECT_EQ(log.at("error").back().text, "Restart failed: reload script failed with 1");
    EXPECT_EQ(starts(), 2);
    kestrel::DeveloperData::Instance().write("reload-script", Value(nullptr));
}
#endif

TEST_F(GameAppTest, AResetForgetsTheRetryLadders) {
    auto before = RetryWithNetwork::MakeStrategy({5});
    auto slot = before->takeNextSlot();
    launcher->game().reset();
    RetryWithNetwork::Notify();
    host.tick(16);
    EXPECT_EQ(slot->status(), kestrel::Promise::StatusPending);
    // The counterpart to the pending slot: a slot taken after the reset is released by the same
    // Notify, so the first stayed pending because of the reset and not because Notify had stopped
    // working.
    auto after = RetryWithNetwork::MakeStrategy({5});
    auto released = after->takeNextSlot();
    RetryWithNetwork::Notify();
    host.tick(16);
    EXPECT_EQ(released->status(), kestrel::Promise::StatusFulfilled);
    before->dispose();
    slot->suppress();
}

#if defined(GEMVALE_DEVELOPER)
TEST_F(GameAppTest, LocalLuaFilesRunInTurnAndAFailureDoesNotStopTheNext) {
    const std::filesystem::path folder = kestrel::testsupport::MakeTempFolder("gemvale-luafile");
    const std::string bad = (folder / "bad.lua").string();
    const std::string good = (folder / "good.lua").string();
    std::ofstream(bad) << "error('refused')";
    std::ofstream(good) << "ran_good = true";
    launcher->game().onLuaFile({bad, good});
    // The good file comes second, so its global turning true shows that the run got past the
    // failing one.
    for (int i = 0; i < 100 && kestrel::luatest::Eval(*launcher->game().context().mainLua(),
                                                      "return ran_good") != Value(true);
         ++i)
        host.tick(16);
    std::filesystem::remove_all(folder);
    std::vector<std::string> lines;
    for (const auto& l : log.lines)
        if (l.sender == "runscript")
            lines.push_back(l.text);
    ASSERT_EQ(lines.size(), 2u);
    // Lua puts the chunk's name and line before an error's text, hence the path twice and ":1:";
    // only the beginning is compared, so text may follow.
    EXPECT_EQ(lines[0].rfind("Failed to run " + bad + ": " + bad + ":1: refused", 0), 0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Successfully executed " + good + "!");
}
#endif

}  // namespace
}  // namespace match3
