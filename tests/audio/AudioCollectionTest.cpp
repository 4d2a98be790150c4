/*
 * Checks the collection that keeps samples by id and counts references to them, then the loader
 * that reads them from a virtual file system. The collection asks its loader for a promise and
 * registers the sample once that is fulfilled; a manual loader lets a test choose the moment and
 * the outcome. The file loader turns an id into a path under the sounds folder and leaves decoding
 * to a green thread. Tests therefore run promises, and for decoding a scheduler frame, before they
 * look at results.
 */
#include "audio/AudioCollection.h"

#include <gtest/gtest.h>

#include "audio/VFSAudioLoader.h"
#include "audio/support/AudioTestRig.h"
#include "support/LogCapture.h"
#include "vfs/PathParseError.h"

namespace kestrel {
namespace {

using audio_testing::AudioRig;
using audio_testing::ManualLoader;
using audio_testing::MemoryFileSystem;
using audio_testing::SampleMs;

class AudioCollectionTest : public AudioRig {
protected:
    std::shared_ptr<ManualLoader> loader = std::make_shared<ManualLoader>();
    AudioCollection collection{loader};
};

TEST_F(AudioCollectionTest, AnUnloadedSampleIsSilentOnceAndPlaysAfterItsLoad) {
    testing_support::LogCapture log;
    // Playing an unloaded sample starts its load but adds no reference, hence refs 0, and a second
    // try while the load is pending does not ask the loader again.
    EXPECT_FALSE(collection.playSample("ding"));
    EXPECT_EQ(loader->requested, std::vector<std::string>{"ding"});
    EXPECT_EQ(collection.loadInfo("ding")->refs, 0);
    EXPECT_FALSE(collection.playSample("ding"));
    EXPECT_EQ(loader->requested.size(), 1u);

    loader->resolve("ding", SampleMs(100));
    Frame();
    auto playback = collection.playSample("ding", 0.5, 0.25);
    ASSERT_TRUE(playback);
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_DOUBLE_EQ(output.sounding()[0]->settings().volume, 0.5);
    EXPECT_DOUBLE_EQ(output.sounding()[0]->settings().pan, 0.25);
    ASSERT_EQ(log.at("trace").size(), 1u);
    EXPECT_EQ(log.at("trace")[0].sender, "audio");
    EXPECT_EQ(log.at("trace")[0].text, "Loaded sample ding");
}

TEST_F(AudioCollectionTest, ReferencesCountButNeverUnload) {
    collection.load_sample("a");
    collection.load_sample("a");
    EXPECT_EQ(loader->requested.size(), 1u);
    EXPECT_EQ(collection.loadInfo("a")->refs, 2);
    loader->resolve("a", SampleMs(10));
    Frame();
    // Two loads and three unloads leave 2 - 3 = -1. The count is not clamped at zero, and the
    // sample stays playable.
    for (int i = 0; i < 3; ++i)
        collection.unload_sample("a");
    EXPECT_EQ(collection.loadInfo("a")->refs, -1);
    EXPECT_TRUE(collection.playSample("a"));
}

TEST_F(AudioCollectionTest, AFailedLoadIsLoggedAndNotAskedForAgainUntilReset) {
    testing_support::LogCapture log;
    collection.load_sample("bad");
    loader->reject("bad");
    Frame();
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Sample bad did not load: no such sound");
    // The failed attempt is remembered, so neither playing nor loading asks again: one request
    // before the reset, two after it.
    EXPECT_FALSE(collection.playSample("bad"));
    collection.load_sample("bad");
    EXPECT_EQ(loader->requested.size(), 1u);
    collection.reset();
    EXPECT_FALSE(collection.playSample("bad"));
    EXPECT_EQ(loader->requested.size(), 2u);
}

TEST_F(AudioCollectionTest, ALoadThatCompletesAfterAResetIsNotRegistered) {
    collection.load_sample("late");
    // The promise from before the reset is still open and is fulfilled below; its sample must not
    // slip into the emptied collection.
    collection.reset();
    loader->resolve("late", SampleMs(10));
    Frame();
    EXPECT_FALSE(collection.findSample("late"));
    EXPECT_EQ(collection.sampleCount(), 0u);
}

TEST_F(AudioCollectionTest, AReloadLoadsAgainTheSamplesWithCountsAndForgetsTheOthers) {
    collection.load_sample("kept");
    collection.load_sample("kept");
    collection.load_sample("negative");
    collection.unload_sample("negative");
    collection.unload_sample("negative");
    collection.load_sample("released");
    collection.unload_sample("released");
    // Counts are now 2 for kept, 1 - 2 = -1 for negative and 1 - 1 = 0 for released; bundle is
    // registered directly and has no load behind it.
    collection.register_sample("bundle", SampleMs(10));
    for (const char* id : {"kept", "negative", "released"})
        loader->resolve(id, SampleMs(10));
    Frame();
    EXPECT_EQ(collection.sampleCount(), 4u);

    collection.reload_begin();
    EXPECT_EQ(collection.sampleCount(), 0u);
    // The rerun configuration asks for one kept sample and one new one.
    collection.load_sample("kept");
    collection.load_sample("new");
    // Ending the reload leaves kept at its old count of 2, not 2 + 1 = 3. negative, whose count is
    // not zero, is requested last; released had 0 and is forgotten, as is bundle.
    collection.reload_end();
    EXPECT_EQ(collection.loadInfo("kept")->refs, 2);
    EXPECT_EQ(collection.loadInfo("negative")->refs, -1);
    EXPECT_EQ(collection.loadInfo("new")->refs, 1);
    EXPECT_EQ(collection.loadInfo("released"), nullptr);
    EXPECT_EQ(loader->requested, (std::vector<std::string>{"kept", "negative", "released", "kept",
                                                           "new", "negative"}));
    EXPECT_FALSE(collection.findSample("bundle"));
}

TEST_F(AudioCollectionTest, IdsThatLeaveTheSoundsFolderAreRefusedBeforeAnyLoad) {
    auto vfs = std::make_shared<MemoryFileSystem>();
    AudioCollection fromStore(std::make_shared<VFSAudioLoader>([vfs] { return vfs; }));
    // The first id is absolute, the second leaves the folder directly, and the third cancels "a"
    // and then climbs one level higher.
    for (const char* id : {"/etc/passwd", "../music/theme", "a/../../b"}) {
        try {
            fromStore.playSample(id);
            ADD_FAILURE() << id;
        } catch (const PathParseError& e) {
            EXPECT_EQ(e.code(), "path_escape_sandbox") << id;
        }
    }
    EXPECT_THROW(fromStore.load_sample("/x"), PathParseError);
    ASSERT_TRUE(fromStore.loadInfo("/x"));
    // The count rises before the path is refused, so the entry exists with one reference and no
    // promise.
    EXPECT_EQ(fromStore.loadInfo("/x")->refs, 1);
    EXPECT_FALSE(fromStore.loadInfo("/x")->promise);
    EXPECT_EQ(VFSAudioLoader::PathOf("ui/click").toString(), "/sounds/ui/click.mp3");
}

class VFSAudioLoaderTest : public AudioRig {};

TEST_F(VFSAudioLoaderTest, EachLoadReadsTheFileSystemOfThatMomentAndDecodesInAGreenThread) {
    auto before = std::make_shared<MemoryFileSystem>();
    auto after = std::make_shared<MemoryFileSystem>();
    after->files["/sounds/tone.mp3"] = audio_testing::FixtureBytes("tone440.mp3");
    std::shared_ptr<IVirtualFileSystem> current = before;
    // The loader gets a function instead of a file system, so swapping current below changes what
    // the next load reads.
    VFSAudioLoader loader([&current] { return current; });

    Value missing;
    loader.load("tone")->then({}, [&](const Value& reason) {
        missing = reason;
        return Value();
    });
    Promise::ProcessAll();
    EXPECT_FALSE(missing.isUndefined());

    // The file system is replaced, as a reload does.
    current = after;
    PromisePtr loaded = loader.load("tone");
    std::string refusal;
    loaded->then({}, [&](const Value& reason) {
        try {
            std::rethrow_exception(reason.asError());
        } catch (const std::exception& e) {
            refusal = e.what();
        }
        return Value();
    });
    Promise::ProcessAll();
    // Promises alone do not finish the load: the bytes are decoded during the scheduler frame, and
    // the result needs one more round of promises.
    EXPECT_EQ(loaded->status(), Promise::StatusPending);
    GreenThreadScheduler::Instance().processFrame();
    Promise::ProcessAll();
#ifndef __EMSCRIPTEN__
    ASSERT_EQ(loaded->status(), Promise::StatusFulfilled);
    auto sample = loaded->result().objectAs<IAudioSource>();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->getSound()->sampleRate, 22050);
#else
    ASSERT_EQ(loaded->status(), Promise::StatusRejected);
    EXPECT_EQ(refusal, "MP3 decoding is not built in the web build");
#endif
}

TEST_F(VFSAudioLoaderTest, BytesThatDoNotDecodeRejectWithTheDecoderError) {
    auto vfs = std::make_shared<MemoryFileSystem>();
    ByteArray text;
    text.writeUTFBytes("not a sound at all");
    vfs->files["/sounds/text.mp3"] = text;
    VFSAudioLoader loader([vfs] { return vfs; });
    PromisePtr loaded = loader.load("text");
    std::string message;
    loaded->then({}, [&](const Value& reason) {
        try {
            std::rethrow_exception(reason.asError());
        } catch (const platform::AudioDecodeError& e) {
            message = e.what();
        } catch (const std::exception& e) {
            message = std::string("other: ") + e.what();
        }
        return Value();
    });
    Frame();
    Frame();
    // Just a part of the text is compared, which the web build's message in the test above
    // contains as well.
    EXPECT_NE(message.find("MP3 decoding"), std::string::npos) << message;
}

TEST_F(VFSAudioLoaderTest, NoFileSystemIsRefusedByName) {
    // With no file system at all load() throws directly, whereas a missing file rejects the
    // promise.
    VFSAudioLoader loader([] { return std::shared_ptr<IVirtualFileSystem>(); });
    try {
        loader.load("x");
        FAIL();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.code(), "vfs_not_available");
    }
}

}  // namespace
}  // namespace kestrel
