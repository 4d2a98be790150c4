/*
 * Runs whole start-ups of the game launcher on a headless host and judges them mainly by the
 * captured log lines. A test picks the content (an in-memory tree, the test store or a
 * byte-counting source), builds the launcher through the fixture, then moves time on by ticking
 * the host, whose frame handler drives the launcher. Much of what a start touches is process-wide,
 * such as the session, the log and the host session, so a launcher is destroyed and those services
 * are reset before the next start. Captured lines pile up across reloads, so tests that expect a
 * line again clear the log or count occurrences. The settings and host checks at the edges work
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/BuildID.h"
#include "app/PreloadProgress.h"
#include "app/Session.h"
#include "async/Async.h"
#include "audio/AudioContext.h"
#include "display/resource/ResourceTag.h"
#include "display/scene/SceneContainer.h"
#include "error/Error.h"
#include "lifecycle/Application.h"
#include "log/Logger.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "platform/StorageFolder.h"
#include "platform/WallClock.h"
#include "promise/Promise.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "text/Locale.h"
#include "text/TextManager.h"
#include "vfs/android/AndroidFS.h"
#include "vfs/index/IndexedContentFS.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::Value;

// The launcher is not built in a SetUp, because tests differ in content, page parameters and
// runtime and some start more than once. Each test calls start or startOn itself.
class StartupSmokeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The launcher goes before the services are reset: its destruction still acts on the
        // process-wide log, whose buffer it takes off.
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    void start(std::function<std::shared_ptr<kestrel::IVirtualFileSystem>()> vfs,
               kestrel::Record page = {}, std::string playerType = "Desktop", bool web = false) {
        kestrel::HostDescription description;
        description.web = web;
        description.system = {std::move(playerType), "Linux 6.1", "1.0", 96};
        description.screenWidth = 1280;
        description.screenHeight = 720;
        description.applicationDirectory = "/opt/gemvale";
        // A stage is required; without one the launcher's constructor throws "the host gives no
        // stage".
        description.stage = &host.stage();
        // Assigning over a live launcher would build the new one before the old one is destroyed.
        // Tests that start twice therefore reset the launcher themselves first.
        launcher =
            std::make_unique<GameLauncher>(GameAppSettings{std::move(vfs), page, ""}, description);
        // The handler looks the launcher up at each frame, so it drives whichever one is current.
        // Between launcher.reset() and the next start the pointer is null and the host must not be
        // ticked.
        host.setFrameHandler([this] { launcher->frameTick(); });
    }
    void startOn(std::map<std::string, std::string> files) {
        // The factory owns a copy of the map and builds a fresh file system at each call, so no
        // two calls share a tree. An empty map gives a store without a start script.
        start([files] {
            auto fs = std::make_shared<kestrel::luatest::MemoryFileSystem>();
            for (auto& [path, text] : files)
                fs->files[path] = ByteArray::fromString(text);
            return fs;
        });
    }
    // Ticks until a line with the text arrives (at most 300 frames of 16 ms).
    void tickUntil(const std::string& text) {
        // The text is looked for before each tick, so a line that is already in the log ends the
        // wait without running a frame. After a reload, wait on count() instead.
        for (int i = 0; i < 300 && !has(text); ++i)
            host.tick(16);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on with
        // its next statement.
        ASSERT_TRUE(has(text)) << text;
    }
    bool has(const std::string& text) const { return indexOf(text) >= 0; }
    // Compares whole texts, not parts. Lua prints are logged as quoted strings, so they must be
    // searched with their quotes, as in "\"playing\"". A missing text gives -1, which is below
    // every real index, so an order check means something only when the earlier line is known to
    // be there.
    int indexOf(const std::string& text) const {
        for (size_t i = 0; i < log.lines.size(); ++i)
            if (log.lines[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                              [&](const auto& l) { return l.text == text; }));
    }
    // The texts of the lines from the first with `from` on, of the given senders.
    std::vector<std::string> texts(const std::vector<std::string>& senders) const {
        // Scans all captured lines and keeps log order across the senders. A test that wants only
        // a later stretch clears log.lines first.
        std::vector<std::string> out;
        for (const auto& l : log.lines)
            if (std::find(senders.begin(), senders.end(), l.sender) != senders.end())
                out.push_back(l.text);
        return out;
    }

    // Members are destroyed in reverse order, so the host and the log capture, declared first,
    // outlive the launcher that uses them.
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(StartupSmokeTest, StartsOnTheContentStoreAndTicksTheController) {
    start([] { return GameLauncher::PackageStore(GEMVALE_TEST_DATA "/app-store"); },
          kestrel::Record{{"lang", "en"}, {"auth_key", "s3cret"}, {"sessionToken", "t0k"}});
    // Frames are stepped one by one here because the exact frame matters: PreInit must be absent
    // after two and present after the third, with the GPU wait begun but initialization not yet
    // done.
    host.tick(16);
    host.tick(16);
    EXPECT_FALSE(has("PreInit"));
    host.tick(16);
    EXPECT_TRUE(has("Waiting for the GPU context"));
    EXPECT_FALSE(has("Initialization done"));
    tickUntil("Startup script done!");
    // One very long frame and one without time feed the last two expected ticks, dt=0.100 and
    // dt=0.000.
    host.tick(2000);
    host.tick(0);

    const std::string storage = kestrel::platform::StorageFolder::path().string();
    // Only these four senders are compared, so lines from other parts of the shell can come and go
    // without breaking the exact list.
    EXPECT_EQ(
        texts({"app", "build", "lua-print", "lua-startup"}),
        (std::vector<std::string>{
            "PreInit",
            kestrel::BuildID::ID,
            R"(Page parameters: {"lang":"en","auth_key":"<hidden>","sessionToken":"<hidden>"})",
            "OS: Linux 6.1",
            "Runtime: Desktop@1.0",
            "Resolution: 1280x720@96",
            "Application directory: /opt/gemvale",
            "Application storage: " + storage,
            "Waiting for the GPU context",
            "Initialization done",
            "\"startup: loading the script pack\"",
            "\"controller: ready\"",
            "\"startup: the script pack is loaded\"",
            "Startup script done!",
            // The tick runs in every pass of the drain that ran the start script.
            "\"tick 1 dt=0.000\"",
            "\"tick 2 dt=0.000\"",
            // After 2 s the step is clamped to 0.1 s; a frame without time gives 0.
            "\"tick 3 dt=0.100\"",
            "\"tick 4 dt=0.000\"",
        }));
    // The list above covers four senders. This loop reads every captured line, so the auth key's
    // value may not slip out through any other sender either.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
}

TEST_F(StartupSmokeTest, SessionTrackingStartsBeforePreInitWithATenMinutePeriod) {
    struct FixedWallClock : kestrel::platform::IWallClock {
        int64_t epochMs() override { return 10000000; }
    } wall;
    // The clock is process-wide and the installed one lives on this test's stack, so the previous
    // clock is kept and put back at the end.
    kestrel::platform::IWallClock* previous = kestrel::platform::WallClock::install(&wall);
    kestrel::platform::LocalRecords& records = kestrel::platform::LocalRecords::current();
    const std::string name = kestrel::Session::RECORD_NAME, path = kestrel::Session::LOCAL_PATH;
    struct Case {
        int64_t awayMs;
        std::string line;
    };
    // The limit is 600000 ms, and the cases lie one second to each side. With the clock at
    // 10000000, 599000 ms away means lastWatch 9401000 and session 1000 is resumed; 601000 ms away
    // means lastWatch 9399000 and a new session begins, with the clock's time as its id.
    for (const Case& c :
         {Case{599000, "Restored session: 1000"}, Case{601000, "Started session: 10000000"}}) {
        SCOPED_TRACE(c.line);
        // The record has to be in place before the launcher starts, as the start decides from it
        // whether to resume.
        records.write(name, path,
                      {{"session", R"({"active":false,"id":1000,"lastWatch":)" +
                                       std::to_string(10000000 - c.awayMs) + "}"}});
        startOn({});
        for (int i = 0; i < 3; ++i)
            host.tick(16);
        ASSERT_TRUE(has(c.line));
        EXPECT_LT(indexOf(c.line), indexOf("PreInit"));
        // The 14 characters are exactly {"active":true, so the check shows that the stored record,
        // written above as inactive, has been rewritten, whatever id and time follow.
        EXPECT_EQ(records.read(name, path)[0].second.substr(0, 14), R"({"active":true)");
        // The second case needs a start from scratch: no launcher, fresh services, and no lines of
        // the first case that has() or indexOf() could find.
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
        log.lines.clear();
    }
    kestrel::platform::WallClock::install(previous);
}

// A content store whose one file, the start script, reports its bytes as it arrives (as the
// store over HTTP does).
class CountingSource : public kestrel::IContentSource {
public:
    static constexpr const char* Script = "print('counted')";
    kestrel::PromisePtr loadIndex() override {
        // The index is one line: a run of 40 letters, a space and the path. The promise is already
        // resolved, so loading it needs no outside event.
        return kestrel::Promise::Resolve(Value(std::make_shared<ByteArray>(
            ByteArray::fromString(std::string(40, 'a') + " scripts/startup.lua\n"))));
    }
    void parseIndex(const ByteArray& bytes, kestrel::IndexMap& index,
                    kestrel::IndexDirectoryRecord& root) override {
        // Parsing is handed to the Android store's reader, so the line built in loadIndex must
        // keep the format which that reader accepts.
        kestrel::AndroidFS::ParseIndex(bytes, index, root);
    }
    kestrel::PromisePtr loadContent(const std::string&, const std::string&,
                                    std::function<void(double)> addBytes) override {
        // Reports the full size, 16 bytes, in one step before handing out the content. The path
        // arguments are ignored, as there is just one file.
        addBytes(static_cast<double>(std::string(Script).size()));
        return kestrel::Promise::Resolve(
            Value(std::make_shared<ByteArray>(ByteArray::fromString(Script))));
    }
    std::optional<std::string> addressOf(const std::string&) override { return std::nullopt; }
};

TEST_F(StartupSmokeTest, TheContentLoadedAtStartUpFeedsThePreloadersProgressRule) {
    const int64_t bytes = static_cast<int64_t>(std::string(CountingSource::Script).size());
    // The same 16 bytes arrive under both runtimes, so a difference in the bar can come only from
    // the runtime.
    for (const std::string runtime : {"PlugIn", "Desktop"}) {
        SCOPED_TRACE(runtime);
        start(
            [] {
                // The file system takes ownership of its source, and each call of the factory
                // makes a new pair.
                return std::make_shared<kestrel::IndexedContentFS>(
                    std::make_unique<CountingSource>(), false);
            },
            {}, runtime);
        // No frame has run yet and no content has arrived, so neither runtime has a bar to show.
        EXPECT_EQ(launcher->preloader().fill(), std::nullopt);
        tickUntil("Startup script done!");
        // The total equals the script's size alone; this source reports no bytes for its index.
        EXPECT_EQ(launcher->contentBytes(), bytes);
        // The desktop runtime shows no bar.
        EXPECT_EQ(
            launcher->preloader().fill(),
            kestrel::PreloadProgress::Fill(static_cast<double>(bytes), 0, runtime == "Desktop"));
        // The expectation above is computed with the same progress rule, so it would also hold if
        // both sides were empty. This check pins down that a bar really exists outside the desktop
        // runtime.
        EXPECT_EQ(launcher->preloader().fill().has_value(), runtime != "Desktop");
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
        log.lines.clear();
    }
}

TEST_F(StartupSmokeTest, TheLauncherInstallsTheLogFileForItsLifetime) {
    startOn({});
    // Three frames are what a start needs to reach PreInit, the line looked for in the buffer
    // below.
    for (int i = 0; i < 3; ++i)
        host.tick(16);
    kestrel::ILogBuffer* buffer = kestrel::Log.getLogBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(buffer->getCollectedLog().toString().find("PreInit"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(kestrel::platform::StorageFolder::path() / "logfile"));
    launcher.reset();
    // The log is asked again instead of using the old pointer, which must not be touched once the
    // launcher is gone.
    EXPECT_EQ(kestrel::Log.getLogBuffer(), nullptr);
}

TEST(GameLauncherSettings, TheResourceKeyComesFromThePackagesSettingsRecord) {
    EXPECT_EQ(GameLauncher::PackageSettings(GEMVALE_TEST_DATA "/app-store").text("ENCRYPTION_KEY"),
              "TestKeyTestKeyTestKeyTestKey");
}

// Each error names the record's file: missing, not JSON, or with a bad setting.
TEST(GameLauncherSettings, ErrorsNameTheSettingsRecord) {
    const std::filesystem::path folder = kestrel::testsupport::MakeTempFolder("gemvale-settings");
    const std::string record = (folder / "settings.json").string();
    // Each call reads the record anew, so the same lambda serves after every rewrite of the file.
    // The "no error" result turns a missing exception into a readable mismatch.
    const auto error = [&] {
        try {
            GameLauncher::PackageSettings(folder.string());
        } catch (const kestrel::Error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error(), "the settings record " + record + " is missing");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before error() reads it. The later write truncates the file, so nothing of this text
    // remains.
    std::ofstream(record) << "{";
    // rfind with position 0 tests for a prefix. Only the file name and the byte position are
    // fixed; the parser's further wording is left open.
    EXPECT_EQ(error().rfind("the settings record " + record + ": invalid JSON at byte 1", 0), 0u)
        << error();
    std::ofstream(record) << "{\"server_base\": \"x\"}";
    EXPECT_EQ(error(), "the settings record " + record +
                           ": environment setting 'server_base' must be a secure web address "
                           "without path or trailing '/'");
    std::filesystem::remove_all(folder);
}

TEST_F(StartupSmokeTest, AMissingStartScriptIsLoggedAndNothingTicks) {
    startOn({});
    const std::string failure =
        "Startup script failed (no_file):\nFile '/scripts/startup.lua' not found";
    tickUntil(failure);
    EXPECT_EQ(log.lines[static_cast<size_t>(indexOf(failure))].level, "error");
    // Without an updater there is nothing to call a controller's tick.
    EXPECT_EQ(launcher->game().updater(), nullptr);
    // The Lua state itself exists and still runs code. rawget bypasses any metatable on _G, so a
    // guard against undefined globals cannot disturb the check for Restart.
    EXPECT_EQ(kestrel::luatest::Eval(*launcher->game().context().mainLua(),
                                     "return rawget(_G, 'Restart') == nil"),
              Value(true));
}

TEST_F(StartupSmokeTest, WithoutAGPUContextTheStartScriptNeverRuns) {
    // The context is held back before the start, so the launcher never sees a ready one until it
    // is released below.
    host.render().hold(true);
    startOn({{"/scripts/startup.lua", "print('ran')"}});
    for (int i = 0; i < 20; ++i)
        host.tick(16);
    // The crash handler is process-wide: a report an earlier start left pending may be sent
    // meanwhile, so only the start-up's own lines are read (the store has no loading pictures
    // either, which the preloader warns about).
    const auto own = std::find_if(log.lines.rbegin(), log.lines.rend(), [](const auto& line) {
        return line.sender != "crashhandler" && line.sender != "loading";
    });
    ASSERT_NE(own, log.lines.rend());
    EXPECT_EQ(own->text, "Waiting for the GPU context");
    // Releasing the context lets the same start-up go on from where it waited; no new launcher is
    // made.
    host.render().hold(false);
    tickUntil("Startup script done!");
    // A loss and restore of the context later repeats nothing.
    host.render().lose();
    host.tick(16);
    EXPECT_EQ(count("Initialization done"), 1);
}

TEST_F(StartupSmokeTest, RestartReloadsAfterTheLuaCallHasReturned) {
    startOn({{"/scripts/startup.lua",
              "runs = 1 package.loaded['game.controller.app'] = {tick = function() end}"}});
    tickUntil("Startup script done!");
    // The shared pointer keeps the old Lua context object alive past the reload, so that
    // disposed() can still be asked.
    std::shared_ptr<kestrel::LuaContext> first = launcher->game().context().mainLua();
    // The chunk goes on after Restart() and returns its value, which shows that the call only
    // requests the reload. The context is still the same and undisposed here, and goes at the next
    // frame.
    EXPECT_EQ(kestrel::luatest::Eval(*first, "Restart() return runs"), Value(1));
    EXPECT_EQ(launcher->game().context().mainLua(), first);
    EXPECT_FALSE(first->disposed());
    host.tick(16);
    EXPECT_TRUE(first->disposed());
    tickUntil("Startup script done!");
    // The first run's line stays in the log, so the second run is recognised by the count reaching
    // 2.
    for (int i = 0; i < 5 && count("Startup script done!") < 2; ++i)
        host.tick(16);
    EXPECT_EQ(count("Startup script done!"), 2);
    kestrel::LuaContext& second = *launcher->game().context().mainLua();
    EXPECT_NE(&second, first.get());
    EXPECT_EQ(kestrel::luatest::Eval(second, "return runs"), Value(1));
    EXPECT_EQ(kestrel::luatest::Eval(second, "return type(require('core.dev'))"), Value("table"));
}

TEST_F(StartupSmokeTest, EveryStartRegistersTheLocalisationsAndAReloadDropsTheTexts) {
    startOn({{"/scripts/startup.lua",
              "package.loaded['game.controller.app'] = {tick = function() end}"}});
    tickUntil("Startup script done!");
    kestrel::TextManager& texts = kestrel::TextManager::Instance();
    // Selecting each known locale by its id must work after a start, which shows that all of them
    // were registered.
    for (const kestrel::Locale& locale : kestrel::Locale::Locales())
        EXPECT_NO_THROW(texts.select(locale.id())) << locale.id();
    ByteArray file = ByteArray::fromString("greeting = Hallo");
    // The text goes straight into the process-wide manager, not through the content store, so a
    // restart has no file to read it from again.
    texts.parse("de-DE", file);
    texts.select("de-DE");
    const std::string toString = "return require('core.text').ToString('greeting')";
    EXPECT_EQ(kestrel::luatest::Eval(*launcher->game().context().mainLua(), toString),
              Value("Hallo"));

    kestrel::luatest::Eval(*launcher->game().context().mainLua(), "Restart()");
    for (int i = 0; i < 10 && count("Startup script done!") < 2; ++i)
        host.tick(16);
    ASSERT_EQ(count("Startup script done!"), 2);
    // The reset dropped the selection and the texts; the restart registered the locales again.
    EXPECT_EQ(kestrel::luatest::Eval(*launcher->game().context().mainLua(), toString), Value(""));
    // Selecting the locale again works because the restart registered it. The key between percent
    // signs shows that the locale is there but its text "Hallo" is gone.
    texts.select("de-DE");
    EXPECT_EQ(kestrel::luatest::Eval(*launcher->game().context().mainLua(), toString),
              Value("%greeting%"));
}

TEST_F(StartupSmokeTest, AStartScriptPlaysASampleOfTheContentStoreAndAReloadStopsIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build refuses MP3 decoding";
#endif
    std::ifstream in(GEMVALE_TEST_DATA "/audio/tone440.mp3", std::ios::binary);
    const std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(tone.empty());
    // The controller tries to play on every tick until it gets a playback, since the sample may
    // not be ready at first. The global "played" then stops further attempts; a reload brings a
    // new Lua state without it, so the sound plays once more. Returning false asks for no further
    // pass in the same drain.
    startOn({{"/sounds/tone.mp3", tone}, {"/scripts/startup.lua", R"(
local audio = require('core.audio')
audio.LoadSample('tone')
package.loaded['game.controller.app'] = {tick = function()
    if played then return false end
    playback = audio.Play('tone', 0.5)
    if playback then
        played = true
        print('playing')
        playback:setOnComplete(function() print('finished') end)
    end
    return false
end})"}});
    tickUntil("\"playing\"");
    ASSERT_EQ(kestrel::AudioContext::Instance().playing().size(), 1u);
    // The reload stops the sound, and its callback finds its Lua state gone.
    kestrel::luatest::Eval(*launcher->game().context().mainLua(), "Restart()");
    // Time moves by 1 ms, far less than the sound's quarter of a second, so an empty playing list
    // means that the reload stopped it and not that it ran out.
    host.tick(1);
    EXPECT_TRUE(kestrel::AudioContext::Instance().playing().empty());
    // At most 60 more milliseconds pass, so the second playback cannot have finished either. A
    // "finished" line at this point could only come from the first one's callback.
    for (int i = 0; i < 60 && count("\"playing\"") < 2; ++i)
        host.tick(1);
    ASSERT_EQ(count("\"playing\""), 2);
    EXPECT_EQ(count("\"finished\""), 0);
    // The null output plays the quarter of a second on the host's clock.
    tickUntil("\"finished\"");
    EXPECT_TRUE(kestrel::AudioContext::Instance().playing().empty());
}

TEST_F(StartupSmokeTest, AControllerThatAlwaysReportsWorkIsCutOncePerDrain) {
    startOn({{"/scripts/startup.lua",
              "ticks = 0 package.loaded['game.controller.app'] = "
              "{tick = function() ticks = ticks + 1 return true end}"}});
    tickUntil("Startup script done!");
    auto ticks = [&] {
        return kestrel::luatest::Eval(*launcher->game().context().mainLua(), "return ticks")
            .asNumber();
    };
    // The drains of the start-up have already ticked the controller, so the test measures the
    // growth over a single frame and not the total.
    const double before = ticks();
    host.tick(16);
    // One frame adds one tick more than the limit; with the 64 named in the logged text that makes
    // 65.
    EXPECT_EQ(ticks() - before, kestrel::LuaPromiseUpdater::MaxPassesPerDrain + 1);
    const std::string cut =
        "The application tick asked for more work 64 times in one drain; the rest waits for the "
        "next drain";
    // Earlier drains have logged the same text, so the count is compared with its value before the
    // frame: one more frame, exactly one more line.
    const int cuts = count(cut);
    host.tick(16);
    EXPECT_EQ(count(cut), cuts + 1);
}

// The text of the error the call raises; empty when it raises none.
template <class F>
std::string ErrorOf(const F& f) {
    // Only kestrel::Error is turned into text. An exception of another type passes through and
    // fails the test.
    try {
        f();
    } catch (const kestrel::Error& e) {
        return e.what();
    }
    return "";
}

// Logs each frame the scene runs, so that its place among the shell's lines shows.
class FrameLog : public kestrel::ISceneListener {
public:
    void onSceneResized(double, double) override {}
    void onSceneEnterFrame() override { kestrel::Log.info("test", "scene frame"); }
};

TEST_F(StartupSmokeTest, TheShellRunsTheSceneContainerOverTheStageBeforeItsOwnFrame) {
    // The stage gets two different sizes before the start, so the checks below can tell which one
    // the scene takes: the second pair, 1280 by 720.
    host.stage().resize(640, 360, 1280, 720);
    startOn({{"/scripts/startup.lua",
              "package.loaded['game.controller.app'] = {tick = function() print('shell') end}"}});
    tickUntil("Startup script done!");
    kestrel::SceneContainer* container = launcher->game().context().container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(launcher->game().context().sceneContainer(), container);
    EXPECT_EQ(launcher->application().sceneContainer(), container);
    EXPECT_EQ(&container->nativeStage(), &host.stage());
    EXPECT_EQ(&container->device(), &launcher->game().context().render_device());
    EXPECT_EQ(container->scene().width(), 1280);
    EXPECT_EQ(container->scene().height(), 720);
    // A context holds a single scene container, so a second creation must be refused and not
    // replace the first.
    EXPECT_EQ(
        ErrorOf([&] { launcher->game().context().createSceneContainer(host.stage(), 0, true); }),
        "the scene container exists already");

    FrameLog frames;
    container->scene().addSceneListener(&frames);
    log.lines.clear();
    host.tick(16);
    host.tick(16);
    // The listener lives on this test's stack, while the launcher and its scene last until
    // TearDown, so it has to be taken off before the test returns.
    container->scene().removeSceneListener(&frames);
    // In both frames the scene runs first and the controller's tick follows. The tick returns
    // nothing, so it runs just once per frame.
    EXPECT_EQ(texts({"test", "lua-print"}),
              (std::vector<std::string>{"scene frame", "\"shell\"", "scene frame", "\"shell\""}));
}

TEST_F(StartupSmokeTest, AReloadResetsTheSceneAndTheDisplayRegistriesThenInitialisesTheScene) {
    startOn({{"/scripts/startup.lua", "package.loaded['game.controller.app'] = {}"}});
    tickUntil("Startup script done!");
    match3::GemvaleContext& context = launcher->game().context();
    kestrel::SceneContainer& container = *context.container();
    EXPECT_FALSE(context.resourceRegistry()->unloadable());
    // The test holds its own reference, so the child can still be asked whether it was disposed
    // after the scene has let it go.
    auto child = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 1, 1);
    container.scene().appendChild(child.get());
    auto tag = std::make_shared<kestrel::ResourceTag>("level");
    context.tags()->addTag("level", tag);
    context.resourceRegistry()->registerResource(tag);
    // Makes sure a mouse input is taken before the reset; the same check afterwards then shows
    // that the scene ended up with one again.
    ASSERT_GE(container.mouseInput(), 0);

    // Resets the application directly instead of through Lua's Restart(). The effects are checked
    // at once, with no tick in between, so the reset and the scene's initialisation must be
    // complete when the call returns.
    launcher->application().reset();
    EXPECT_TRUE(child->disposed());
    EXPECT_EQ(container.scene().firstChild(), nullptr);
    EXPECT_EQ(context.tags()->size(), 0u);
    EXPECT_EQ(context.resourceRegistry()->size(), 0u);
    // The reset forgets the mouse input; the initialize after the rebuild takes a new one.
    EXPECT_GE(container.mouseInput(), 0);
    EXPECT_EQ(context.container(), &container);
}

TEST_F(StartupSmokeTest, TheContextStatesOfTheSceneContainerAreLogged) {
    startOn({{"/scripts/startup.lua", "package.loaded['game.controller.app'] = {}"}});
    tickUntil("Startup script done!");
    host.tick(16);
    // Holding before losing keeps the context away for the next two frames; otherwise it could
    // come back before the lost state was seen.
    host.render().hold(true);
    host.render().lose();
    host.tick(16);
    host.tick(16);
    host.render().hold(false);
    for (int i = 0; i < 5; ++i)
        host.tick(16);
    // Two frames passed without a context, yet one line is expected: changes of state are logged,
    // not every frame spent in one. The restore must not repeat the initialization either.
    EXPECT_EQ(count("GPU context lost"), 1);
    EXPECT_EQ(count("GPU context restoring"), 1);
    EXPECT_EQ(count("GPU context restored"), 1);
    EXPECT_EQ(count("Initialization done"), 1);
}

TEST_F(StartupSmokeTest, TheHostSessionIsEmbeddedBeforeTheFrameworkStarts) {
    testing::CurrentThemeGuard guard;
    // The factory gives no file system, which is enough here because the test goes no further than
    // PreInit.
    start([] { return nullptr; }, kestrel::Record{{"skin", "valdrune"}, {"embed", "poki"}},
          "PlugIn");
    // These checks come before any tick, so the target, embedder and themes must already be set
    // when the launcher's constructor returns.
    EXPECT_EQ(HostSession::Instance().target, &HostTarget::Web);
    EXPECT_EQ(HostSession::Instance().embedder, &HostEmbed::Poki);
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Dark);
    EXPECT_EQ(&UIThemeRegistry::Current(), &UIThemeRegistry::Valdrune);
    tickUntil("PreInit");
    EXPECT_LT(indexOf("Host sesstion init completed"), indexOf("PreInit"));
    launcher.reset();
    kestrel::shelltest::ResetProcessWide();

    // The page asks for the same skin again, but on the desktop target both themes are expected to
    // be the other ones, so the parameter has no effect there. The web flag does not turn the
    // Desktop runtime into a web target.
    start([] { return nullptr; }, kestrel::Record{{"skin", "valdrune"}}, "Desktop", true);
    EXPECT_EQ(HostSession::Instance().target, &HostTarget::DesktopApp);
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Light);
    EXPECT_EQ(&UIThemeRegistry::Current(), &UIThemeRegistry::Ambermoor);
}

TEST(GameLauncherHost, TheAndroidStoreComesFromTheSettings) {
    kestrel::platform::HeadlessHost host;
    kestrel::HostDescription description;
    description.system = {"Desktop", "Android 13", "AND 13", 420};
    description.stage = &host.stage();
    {
        // The inner scope destroys the launcher before the services are reset, as TearDown does
        // for the fixture. The fourth setting, "mi", selects the embedder, and the target is
        // Android although the player type says Desktop.
        GameLauncher launcher(GameAppSettings{[] { return nullptr; }, {}, "", "mi"}, description);
        EXPECT_EQ(HostSession::Instance().target, &HostTarget::AndroidApp);
        EXPECT_EQ(HostSession::Instance().embedder, &HostEmbed::MIGetApps);
    }
    kestrel::shelltest::ResetProcessWide();
}

TEST(GameLauncherHost, AHostWithoutAStageIsRefused) {
    // The empty description has no stage, so the constructor throws and no launcher is left to
    // destroy; only the process-wide state needs its reset.
    EXPECT_EQ(ErrorOf([] {
                  GameLauncher(GameAppSettings{[] { return nullptr; }, {}, ""}, {});
              }),
              "the host gives no stage");
    kestrel::shelltest::ResetProcessWide();
}

}  // namespace
}  // namespace match3
