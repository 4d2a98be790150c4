/*
 * Runs the game's launcher on a headless host, in developer builds, to check when the console
 * exists, how a key opens it and which Lua context its commands run in. A test calls start() with
 * the developer flag and a start script, then sends keys and typed commands and reads the
 * console's log. Input takes effect over host ticks, so the helpers advance some frames before a
 * result is read. The developer flags are process-wide and TearDown clears them.
 */
#if defined(GEMVALE_DEVELOPER)

#include <gtest/gtest.h>

#include <string>

#include "app/console/Console.h"
#include "config/DeveloperData.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Value;

// The game's launcher on a headless host, with the developer flag "developer" as given and a
// start script that succeeds (and reports the end of preloading, so that the preloader has left
// the stage's native layer to the console) or fails.
class ConsoleWiringTest : public ::testing::Test {
protected:
    void start(bool developer,
               const std::string& script =
                   "package.loaded['game.controller.app'] = {tick = function() end} x = 1 "
                   "require('core.game.utils').PreloadingReady()") {
        // The flag is written before the launcher is made, since the launcher's start decides
        // whether there is a console.
        kestrel::DeveloperData::Instance().write("developer", Value(developer));
        kestrel::HostDescription description;
        description.stage = &host.stage();
        // The factory builds a fresh file system on each call and holds the script by value: a
        // game reload needs the startup file again, long after start() has returned.
        launcher = std::make_unique<GameLauncher>(
            GameAppSettings{[script] {
                                auto fs = std::make_shared<kestrel::luatest::MemoryFileSystem>();
                                fs->files["/scripts/startup.lua"] =
                                    kestrel::ByteArray::fromString(script);
                                return fs;
                            },
                            {},
                            ""},
            description);
        host.setFrameHandler([this] { launcher->frameTick(); });
        // Ten frames of 16 ms, 160 ms of host time, for the start script to run.
        ticks(10);
    }
    void TearDown() override {
        kestrel::DeveloperData::Instance().write("developer", Value(nullptr));
        kestrel::DeveloperData::Instance().write("skip-errors", Value(nullptr));
        // The launcher goes before the process-wide state it uses is reset.
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            host.tick(16);
    }
    // Sends the key down and then up, as a real press does, so that no key stays held for the next
    // one.
    void press(int32_t code) {
        kestrel::platform::KeyEvent event;
        event.keyCode = code;
        launcher->key(event);
        event.down = false;
        launcher->key(event);
        ticks(2);
    }
    // Types the command into the console's field and sends it.
    std::string command(const std::string& code) {
        host.stage().textEntry().type(code);
        kestrel::platform::KeyEvent enter;
        enter.keyCode = kestrel::platform::keys::Enter;
        host.stage().textEntry().key(enter);
        ticks(2);
        // The newest answer stands at index 0, so this reads the right entry however many commands
        // came before.
        return console()->log().at(0);
    }
    kestrel::Console* console() { return launcher->application().console(); }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(ConsoleWiringTest, WithoutTheDeveloperFlagThereIsNoConsole) {
    start(false);
    EXPECT_EQ(console(), nullptr);
    press(kestrel::platform::keys::Backquote);
    // Without a console the key must leave the native layer empty too.
    EXPECT_TRUE(host.stage().natives().empty());
}

TEST_F(ConsoleWiringTest, TheKeyTogglesTheConsoleWhichRunsCommandsInTheGamesContext) {
    start(true);
    ASSERT_NE(console(), nullptr);
    EXPECT_FALSE(console()->isShowed());
    // The console gets its script machine when needed: it has none while it hasn't been shown.
    EXPECT_EQ(console()->scriptMachine(), nullptr);
    press(kestrel::platform::keys::Backquote);
    ASSERT_TRUE(console()->isShowed());
    EXPECT_EQ(host.stage().natives().size(), 1u);
    // The start script set x = 1, so the answer 2 shows that the command ran in the game's own Lua
    // context.
    EXPECT_EQ(command("x + 1"), "<font color=\"#ffffff\">2</font>");
    EXPECT_EQ(command("1, \"a\""), "<font color=\"#ffffff\">1,\"a\"</font>");
    press(kestrel::platform::keys::Backquote);
    EXPECT_FALSE(console()->isShowed());
    EXPECT_TRUE(host.stage().natives().empty());
}

TEST_F(ConsoleWiringTest, AReloadGivesTheConsoleAMachineOverTheNewContext) {
    start(true);
    press(kestrel::platform::keys::Backquote);
    // Sets a global in the old context alone; the start script doesn't know it.
    command("do y = 7 end");
    kestrel::IScriptMachine* before = console()->scriptMachine();
    launcher->game().reload();
    ticks(3);
    ASSERT_NE(console()->scriptMachine(), nullptr);
    EXPECT_NE(console()->scriptMachine(), before);
    // y died with the old context, while x is 1 again because the start script ran once more in
    // the new one.
    EXPECT_EQ(command("y, x"), "<font color=\"#ffffff\">nil,1</font>");
}

TEST_F(ConsoleWiringTest, AFailedStartScriptOpensTheConsoleWithItsError) {
    // No crash report, whose sending would outlive the test.
    kestrel::DeveloperData::Instance().write("skip-errors", Value(true));
    start(true, "error('no start')");
    // No key was pressed: the failure itself has opened the console.
    ASSERT_TRUE(console()->isShowed());
    EXPECT_NE(console()->shownMarkup().find("Startup script failed"), std::string::npos);
}

}  // namespace
}  // namespace match3

#endif
