// What the launcher wires at start-up: the debug service's address, the version checker's
// update source, the invocation observer of the applications, the address opener and the
// analytics fan-out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsAmplitude.h"
#include "app/EnvironmentConfig.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/debug/DebugServer.h"
#include "match3/service/HostSession.h"
#include "match3/service/app/AppInvokeObserver.h"
#include "match3/service/app/OpenURL.h"
#include "platform/Desktop.h"
#include "platform/StorageFolder.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "updater/VersionChecker.h"

namespace match3 {
namespace {

// Reads the whole settings file into a string and parses it. The open is not checked here: if it
// fails, `text` stays empty and FromJson gets an empty string.
std::shared_ptr<const kestrel::EnvironmentConfig> TestEnvironment() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<kestrel::EnvironmentConfig>(
        kestrel::EnvironmentConfig::FromJson(text.str()));
}

const kestrel::platform::SystemInfo Desktop{"Desktop", "Linux 6.1", "1.0", 96};
// Shares its first field with Desktop; the system strings that name iOS are what lead the version
// checker test to the "ios_app" entry.
const kestrel::platform::SystemInfo IPhone{"Desktop", "iPhone OS 14", "IOS 14.2", 326};
// Differs from Desktop only in the first field, "PlugIn", so that field alone turns the launch
// into a page that takes no invocations.
const kestrel::platform::SystemInfo WebPage{"PlugIn", "Linux 6.1", "1.0", 96};

class RecordingOpener : public kestrel::platform::IAddressOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Filling package.loaded makes a later require of the controller return this stub instead of
// looking for a file. The two handlers copy their argument into the globals `notified` and
// `edited`, which global() reads back.
constexpr const char* StartScript =
    "package.loaded['game.controller.app'] = {tick = function() end}\n"
    "function OnNotificationOpened(type) notified = type end\n"
    "function OpenEditor(path) edited = path end\n";

class GameWiringTest : public ::testing::Test {
protected:
    GameWiringTest() {
        folder_ = kestrel::testsupport::MakeTempFolder("gemvale-wiring");
        previousFolder_ = kestrel::platform::StorageFolder::set(folder_);
    }
    // The launcher goes first, while the opener and the stage it was given still exist and before
    // the process-wide services are reset under it. The folder is deleted only once the previous
    // one is set again.
    ~GameWiringTest() override {
        launcher.reset();
        AppInvokeObserver::ResetForTesting();
        kestrel::VersionChecker::Instance().resetForTesting();
        DebugServer::Instance().configure("");
        kestrel::shelltest::ResetProcessWide();
        kestrel::platform::StorageFolder::set(previousFolder_);
        std::filesystem::remove_all(folder_);
    }

    // Launches on the given system with a one-script file system in memory. Null constants mean a
    // launch without build settings. The launcher keeps pointers into this fixture, so it must not
    // outlive it.
    void start(const kestrel::platform::SystemInfo& system,
               std::shared_ptr<const kestrel::EnvironmentConfig> constants) {
        kestrel::HostDescription description;
        description.system = system;
        description.stage = &host.stage();
        GameAppSettings settings{
            [] {
                auto fs = std::make_shared<kestrel::luatest::MemoryFileSystem>();
                fs->files["/scripts/startup.lua"] = kestrel::ByteArray::fromString(StartScript);
                return fs;
            },
            {},
            ""};
        settings.environment = std::move(constants);
        settings.addressOpener = &opener;
        launcher = std::make_unique<GameLauncher>(std::move(settings), description);
        // The handler dereferences `launcher` on each frame, so after launcher.reset() the host
        // must not tick until start() has made a new one.
        host.setFrameHandler([this] { launcher->frameTick(); });
    }
    void tick(int frames = 10) {
        for (int i = 0; i < frames; ++i)
            host.tick(16);
    }
    // Reads a Lua global as text. The value is copied out before the stack top is restored,
    // because Lua may collect a string once it is popped.
    std::optional<std::string> global(const char* name) {
        kestrel::LuaContext& lua = *launcher->game().context().mainLua();
        const int top = lua.getTop();
        lua.getGlobal(name);
        std::optional<std::string> value = lua.toStringOrNull(-1);
        lua.setTop(top);
        return value;
    }
    bool logged(const std::string& text) const {
        for (const auto& l : log.lines)
            if (l.text == text)
                return true;
        return false;
    }

