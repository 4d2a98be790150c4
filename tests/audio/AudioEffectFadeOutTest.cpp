/*
 * Steps a headless host's clock by hand and reads the playback's volume, the channel's settings
 * and the number of running fades after each step. AudioRig resets the process-wide effect, audio
 * and asynchronous state around each test. host.tick moves time and the fades, while the callback
 * of a playback that a fade has stopped waits for an explicit Async pass.
 */
#include "audio/AudioEffectFadeOut.h"

#include <gtest/gtest.h>

#include "audio/support/AudioTestRig.h"

namespace kestrel {
namespace {

using audio_testing::AudioRig;
using audio_testing::SampleMs;

class AudioEffectFadeOutTest : public AudioRig {
protected:
    std::shared_ptr<AudioPlayback> started(int64_t ms = 10000) {
        auto playback = AudioPlayback::Make(SampleMs(ms));
        playback->resume();
        return playback;
    }
};

TEST_F(AudioEffectFadeOutTest, TheFirstFadeOutLowersTheVolumeOverTenTicksAndStops) {
    auto playback = started();
    int finishes = 0;
    playback->setOnFinish([&](AudioPlayback&) { ++finishes; });
    AudioEffectFadeOut::Apply(playback, 0.5);
    std::vector<double> volumes;
    for (int i = 0; i < 10; ++i) {
        host.tick(50);
        volumes.push_back(playback->volume());
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(volumes[i], 1 - (i + 1) * 0.1, 1e-9) << i;
    // Ten steps of 0.05 s add up to a hair under 0.5 s, so the stop comes at the next tick.
    EXPECT_FALSE(playback->isFinished());
    host.tick(50);
    EXPECT_EQ(playback->volume(), 0);
    EXPECT_TRUE(playback->isFinished());
    EXPECT_EQ(AudioEffectThread::Instance().running(), 0u);
    Async::Instance().process();
    EXPECT_EQ(finishes, 1);
}

TEST_F(AudioEffectFadeOutTest, AFadeCountsTheWholeIntervalSinceThePreviousTick) {
    auto first = started();
    AudioEffectFadeOut::Apply(first, 10);
    host.tick(50);
    host.tick(30);
    auto quiet = started();
    quiet->setVolume(0.3);
    AudioEffectFadeOut::Apply(quiet, 1);
    // The shared timer comes due 20 ms after this fade was added, yet the fade is charged the
    // whole 50 ms since the previous tick: 1 - 0.05 / 1 = 0.95.
    host.tick(20);
    // The first tick sets 1 - elapsed / total, whatever the volume was.
    EXPECT_NEAR(quiet->volume(), 0.95, 1e-9);
    EXPECT_NEAR(output.sounding()[1]->settings().volume, 0.95, 1e-9);
    host.tick(50);
    EXPECT_NEAR(quiet->volume(), 0.9, 1e-9);
}

TEST_F(AudioEffectFadeOutTest, APlaybackThatEndsByItselfLeavesAtTheNextTickWithOneCallback) {
    auto playback = started(60);
    int finishes = 0;
    playback->setOnFinish([&](AudioPlayback&) { ++finishes; });
    AudioEffectFadeOut::Apply(playback, 1);
    host.tick(50);
    host.tick(10);
    EXPECT_EQ(finishes, 1);
    // The sound ended at 60 ms, between two timer ticks, so its fade stays in the list until the
    // tick at 100 ms finds it finished.
    EXPECT_EQ(AudioEffectThread::Instance().running(), 1u);
    host.tick(40);
    EXPECT_EQ(AudioEffectThread::Instance().running(), 0u);
    Async::Instance().process();
    EXPECT_EQ(finishes, 1);
}

TEST_F(AudioEffectFadeOutTest, TheTimerKeepsRunningWithNothingToFade) {
    // One 50 ms tick covers the whole fade, so the list is empty again after it.
    AudioEffectFadeOut::Apply(started(), 0.05);
    host.tick(50);
    EXPECT_EQ(AudioEffectThread::Instance().running(), 0u);
    // Ten ticks pass with an empty list; the fade added afterwards still gets its tick within 50
    // ms.
    host.tick(500);
    auto later = started();
    AudioEffectFadeOut::Apply(later, 0.1);
    host.tick(50);
    EXPECT_LT(later->volume(), 1);
}

}  // namespace
}  // namespace kestrel
