/*
 * Plays sounds and streams through the SDL output on the dummy driver and watches what reaches the
 * caller: positions, end callbacks and I/O errors. Two clocks are involved, because the driver
 * consumes audio in real time while timers run only when a test ticks the host. Waiting for
 * playback therefore needs both sleeping and ticking, which runUntil combines.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/headless/HeadlessHost.h"
#include "support/LoopbackHttpServer.h"

using namespace kestrel::platform;

namespace {

// SDL's dummy driver plays in real time without a sound card; the host's timers run the
// output's pump.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    // Runs before the test body constructs its output, and replaces a driver already set in the
    // environment.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Ticks until done() or about two seconds have passed.
    template <class F>
    void runUntil(F done) {
        // Each round sleeps 10 ms but advances the host by 20 ms, so a full wait covers 4000 ms of
        // host time.
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            host.tick(20);
        }
    }
    // A fixture member, so it outlives the outputs, which are locals of the test bodies.
    HeadlessHost host;
};

TEST_F(SdlAudioOutputTest, ASoundPlaysToItsEndAndTheEndIsReportedOnTheHostThread) {
    SdlAudioOutput out;
    auto sound = std::make_shared<DecodedSound>();
    sound->sampleRate = 8000;
    sound->channels = 1;
    // 800 mono samples at 8000 Hz last 100 ms, which is the position expected at the end.
    sound->samples.assign(800, 1000);
    auto channel = out.play(sound, 0, {0.5, 1});
    ASSERT_TRUE(channel);
    int ends = 0;
    channel->setOnEnd([&] { ++ends; });
    runUntil([&] { return ends > 0; });
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(channel->position(), 100, 1);

    auto stopped = out.play(sound, 0, {});
    bool stoppedEnded = false;
    stopped->setOnEnd([&] { stoppedEnded = true; });
    stopped->stop();
    // Host time well past the sound's 100 ms: a stopped channel must not report an end later.
    host.tick(400);
    EXPECT_FALSE(stoppedEnded);
}

// A file stream decodes as it plays, to its end; its address is percent-decoded ("%74" is
// "t": the fixture's name with one letter escaped).
TEST_F(SdlAudioOutputTest, AFileStreamDecodesAsItPlays) {
    for (const char* name : {"tone440.mp3", "%74one440.mp3"}) {
        SCOPED_TRACE(name);
        SdlAudioOutput out;
        auto stream = out.createStream();
        std::string error;
        stream->setOnIOError([&](const std::string& text) { error = text; });
        stream->load("file://" + std::string(GEMVALE_TEST_DATA) + "/audio/" + name, 5000);
        auto channel = stream->play(0, {});
        ASSERT_TRUE(channel);
        bool ended = false;
        channel->setOnEnd([&] { ended = true; });
        // An error also ends the wait, so a failed load shows its message without using up the
        // whole time limit.
        runUntil([&] { return ended || !error.empty(); });
        EXPECT_TRUE(ended);
        EXPECT_EQ(error, "");
        EXPECT_GE(channel->position(), 250);
    }
}

TEST_F(SdlAudioOutputTest, AChannelOutlivesItsStream) {
    SdlAudioOutput out;
    auto stream = out.createStream();
    stream->load("file://" + std::string(GEMVALE_TEST_DATA) + "/audio/tone440.mp3", 5000);
    auto channel = stream->play(0, {});
    ASSERT_TRUE(channel);
    runUntil([&] { return channel->position() > 50; });
    stream.reset();
    // Taken after the stream is gone. The channel must still accept settings, and its position
    // must stay at this value when the host ticks.
    double at = channel->position();
    EXPECT_GT(at, 50);
    channel->setSettings({0.5, 0});
    host.tick(100);
    EXPECT_EQ(channel->position(), at);
}

TEST_F(SdlAudioOutputTest, AnHttpStreamPlaysFromTheFetchedBody) {
    testing_support::LoopbackHttpServer server;
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/audio/tone440.mp3", std::ios::binary);
    server.serve("/music/tone.mp3",
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    SdlAudioOutput out;
    std::string error;
    auto missing = out.createStream();
    missing->setOnIOError([&](const std::string& text) { error = text; });
    missing->load(server.base() + "/music/none.mp3", 5000);
    auto stream = out.createStream();
    // This handler appends while the one above assigns, so a failure of the good stream after the
    // 404 would lengthen the text and break the exact comparison below.
    stream->setOnIOError([&](const std::string& text) { error += " | " + text; });
    stream->load(server.base() + "/music/tone.mp3", 5000);
    auto channel = stream->play(0, {});
    ASSERT_TRUE(channel);
    bool ended = false;
    channel->setOnEnd([&] { ended = true; });
    runUntil([&] { return ended; });
    EXPECT_TRUE(ended);
    EXPECT_EQ(error, "HTTP status 404 for " + server.base() + "/music/none.mp3");
}

TEST_F(SdlAudioOutputTest, StreamsThatCannotBeReadReportAnIOError) {
    SdlAudioOutput out;
    for (const char* uri : {"file:///no/such/file.mp3", "file:///no/such/100%zz.mp3",
                            "ftp://example.invalid/a.mp3"}) {
        auto stream = out.createStream();
        std::string error;
        stream->setOnIOError([&](const std::string& text) { error = text; });
        stream->load(uri, 5000);
        // load() itself reports nothing, even for an address that cannot work; the error arrives
        // with the host's next tick, after which play() gives no channel.
        EXPECT_EQ(error, "");
        host.tick(0);
        EXPECT_NE(error.find(uri), std::string::npos) << error;
        EXPECT_FALSE(stream->play(0, {}));
    }
}

}  // namespace