    std::shared_ptr<const kestrel::EnvironmentConfig> environment = TestEnvironment();
    RecordingOpener opener;
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    // Declared after the opener, host and log, so it is destroyed before them even without the
    // explicit reset.
    std::unique_ptr<GameLauncher> launcher;

private:
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
};

TEST_F(GameWiringTest, TheDebugServiceTakesItsAddressFromTheBuildsConstants) {
    start(Desktop, environment);
    tick();
    EXPECT_EQ(DebugServer::Instance().url(), "https://game.example.test/api/debug");
    EXPECT_EQ(DebugServer::Instance().url(), environment->text("DEBUG_URL"));
    launcher.reset();
    kestrel::shelltest::ResetProcessWide();
    // Clears the address left by the first launch; otherwise the empty address expected below
    // could not be told from a leftover one.
    DebugServer::Instance().configure("");
    start(Desktop, nullptr);
    tick();
    EXPECT_EQ(DebugServer::Instance().url(), "");
}

TEST_F(GameWiringTest, TheVersionCheckerAndTheFanOutAreSetUpWithTheLauncher) {
    start(IPhone, environment);
    const kestrel::Value iosUpdates =
        *environment->get("UPDATES_CONFIG").asRecord()->find("ios_app");
    EXPECT_EQ(kestrel::VersionChecker::Instance().config(), iosUpdates);
    // Fatal on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(HostSession::Instance().analyticsSinks.empty());
    EXPECT_TRUE(dynamic_cast<kestrel::AnalyticsAmplitude*>(
        HostSession::Instance().analyticsSinks.back().get()));
    // The update opens the install address through the host's opener.
    kestrel::VersionChecker::DoUpdate();
    EXPECT_EQ(opener.opened,
              std::vector<std::string>{"https://game.example.test/install/install-ios.html"});
}

TEST_F(GameWiringTest, OpenURLUsesTheHostsOpenerWhileTheLauncherLives) {
    start(Desktop, environment);
    OpenURL("https://vk.example.test/group");
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://vk.example.test/group"});
    launcher.reset();
    OpenURL("https://vk.example.test/other");
    // The recorder belongs to the fixture and survives the launcher, so a count still at 1 shows
    // that the second address never reached it.
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(GameWiringTest, InvocationsReachTheScriptsOnceTheyAreUp) {
    start(Desktop, environment);
    ASSERT_TRUE(AppInvokeObserver::Instance());
    // Before the start script has run, the events are held.
    launcher->invoke({"gemvale://bynotif?type=daily"});
    // A bare path goes to OpenEditor, while the bynotif address above passes its `type` value to
    // OnNotificationOpened.
    launcher->invoke({"/levels/first.match3"});
    tick();
    EXPECT_EQ(AppInvokeObserver::Instance()->receiver(), &launcher->game());
    EXPECT_EQ(global("notified"), "daily");
    EXPECT_EQ(global("edited"), "/levels/first.match3");
    // Later ones arrive at once.
    launcher->invoke({"gemvale://bynotif?type=weekly"});
    // No tick comes between the call and this check, so delivery has to happen inside invoke().
    EXPECT_EQ(global("notified"), "weekly");
    // The launcher's end leaves no receiver behind.
    launcher.reset();
    // The observer itself outlives the launcher and only its receiver is cleared; the fixture's
    // destructor then resets the observer for the next test.
    EXPECT_EQ(AppInvokeObserver::Instance()->receiver(), nullptr);
}

TEST_F(GameWiringTest, APageTakesNoInvocations) {
    start(WebPage, environment);
    EXPECT_EQ(AppInvokeObserver::Instance(), nullptr);
    // With no observer the call must still return normally; its list holds one argument, hence the
    // "1 ignored" in the log.
    launcher->invoke({"gemvale://bynotif?type=daily"});
    EXPECT_TRUE(logged("This host takes no invocation arguments; 1 ignored"));
}

}  // namespace
}  // namespace match3
