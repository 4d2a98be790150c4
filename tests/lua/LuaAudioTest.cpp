/*
 * Runs short Lua scripts against the audio module and checks what reaches a test output. The
 * fixture builds a context whose module asks two getters for the sample collection and the file
 * system, and keeps the module in the Lua global `audio`. Scripts start sounds, host.tick() moves
 * time on, and the tests then read the sounding streams or the strings that Lua callbacks append
 * to the global table `calls`.
 */
#include "lua/modules/LuaAudio.h"

#include <gtest/gtest.h>

#include "audio/AudioCollection.h"
#include "audio/VFSAudioLoader.h"
#include "audio/support/AudioTestRig.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using audio_testing::AudioRig;
using audio_testing::ManualLoader;
using audio_testing::MemoryFileSystem;
using audio_testing::SampleMs;
using luatest::ErrorOf;
using luatest::Eval;

class LuaAudioTest : public AudioRig {
protected:
    void SetUp() override {
        AudioRig::SetUp();
        output.addStream("mem:/music/theme.mp3", 10000);
        output.addStream("mem:/music/jingle.mp3", 200);
        lua = std::make_unique<LuaContext>("application");
        lua->openLibs();
        auto preload = std::make_shared<LuaPreload>();
        // The getters capture the fixture and read its members when called, so a test may replace
        // collection or vfs after SetUp() and the module follows.
        LuaAudio::Register(*preload, {[this] { return collection.get(); }, [this] { return vfs; }});
        lua->addProvider(preload);
        Eval(*lua, "audio = require('core.audio') calls = {}");
    }
    void TearDown() override {
        // The context goes first, while the rig is still up; as a plain member it would otherwise
        // be destroyed only after AudioRig::TearDown().
        lua.reset();
        AudioRig::TearDown();
    }
    Value calls() { return Eval(*lua, "return table.concat(calls, ' ')"); }

    std::shared_ptr<ManualLoader> loader = std::make_shared<ManualLoader>();
    // Declared after loader because its initialiser reads it; members are initialised in order of
    // declaration.
    std::unique_ptr<AudioCollection> collection = std::make_unique<AudioCollection>(loader);
    std::shared_ptr<MemoryFileSystem> vfs = std::make_shared<MemoryFileSystem>();
    std::unique_ptr<LuaContext> lua;
};

TEST_F(LuaAudioTest, PlayIsNilUntilTheSampleHasLoadedAndThenGivesAPlayingObject) {
    EXPECT_EQ(Eval(*lua, "return audio.Play('ding', 0.5)"), Value(nullptr));
    EXPECT_EQ(loader->requested, std::vector<std::string>{"ding"});
    loader->resolve("ding", SampleMs(100));
    Frame();
    EXPECT_EQ(Eval(*lua, "p = audio.Play('ding', 0.5) return type(p)"), Value("userdata"));
    // One stream, not two: the call that returned nil asked for a load but left no playback to
    // start later.
    ASSERT_EQ(output.sounding().size(), 1u);
    EXPECT_EQ(output.sounding()[0]->settings().volume, 0.5);
    Eval(*lua, "p:setVolume(0.25)");
    EXPECT_EQ(output.sounding()[0]->settings().volume, 0.25);
    // A missing volume plays at volume 0.
    Eval(*lua, "audio.Play('ding')");
    EXPECT_EQ(output.sounding()[1]->settings().volume, 0);
    Eval(*lua, "p:stop()");
    EXPECT_EQ(output.sounding().size(), 1u);
}

TEST_F(LuaAudioTest, CompletionCallbacksGetThePlaybackAndALateOneRunsAtTheNextPass) {
    collection->register_sample("click", SampleMs(50));
    Eval(*lua,
         "p = audio.Play('click', 1) p:setOnComplete(function(q) calls[#calls + 1] = "
         "tostring(ref_eq(p, q)) end)");
    host.tick(50);
    EXPECT_EQ(calls(), Value("true"));
    Eval(*lua, "p:setOnComplete(function() calls[#calls + 1] = 'late' end)");
    EXPECT_EQ(calls(), Value("true"));
    // setOnComplete() on a finished playback does not call the function itself; the function runs
    // here, in the next pass.
    Async::Instance().process();
    EXPECT_EQ(calls(), Value("true late"));
}

TEST_F(LuaAudioTest, MethodsCalledWithADotNameTheMissingSelf) {
    collection->register_sample("click", SampleMs(50));
    EXPECT_EQ(
        ErrorOf(*lua, "audio.Play('click', 1).stop()")
            .rfind("expected self to be AudioPlayback (method call with '.' instead of ':'?)\n", 0),
        0u);
    // `x and {}` yields the table, so self is present but of the wrong type, which gives a
    // different message from a missing one.
    EXPECT_NE(ErrorOf(*lua, "audio.Play('click', 1).stop(audio.Play('click', 1) and {})")
                  .find("expected value of type kestrel::AudioPlayback"),
              std::string::npos);
}

TEST_F(LuaAudioTest, PathsThatLeaveTheirFolderAreLuaErrors) {
    // Samples go through the file system loader here, so that their paths are tested as well as
    // those of music.
    collection =
        std::make_unique<AudioCollection>(std::make_shared<VFSAudioLoader>([this] { return vfs; }));
    for (const char* call : {"audio.Play('/etc/passwd')", "audio.LoadSample('../music/theme')",
                             "audio.PlayMusic('/theme')", "audio.PlayMusic('../sounds/x')"})
        EXPECT_NE(ErrorOf(*lua, call).find("path_escape_sandbox"), std::string::npos) << call;
    // Refusal comes before the file system is asked for anything.
    EXPECT_TRUE(vfs->resolved.empty());
}

