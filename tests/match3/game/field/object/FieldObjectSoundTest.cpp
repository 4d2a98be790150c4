/*
 * Checks how an object's sounds are started, kept by tag and faded, using silent samples and time
 * that moves only by ticks of the rig. The field's callback keeps each playback in a list, so
 * tests read volume and state from there in starting order. A new sound under a used tag fades out
 * the one before it, while untagged sounds can't be reached later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEffectFadeOut.h"
#include "audio/AudioPlayback.h"
#include "audio/support/AudioTestRig.h"
#include "match3/game/field/object/ObjectRig.h"

namespace match3 {
namespace {

using kestrel::AudioPlayback;
using objecttesting::ViewedObject;

// Fields whose sound callback starts a ten-second silent sample ("short": 60 ms) and keeps
// every playback it started, over the silent platform output.
class FieldObjectSoundTest : public audio_testing::AudioRig {
protected:
    // Makes the field and puts the object on it.
    void start(bool primary) {
        // The constants are filled in before the field is built from these resources.
        resources.gameConstants.MaxOffset = 20;
        resources.gameConstants.MaxHeight = 0.3;
        field = std::make_unique<GameField>(resources, primary, pool);
        field->setSoundCallback([this](const std::string& name) {
            auto playback =
                AudioPlayback::Make(audio_testing::SampleMs(name == "short" ? 60 : 10000));
            playback->resume();
            // Holding a second reference keeps a playback readable after the object has let go of
            // it.
            played.push_back(playback);
            return playback;
        });
        field->addObject(object);
    }

    GameFieldResources resources;
    OrderTokenPool pool;
    std::vector<std::shared_ptr<AudioPlayback>> played;
    std::unique_ptr<GameField> field;
    ViewedObject object;
};

TEST_F(FieldObjectSoundTest, SecondTaggedSoundFadesTheFirstOutOverATenthOfASecond) {
    start(true);
    object.sound_play("hum", "loop");
    object.sound_play("hum2", "loop");
    ASSERT_EQ(played.size(), 2u);
    tick(50);
    // 50 ms of a 100 ms fade leaves half the volume. Two more ticks make 150 ms, past the end of
    // the fade.
    EXPECT_NEAR(played[0]->volume(), 0.5, 1e-9);
    EXPECT_EQ(played[1]->volume(), 1);
    tick(50);
    tick(50);
    EXPECT_TRUE(played[0]->isFinished());
    EXPECT_TRUE(played[1]->isPlaying());
    // The stored one fades on request.
    object.sound_fade("loop", 1);
    tick(50);
    // The end of the first sound must not clear the tag, which now belongs to the second: 50 ms of
    // a one-second fade gives 0.95.
    EXPECT_NEAR(played[1]->volume(), 0.95, 1e-9);
}

TEST_F(FieldObjectSoundTest, UntaggedSoundsLeaveEachOtherPlaying) {
    start(true);
    object.sound_play("a", "");
    object.sound_play("b", "");
    object.sound_fade("", 0.1);
    tick(200);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0]->isPlaying());
    EXPECT_EQ(played[0]->volume(), 1);
    EXPECT_EQ(kestrel::AudioEffectThread::Instance().running(), 0u);
}

TEST_F(FieldObjectSoundTest, SecondaryFieldPlaysAndStoresNothing) {
    start(false);
    object.sound_play("hum", "loop");
    object.sound_fade("loop", 0.1);
    // The callback was never called, so no playback was even created.
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(kestrel::AudioEffectThread::Instance().running(), 0u);
}

TEST_F(FieldObjectSoundTest, TaggedSoundThatEndsByItselfLeavesItsTag) {
    start(true);
    object.sound_play("short", "loop");
    tick(100);
    ASSERT_TRUE(played[0]->isFinished());
    // The 60 ms sample ended within the 100 ms tick, so the tag no longer leads to a sound and no
    // fade starts.
    object.sound_fade("loop", 1);
    EXPECT_EQ(kestrel::AudioEffectThread::Instance().running(), 0u);
}

TEST_F(FieldObjectSoundTest, DestroyFadesEveryTaggedSound) {
    start(true);
    object.sound_play("a", "one");
    object.sound_play("b", "two");
    object.sound_play("c", "");
    field->removeObject(object);
    // One fade for each of the two tags. They run apart from the object, so they go on after it
    // has left the field.
    EXPECT_EQ(kestrel::AudioEffectThread::Instance().running(), 2u);
    tick(50);
    tick(50);
    tick(50);
    EXPECT_TRUE(played[0]->isFinished());
    EXPECT_TRUE(played[1]->isFinished());
    EXPECT_TRUE(played[2]->isPlaying());
}

}  // namespace
}  // namespace match3
