/*
 * Checks how an audio bundle and the samples bound to it behave across loads, unloads, resets and
 * failed reads. Bytes reach the bundle either directly through decode or through startLoad from an
 * in-memory file system, and bound samples then get their sounds from the bundle's items. Work
 * advances only when a test runs a frame, so an unload or reset can be placed between the start of
 * a load and its end. The promise of a load tells whether it ran to its end or was dropped, while
 * failures show up as captured warnings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../audio/support/AudioTestRig.h"
#include "bundle/audio/AudioBundle.h"
#include "bundle/audio/AudioSample.h"
#include "error/Error.h"
#include "promise/Promise.h"
#include "support/AudioBundleWriter.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using testing::AudioBundleBytes;

class AudioBundleSamplesTest : public audio_testing::AudioRig {
protected:
    std::shared_ptr<AudioSample> sample(const std::string& id) {
        auto s = std::make_shared<AudioSample>(id, AudioSampleMode::Prefetch);
        s->bind(bundle);
        return s;
    }
    // The 5 puts filler bytes around the sounds, so an item is found only by the position its
    // table row gives.
    static std::shared_ptr<const ByteArray> file(std::vector<testing::AudioBundleSound> sounds) {
        return std::make_shared<const ByteArray>(AudioBundleBytes(sounds, 5));
    }
    // Text is no MP3: an item made of it exists after a load, but its decode fails with a warning.
    // That is enough for tests that compare items and never ask for a sound.
    static ByteArray text(const std::string& s) { return ByteArray::fromString(s); }
    // Reading the file settles in one frame's promise pass; its decodes run in the next.
    static void Frames() {
        Frame();
        Frame();
    }
    // Two senders differ by one underscore: "audiobundle" reports an item that did not decode,
    // "audio_bundle" a whole file that could not be read. Mixing them up makes a count of 0 pass
    // for the wrong reason.
    size_t warnings(const std::string& sender) const {
        size_t n = 0;
        for (const auto& line : log.at("warning"))
            n += line.sender == sender;
        return n;
    }

    std::shared_ptr<AudioBundle> bundle = std::make_shared<AudioBundle>("sfx");
    testing_support::LogCapture log;
};

// The numbers 0 to 2 map to modes and both neighbours of that range throw. A resource bundle
// stores the same numbers for its sounds, so renumbering the modes would change what existing
// bundles mean.
TEST_F(AudioBundleSamplesTest, NamesItsFileAndModes) {
    EXPECT_EQ(AudioBundle::PathOf("sfx"), "/bundle/sfx.mp3.audio");
    EXPECT_EQ(AudioSampleModeId(AudioSampleModeFromNumber(0)), "sync");
    EXPECT_EQ(AudioSampleModeId(AudioSampleModeFromNumber(1)), "prefetch");
    EXPECT_EQ(AudioSampleModeId(AudioSampleModeFromNumber(2)), "lazy");
    EXPECT_THROW(AudioSampleModeFromNumber(3), RangeError);
    EXPECT_THROW(AudioSampleModeFromNumber(-1), RangeError);
}

#ifndef __EMSCRIPTEN__
TEST_F(AudioBundleSamplesTest, SamplesBoundBeforeTheLoadHoldTheirSoundsAfterIt) {
    const ByteArray tone = audio_testing::FixtureBytes("tone440.mp3");
    auto a = sample("a");
    auto b = sample("b");
    auto missing = sample("missing");
    PromisePtr loaded = bundle->decode(file({{"a", tone}, {"b", tone}, {"c", tone}}));
    Frame();
    ASSERT_EQ(loaded->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(loaded->result().asBool());
    ASSERT_TRUE(a->getSound());
    EXPECT_EQ(a->getSound()->sampleRate, 22050);
    // Sample and item share one decoded sound; the pointers are compared, not the samples.
    EXPECT_EQ(a->getSound(), bundle->getItem("a")->sound());
    EXPECT_TRUE(b->getSound());
    EXPECT_FALSE(missing->getSound());
    EXPECT_EQ(a->bundle(), bundle);

    // The platform that unloads: the samples lose their sounds, the items keep theirs.
    bundle->unload(true);
    EXPECT_FALSE(a->getSound());
    EXPECT_TRUE(bundle->getItem("a")->sound());
}
#endif

TEST_F(AudioBundleSamplesTest, ALaterLoadReplacesItemsOfItsIdsAndKeepsTheOthers) {
    PromisePtr first = bundle->decode(file({{"a", text("1")}, {"b", text("2")}}));
    Frame();
    const AudioBundleItem* a = bundle->getItem("a");
    const AudioBundleItem* b = bundle->getItem("b");
    ASSERT_TRUE(a && b);
    // The second file names only "b", so "a" must remain the very same object while "b" becomes a
    // new one. Only the addresses are compared; the old "b" is not read again.
    bundle->decode(file({{"b", text("3")}}));
    Frame();
    EXPECT_EQ(bundle->getItem("a"), a);
    ASSERT_NE(bundle->getItem("b"), nullptr);
    EXPECT_NE(bundle->getItem("b"), b);
    EXPECT_EQ(bundle->getItem("c"), nullptr);
}

TEST_F(AudioBundleSamplesTest, AnUnloadOrResetOvertakingALoadDropsIt) {
    auto a = sample("a");
    PromisePtr dropped = bundle->decode(file({{"a", text("x")}}));
    // The unload comes before any frame has run, so the load is still pending and has given the
    // bundle nothing yet.
    bundle->unload(true);
    Frame();
    ASSERT_EQ(dropped->status(), Promise::StatusFulfilled);
    // A dropped load still fulfils its promise, with false, so whoever waits on it is neither left
    // hanging nor handed an error.
    EXPECT_FALSE(dropped->result().asBool());
    EXPECT_EQ(bundle->getItem("a"), nullptr);

    PromisePtr reset = bundle->decode(file({{"a", text("x")}, {"b", text("y")}}));
    bundle->reset();
    Frame();
    Frame();
    EXPECT_FALSE(reset->result().asBool());
    EXPECT_EQ(bundle->getItem("a"), nullptr);
    EXPECT_FALSE(bundle->loading());
    // Neither load reached its items' decodes.
    EXPECT_EQ(warnings("audiobundle"), 0u);
}

TEST_F(AudioBundleSamplesTest, AFailedReadWarnsOnceAndSamplesKeepWhatAnEarlierLoadGave) {
    auto a = sample("a");
    bundle->decode(file({{"a", text("x")}}));
    Frame();
    ASSERT_NE(bundle->getItem("a"), nullptr);
    // Reports a failed read from outside, with no load running; the items of the earlier load must
    // survive it.
    bundle->failLoad(Value("not found"));
    EXPECT_EQ(warnings("audio_bundle"), 1u);
    EXPECT_NE(bundle->getItem("a"), nullptr);
    // A bundle that does not read is the same: one warning, the earlier items stay.
    PromisePtr bad = bundle->decode(std::make_shared<const ByteArray>(text("AUDI")));
    Frame();
    // True here means that the load was not overtaken, not that it succeeded: these four bytes
    // hold a tag and nothing after it.
    EXPECT_TRUE(bad->result().asBool());
    EXPECT_EQ(warnings("audio_bundle"), 2u);
    EXPECT_NE(bundle->getItem("a"), nullptr);
}

TEST_F(AudioBundleSamplesTest, ALoadReadsTheBundleFileOnceUntilTheNextUnload) {
    audio_testing::MemoryFileSystem vfs;
    vfs.files["/bundle/sfx.mp3.audio"] = AudioBundleBytes({{"a", text("x")}});
    PromisePtr loaded = bundle->startLoad(vfs);
    ASSERT_TRUE(loaded);
    // A null promise means there is nothing to start. That holds while a load is pending, as here,
    // and after it has finished, as checked further down.
    EXPECT_EQ(bundle->startLoad(vfs), nullptr);
    Frames();
    ASSERT_EQ(loaded->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(loaded->result().asBool());
    const AudioBundleItem* first = bundle->getItem("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bundle->startLoad(vfs), nullptr);

    // A platform that keeps what it loaded: nothing happens, and no new load starts.
    EXPECT_FALSE(bundle->unload(false));
    EXPECT_EQ(bundle->startLoad(vfs), nullptr);
    // One that unloads: the next request loads every item afresh.
    EXPECT_TRUE(bundle->unload(true));
    PromisePtr again = bundle->startLoad(vfs);
    ASSERT_TRUE(again);
    Frames();
    EXPECT_TRUE(again->result().asBool());
    // The bundle keeps its old items through the unload and swaps them when the new load arrives,
    // so a different address shows that the file was read afresh.
    EXPECT_NE(bundle->getItem("a"), first);
}

TEST_F(AudioBundleSamplesTest, AMissingFileIsOneWarningAndAReadOvertakenByAnUnloadIsDropped) {
    audio_testing::MemoryFileSystem vfs;
    PromisePtr missing = bundle->startLoad(vfs);
    Frames();
    EXPECT_TRUE(missing->result().asBool());
    ASSERT_EQ(warnings("audio_bundle"), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // reason after the colon is left open.
    EXPECT_EQ(log.at("warning").back().text.rfind("Failed to load audio bundle sfx: ", 0), 0u);

    bundle->unload(true);
    vfs.files["/bundle/sfx.mp3.audio"] = AudioBundleBytes({{"a", text("x")}});
    // Holds the read back until deliver(), so that the unload falls between the request and the
    // arrival of the bytes.
    vfs.deferred = true;
    PromisePtr late = bundle->startLoad(vfs);
    bundle->unload(true);
    vfs.deliver();
    Frames();
    ASSERT_EQ(late->status(), Promise::StatusFulfilled);
    EXPECT_FALSE(late->result().asBool());
    EXPECT_EQ(bundle->getItem("a"), nullptr);
}

#ifndef __EMSCRIPTEN__
TEST_F(AudioBundleSamplesTest, UnderAKeepingPolicySamplesKeepTheirSounds) {
    audio_testing::MemoryFileSystem vfs;
    vfs.files["/bundle/sfx.mp3.audio"] =
        AudioBundleBytes({{"a", audio_testing::FixtureBytes("tone440.mp3")}});
    auto a = sample("a");
    bundle->startLoad(vfs);
    Frames();
    ASSERT_TRUE(a->getSound());
    // The flag is the platform's policy: with false the sample keeps its sound, with true it loses
    // it.
    bundle->unload(false);
    EXPECT_TRUE(a->getSound());
    bundle->unload(true);
    EXPECT_FALSE(a->getSound());
}
#endif

}  // namespace
}  // namespace kestrel
