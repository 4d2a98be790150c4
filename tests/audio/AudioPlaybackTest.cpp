/*
 * Checks when an AudioPlayback finishes and when its callbacks run. A channel that reaches its end
 * finishes the playback and calls back inside the host's tick; a stop, a refused channel or a
 * source without sound marks it finished at once but leaves the callback to the next Async pass.
 * Pause, volume, mute and panning are checked on the silent output's channels, which sounding()
 * lists in the order they started.
 */
#include "audio/AudioPlayback.h"

#include <gtest/gtest.h>

#include "audio/AudioContext.h"
#include "audio/support/AudioTestRig.h"

namespace kestrel {
namespace {

using audio_testing::AudioRig;
using audio_testing::SampleMs;

class AudioPlaybackTest : public AudioRig {
protected:
    std::shared_ptr<AudioPlayback> started(int64_t ms = 100) {
        auto playback = AudioPlayback::Make(SampleMs(ms));
        playback->resume();
        return playback;
    }
    // The context is shared by the whole process; AudioRig resets it before and after each test,
    // which the counts of playing sounds rely on.
    AudioContext& context = AudioContext::Instance();
};

TEST_F(AudioPlaybackTest, AChannelEndFinishesAtOnceAndRunsTheCallbackOnce) {
    auto playback = started();
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_EQ(context.playing().size(), 1u);
    int calls = 0;
    playback->setOnFinish([&](AudioPlayback& p) {
        ++calls;
        EXPECT_EQ(&p, playback.get());
    });
    host.tick(99);
    EXPECT_EQ(calls, 0);
    host.tick(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(playback->isFinished());
    EXPECT_TRUE(context.playing().empty());
    EXPECT_FALSE(playback->channel());
    // Unlike host.tick, the rig's tick also runs the promise and asynchronous queues, where a
    // second callback would show up.
    tick(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioPlaybackTest, PauseKeepsThePositionAndResumeStartsThere) {
    auto playback = started();
    host.tick(30);
    playback->pause();
    EXPECT_EQ(playback->status(), AudioPlayback::STATUS_PAUSED);
    EXPECT_EQ(playback->position(), 30);
    EXPECT_TRUE(context.playing().empty());
    EXPECT_TRUE(output.sounding().empty());
    // Paused time does not count: the position is still 30 after these 500 ms, so 70 of the 100 ms
    // remain and the end falls between the ticks of 69 and 1 below.
    host.tick(500);
    playback->resume();
    ASSERT_EQ(output.sounding().size(), 1u);
    EXPECT_EQ(output.sounding()[0]->position(), 30);
    bool finished = false;
    playback->setOnFinish([&](AudioPlayback&) { finished = true; });
    host.tick(69);
    EXPECT_FALSE(finished);
    host.tick(1);
    EXPECT_TRUE(finished);
}

TEST_F(AudioPlaybackTest, StopAndARefusedChannelFinishAtTheNextAsynchronousPass) {
    auto stopped = started();
    int stops = 0;
    stopped->setOnFinish([&](AudioPlayback&) { ++stops; });
    stopped->stop();
    EXPECT_TRUE(stopped->isFinished());
    EXPECT_EQ(stops, 0);

    // With no channel to be had, resume() finishes the playback inside started(). The callback
    // below is therefore added to a finished playback, and still runs at the next pass.
    output.setChannelLimit(0);
    auto refused = started();
    int refusals = 0;
    refused->setOnFinish([&](AudioPlayback&) { ++refusals; });
    EXPECT_TRUE(refused->isFinished());
    EXPECT_EQ(refusals, 0);

    Async::Instance().process();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(refusals, 1);
    // A finished playback ignores every command.
    stopped->resume();
    stopped->pause();
    stopped->stop();
    Async::Instance().process();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(stopped->isFinished());
}

TEST_F(AudioPlaybackTest, CallbacksRunInTheOrderAddedAndALateOneAtTheNextPass) {
    auto playback = started();
    std::string order;
    playback->setOnFinish([&](AudioPlayback&) { order += "a"; });
    playback->setOnFinish([&](AudioPlayback&) { order += "b"; });
    host.tick(100);
    EXPECT_EQ(order, "ab");
    playback->setOnFinish([&](AudioPlayback&) { order += "c"; });
    EXPECT_EQ(order, "ab");
    Async::Instance().process();
    EXPECT_EQ(order, "abc");
    Async::Instance().process();
    EXPECT_EQ(order, "abc");
}

TEST_F(AudioPlaybackTest, MuteAndMasterVolumeReapplyTheChannelSettingsAtOnce) {
    auto a = started();
    auto b = started();
    a->setVolume(0.5);
    b->setPanning(-1);
    // The master volume multiplies each playback's own: 0.5 * 0.8 = 0.4 for the first channel and
    // 1 * 0.8 = 0.8 for the second, whose panning stays as it was.
    context.setVolume(0.8);
    EXPECT_DOUBLE_EQ(output.sounding()[0]->settings().volume, 0.4);
    EXPECT_DOUBLE_EQ(output.sounding()[1]->settings().volume, 0.8);
    EXPECT_DOUBLE_EQ(output.sounding()[1]->settings().pan, -1);
    context.setMute(true);
    EXPECT_EQ(output.sounding()[0]->settings().volume, 0);
    EXPECT_EQ(output.sounding()[1]->settings().volume, 0);
    // A channel started under mute is silent from the beginning, and unmuting lifts it to 0.8
    // without a call on the playback.
    auto c = started();
    EXPECT_EQ(output.sounding()[2]->settings().volume, 0);
    context.setMute(false);
    EXPECT_DOUBLE_EQ(output.sounding()[0]->settings().volume, 0.4);
    EXPECT_DOUBLE_EQ(output.sounding()[2]->settings().volume, 0.8);
}

TEST_F(AudioPlaybackTest, StopAllEndsEverySoundingPlaybackWithOneCallbackEach) {
    std::vector<std::shared_ptr<AudioPlayback>> list{started(), started(), started()};
    std::string order;
    // The index is captured by value because the callbacks run long after the loop variable is
    // gone.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->setOnFinish([&, i](AudioPlayback&) { order += std::to_string(i); });
    context.stopAll();
    EXPECT_TRUE(context.playing().empty());
    EXPECT_TRUE(output.sounding().empty());
    EXPECT_EQ(order, "");
    tick(500);
    EXPECT_EQ(order, "012");
}

TEST_F(AudioPlaybackTest, ASourceWithoutSoundFinishesLikeARefusedChannel) {
    auto playback = AudioPlayback::Make(std::make_shared<CachedAudioSample>(nullptr));
    bool finished = false;
    playback->setOnFinish([&](AudioPlayback&) { finished = true; });
    playback->resume();
    EXPECT_TRUE(playback->isFinished());
    Async::Instance().process();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace kestrel