TEST_F(LuaAudioTest, AReplacedTrackCallsBackFalseAndAFinishedOneTrue) {
    Eval(*lua,
         "audio.PlayMusic('theme', function(done) calls[#calls + 1] = 'theme:' .. tostring(done) "
         "end) audio.PlayMusic('jingle', function(done) calls[#calls + 1] = 'jingle:' .. "
         "tostring(done) end)");
    // Replacing the theme calls nothing from inside the script; the tick(0) below delivers its
    // false without moving the clock.
    EXPECT_EQ(calls(), Value(""));
    EXPECT_EQ(vfs->resolved, (std::vector<std::string>{"/music/theme.mp3", "/music/jingle.mp3"}));
    host.tick(0);
    EXPECT_EQ(calls(), Value("theme:false"));
    // 12 ticks of 20 ms make 240 ms, past the jingle's 200.
    for (int i = 0; i < 12; ++i)
        host.tick(20);
    EXPECT_EQ(calls(), Value("theme:false jingle:true"));
}

TEST_F(LuaAudioTest, MusicWithoutAnAddressEndsFalse) {
    vfs->namesAddresses = false;
    Eval(*lua, "audio.PlayMusic('theme', function(done) calls[#calls + 1] = tostring(done) end)");
    host.tick(0);
    EXPECT_EQ(calls(), Value("false"));
}

TEST_F(LuaAudioTest, MuteSilencesSamplesButNotMusic) {
    collection->register_sample("click", SampleMs(5000));
    Eval(*lua, "audio.PlayMusic('theme') audio.Play('click', 0.5) audio.SetMute(true)");
    ASSERT_EQ(output.sounding().size(), 2u);
    EXPECT_EQ(output.sounding()[0]->uri(), "mem:/music/theme.mp3");
    EXPECT_EQ(output.sounding()[0]->settings().volume, 1);
    EXPECT_EQ(output.sounding()[1]->settings().volume, 0);
    // SetMute(nil) unmutes. The sample's own 0.5 times the overall 0.5 gives 0.25, while the music
    // takes 0.2 as it is, not halved to 0.1.
    Eval(*lua, "audio.SetMute(nil) audio.SetVolume(0.5) audio.SetMusicVolume(0.2)");
    EXPECT_EQ(output.sounding()[1]->settings().volume, 0.25);
    EXPECT_EQ(output.sounding()[0]->settings().volume, 0.2);
    Eval(*lua, "audio.StopMusic()");
    // 1200 ms pass for the music to end; the click lasts 5000 ms and is the one stream left.
    for (int i = 0; i < 60; ++i)
        host.tick(20);
    EXPECT_EQ(output.sounding().size(), 1u);
}

TEST_F(LuaAudioTest, TimestampsAreWholeMillisecondsOfTheProcessClock) {
    host.tick(1234);
    EXPECT_EQ(Eval(*lua, "return audio.GetTimestamp()"), Value(1234));
    host.tick(0);
    EXPECT_EQ(Eval(*lua, "local a = audio.GetTimestamp() return audio.GetTimestamp() - a"),
              Value(0));
}

TEST_F(LuaAudioTest, EachCallUsesTheCollectionAndFileSystemOfThatMoment) {
    auto other = std::make_shared<ManualLoader>();
    collection = std::make_unique<AudioCollection>(other);
    auto nextVfs = std::make_shared<MemoryFileSystem>();
    vfs = nextVfs;
    Eval(*lua, "audio.LoadSample('a') audio.UnloadSample('a') audio.PlayMusic('theme')");
    EXPECT_EQ(other->requested, std::vector<std::string>{"a"});
    // The load and the unload cancel out to 0 references, yet the collection still knows the name.
    EXPECT_EQ(collection->loadInfo("a")->refs, 0);
    EXPECT_EQ(nextVfs->resolved, std::vector<std::string>{"/music/theme.mp3"});
    EXPECT_TRUE(loader->requested.empty());
}

TEST_F(LuaAudioTest, ScriptErrorsAreLoggedAndCallbacksOfAGoneStateCallNothing) {
    testing_support::LogCapture log;
    collection->register_sample("click", SampleMs(50));
    // The callback that raises and the 42 that is no function account for the two errors expected
    // below.
    Eval(*lua,
         "audio.Play('click', 1):setOnComplete(function() error('broken callback') end) "
         "audio.Play('click', 1):setOnComplete(42) "
         "audio.PlayMusic('theme', function() calls[#calls + 1] = 'music' end)");
    host.tick(50);
    EXPECT_EQ(log.at("error").size(), 2u);
    // This click and the music still have callbacks pending when the state is disposed. `calls`
    // can't be read after that, so the unchanged error count is what shows that neither went wrong
    // by entering a closed state.
    Eval(*lua, "audio.Play('click', 1):setOnComplete(function() calls[#calls + 1] = 'x' end)");
    lua->disposeContext();
    host.tick(50);
    MusicPlayer::Instance().stop();
    host.tick(0);
    Frame();
    EXPECT_EQ(log.at("error").size(), 2u);
}

}  // namespace
}  // namespace kestrel
