// The avatar storage of one size over a recording GPU context and a scripted provider: eviction
// with texture reuse, the capacity that follows the frame's peak, queries that count and those
// that do not, emptying on context loss, the default avatar in place of a missing one, the relay
// that drops a picture arriving after its entry went, and a resident query that allocates
// nothing.
#include "match3/model/user/avatar/AvatarStorage.h"

#include <gtest/gtest.h>

#include "async/Async.h"
#include "count/CountingAllocator.h"
#include "error/KestrelError.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarListener.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/Avatars.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

// One load the test answers by hand. A cancel ends it like the real loaders (not available,
// then completed), unless the test keeps it running to answer after all.
class ScriptedRequest : public IAvatarProviderRequest {
public:
    ScriptedRequest(std::string ref, std::shared_ptr<IAvatarListener> l)
        : reference(std::move(ref)), listener(std::move(l)) {}
    // Counts the call even when the cancel is ignored, so a test can tell that the storage did
    // cancel a load which still answers later.
    void cancel() override {
        ++cancels;
        if (!ignoreCancel)
            fail();
    }
    void deliver(int32_t side = 8) {
        // Moving the listener out first leaves the member null, so a cancel that arrives during
        // the callbacks finds nobody to answer, and a second deliver is caught by the assertion.
        auto l = std::move(listener);
        ASSERT_TRUE(l) << reference << " answered twice";
        l->onAvatarImageReady(std::make_shared<kestrel::BitmapValue>(
            kestrel::makeFilledBitmap(side, side, 0xFF336699)));
        l->onAvatarRequestCompleted();
    }
    // Unlike deliver, this does nothing on a request already answered, since a cancel may come
    // after the answer.
    void fail() {
        if (auto l = std::move(listener)) {
            l->onAvatarImageNotAvailable();
            l->onAvatarRequestCompleted();
        }
    }
    std::string reference;
    std::shared_ptr<IAvatarListener> listener;
    int cancels = 0;
    bool ignoreCancel = false;
};

// Hands out ScriptedRequests and keeps them in the order they were made. The length of that list
// is how the tests count loads, and the shared pointers let a test answer a request after the
// storage has dropped it.
class ScriptedProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view reference) override {
        auto r = std::make_shared<ScriptedRequest>(std::string(reference), std::move(listener));
        // Copied at the time of the request: setting ignoreCancels later does not change requests
        // already made.
        r->ignoreCancel = ignoreCancels;
        requests.push_back(r);
        return r;
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "test"; }
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view a, std::string_view b) const override { return a == b; }
    bool needUsercontentLink() const override { return false; }

    // Searches from the newest request back, because a reference can be loaded again after an
    // eviction or a context loss. Returns null when it was never asked for.
    std::shared_ptr<ScriptedRequest> last(std::string_view reference) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if ((*it)->reference == reference)
                return *it;
        return nullptr;
    }
    std::vector<std::shared_ptr<ScriptedRequest>> requests;
    bool ignoreCancels = false;
};

// The part before the colon picks the provider and the rest is the reference, so idOf(7) is t:a7
// and reaches the provider registered as t with the reference a7.
std::string idOf(int i) {
    return "t:a" + std::to_string(i);
}

// A storage with a starting capacity of 64 entries, on a live recording context, with one scripted
// provider for ordinary ids and another for the default avatar.
class AvatarStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Async is one instance for the whole process, so callbacks left by an earlier test would
        // otherwise run here.
        kestrel::Async::Instance().resetForTesting();
        auto owned = std::make_unique<ScriptedProvider>();
        // The raw pointer is taken before ownership moves into avatars, and stays usable for as
        // long as avatars keeps the provider.
        provider = owned.get();
        avatars.registerProvider("t", std::move(owned));
        auto builtin = std::make_unique<ScriptedProvider>();
        defaults = builtin.get();
        avatars.registerProvider("gemvale", std::move(builtin));
        device.on_context_acquired(gpu);
        storage = std::make_unique<AvatarStorage>(device, avatars, AvatarSize::Normal, 64);
    }
    void TearDown() override {
        // The storage goes before Async is reset and before the device and avatars it refers to
        // are destroyed with the fixture.
        storage.reset();
        kestrel::Async::Instance().resetForTesting();
    }
    // Runs the callbacks queued for the end of the frame; this is when the storage takes over its
    // count of queries as maxPerFrame.
    static void endFrame() { kestrel::Async::Instance().process(); }
    int createdTextures() const {
        int n = 0;
        for (const auto& line : gpu.lines())
            n += line.rfind("createTexture", 0) == 0;
        return n;
    }

    kestrel::testing::SequenceRandom random{{0.5}};
    // Declared before the device that is given this context, so it is destroyed after it.
    kestrel::platform::RecordingGpuContext gpu;
    kestrel::RenderDevice device;
    Avatars avatars{random, device};
    ScriptedProvider* provider = nullptr;
    ScriptedProvider* defaults = nullptr;
    std::unique_ptr<AvatarStorage> storage;
};

TEST_F(AvatarStorageTest, TheSixtyFifthEntryEvictsTheOldestAndReusesItsTexture) {
    for (int i = 0; i < 64; ++i) {
        storage->query(idOf(i), true);
        provider->last("a" + std::to_string(i))->deliver();
        // A frame ends after every tenth query, so the peak is 10. The last four ids, 60 to 63,
        // are closed by the endFrame after the loop.
        if (i % 10 == 9)
            endFrame();
    }
    endFrame();
    ASSERT_EQ(storage->count(), 64);
    EXPECT_EQ(storage->maxPerFrame(), 10);
    // Asked with false, so it reads the texture without making id 0 recent again; a loading query
    // here would make id 1 the next to go.
    const int32_t oldest = storage->query(idOf(0), false)->getTexture();
    EXPECT_NE(oldest, 0);
    // A passive query keeps the order: the first id is the oldest and goes.
    storage->query(idOf(64), true);
    EXPECT_EQ(storage->count(), 64);
    EXPECT_EQ(storage->query(idOf(0), false), nullptr);
    EXPECT_NE(storage->query(idOf(1), false), nullptr);
    // The evicted entry hands its texture to the pool rather than deleting it, so the next picture
    // needs no new one.
    EXPECT_EQ(storage->freeTextureCount(), 1u);
    EXPECT_NE(device.texture_record(oldest), nullptr);  // alive in the pool

    const int before = createdTextures();
    // The picture is 300 wide where the earlier ones were 8. Reuse still works because textures
    // have the fixed width 256, twice the avatar size of 128, whatever the picture measures.
    provider->last("a64")->deliver(300);
    EXPECT_EQ(createdTextures(), before);
    EXPECT_EQ(storage->freeTextureCount(), 0u);
    AvatarImage* image = storage->query(idOf(64), false);
    EXPECT_TRUE(image->isReady());
    EXPECT_EQ(image->getSize(), 128);
    EXPECT_EQ(image->getTexture(), oldest);
    EXPECT_EQ(device.get_texture_width(oldest), 256);

    // A load-query makes an entry the most recent: the next eviction passes it by.
    storage->query(idOf(1), true);
    storage->query(idOf(65), true);
    EXPECT_NE(storage->query(idOf(1), false), nullptr);
    // After the loading query of id 1 the order of age starts with 2, so the entry for 65 pushes
    // out 2.
    EXPECT_EQ(storage->query(idOf(2), false), nullptr);
}

// In the first frame the capacity is still 64, so ids 64 to 69 push out 0 to 5. The end of the
// frame raises the peak to 70, and the second frame can load those six again without losing
// others.
TEST_F(AvatarStorageTest, SeventyIdsInOneFrameStayResidentFromTheNextFrameOn) {
    for (int i = 0; i < 70; ++i)
        storage->query(idOf(i), true);
    EXPECT_EQ(storage->count(), 64);
    endFrame();
    EXPECT_EQ(storage->maxPerFrame(), 70);

    for (int i = 0; i < 70; ++i)
        storage->query(idOf(i), true);
    endFrame();
    EXPECT_EQ(storage->count(), 70);
    // From here on the number of requests must stay still: if the capacity were one too small,
    // querying 70 ids in a cycle would evict each one just before its turn.
    const size_t loads = provider->requests.size();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 70; ++i)
            storage->query(idOf(i), true);
        endFrame();
    }
    EXPECT_EQ(provider->requests.size(), loads);
    for (int i = 0; i < 70; ++i)
        EXPECT_NE(storage->query(idOf(i), false), nullptr) << i;
}

TEST_F(AvatarStorageTest, RepeatedIdsCountAndPassiveQueriesDoNot) {
    EXPECT_EQ(storage->query(idOf(1), false), nullptr);
    // A passive query also queues no end-of-frame callback, so looking up an absent id leaves no
    // trace at all.
    EXPECT_EQ(kestrel::Async::Instance().onceCount(), 0u);
    endFrame();
    EXPECT_EQ(storage->maxPerFrame(), 0);
    EXPECT_EQ(storage->count(), 0);
    EXPECT_TRUE(provider->requests.empty());

    AvatarImage* first = storage->query(idOf(1), true);
    EXPECT_EQ(storage->query(idOf(1), true), first);
    endFrame();
    // The peak counts loading queries, not distinct ids: the same id asked twice gives 2, although
    // there is one entry and one request.
    EXPECT_EQ(storage->maxPerFrame(), 2);
    EXPECT_EQ(storage->count(), 1);
    EXPECT_EQ(provider->requests.size(), 1u);
}

TEST_F(AvatarStorageTest, ContextLossEmptiesTheStorageAndDestroysItsTextures) {
    std::vector<int32_t> textures;
    for (int i = 0; i < 3; ++i) {
        storage->query(idOf(i), true);
        provider->last("a" + std::to_string(i))->deliver();
        // Noted while the context is alive, because the entries that know these textures are gone
        // after the loss.
        textures.push_back(storage->query(idOf(i), false)->getTexture());
    }
    // One entry still loading: its load is cancelled.
    storage->query(idOf(3), true);
    device.on_context_lost();
    EXPECT_EQ(storage->count(), 0);
    EXPECT_EQ(storage->freeTextureCount(), 0u);
    EXPECT_EQ(storage->first(), nullptr);
    // The device no longer knows the handles: asking for a destroyed texture throws, whereas a
    // pooled one would still have its record.
    for (int32_t t : textures)
        EXPECT_ANY_THROW(device.texture_record(t)) << t;
    EXPECT_EQ(provider->last("a3")->cancels, 1);

    // The next query fetches again; without a context its texture is 0 and nothing uploads.
    storage->query(idOf(0), true);
    // Four loads before the loss, a0 to a3, and a0 once more. The last request for a0 is the new
    // one, which is why it can be answered again.
    EXPECT_EQ(provider->requests.size(), 5u);
    provider->last("a0")->deliver();
    EXPECT_EQ(storage->query(idOf(0), false)->getTexture(), 0);
}

TEST_F(AvatarStorageTest, AMissingAvatarDrawsTheDefaultOne) {
    AvatarImage* missing = storage->query(idOf(7), true);
    provider->last("a7")->fail();
    EXPECT_TRUE(missing->isError());
    EXPECT_FALSE(missing->isReady());
    // Drawing it loads the default avatar through the storage.
    EXPECT_EQ(missing->getTexture(), 0);
    ASSERT_NE(defaults->last("default"), nullptr);
    defaults->last("default")->deliver();
    const int32_t fallback = storage->query(Avatars::Default, false)->getTexture();
    EXPECT_NE(fallback, 0);
    EXPECT_EQ(missing->getTexture(), fallback);
}

TEST_F(AvatarStorageTest, AMissingDefaultAvatarHasNothingToDrawAndDoesNotFallBackOnItself) {
    AvatarImage* fallback = storage->query(Avatars::Default, true);
    defaults->last("default")->fail();
    EXPECT_TRUE(fallback->isError());
    EXPECT_EQ(fallback->getTexture(), 0);
    AvatarImage* missing = storage->query(idOf(7), true);
    provider->last("a7")->fail();
    EXPECT_EQ(missing->getTexture(), 0);
    // One request in total: neither drawing the failed default nor drawing another missing avatar
    // asks for the default again.
    EXPECT_EQ(defaults->requests.size(), 1u);
}

TEST_F(AvatarStorageTest, AnEntryEvictedByItsOwnDefaultAvatarLeavesTheDefaultEntryWhole) {
    // With room for one entry, drawing a missing avatar loads the default one in its place.
    AvatarStorage tiny(device, avatars, AvatarSize::Normal, 1);
    AvatarImage* missing = tiny.query(idOf(7), true);
    provider->last("a7")->fail();
    // This call queries the default avatar, and with a capacity of one that evicts the very entry
    // it runs on. The pointer must not be used after it.
    EXPECT_EQ(missing->getTexture(), 0);
    EXPECT_EQ(tiny.count(), 1);
    EXPECT_EQ(tiny.query(idOf(7), false), nullptr);
    ASSERT_NE(tiny.query(Avatars::Default, false), nullptr);
    // The entry object may have been taken over by the default avatar during that call, so the id
    // is checked to show that nothing of the old entry was written over it.
    EXPECT_EQ(tiny.query(Avatars::Default, false)->id(), Avatars::Default);
}

TEST_F(AvatarStorageTest, APictureArrivingAfterItsEntryWentReachesNoOne) {
    // Must be set before the query, because the request copies the flag when it is made.
    provider->ignoreCancels = true;
    storage->query(idOf(1), true);
    const std::shared_ptr<ScriptedRequest> stale = provider->last("a1");
    device.on_context_lost();
    device.on_context_acquired(gpu);
    EXPECT_EQ(stale->cancels, 1);
    // A new entry may reuse the old one's object; the late picture must not reach it.
    AvatarImage* fresh = storage->query(idOf(2), true);
    // The pool is shared by the whole process, so the test compares with the count before the late
    // answer rather than with a fixed number.
    const size_t idle = AvatarListener::IdleCount();
    const int before = createdTextures();
    stale->deliver();
    EXPECT_FALSE(fresh->isReady());
    // A late picture must not even cost an upload: no texture is created and none appears in the
    // pool.
    EXPECT_EQ(createdTextures(), before);
    EXPECT_EQ(storage->freeTextureCount(), 0u);
    // The relay went back to its pool with the completion.
    EXPECT_EQ(AvatarListener::IdleCount(), idle + 1);
}

TEST_F(AvatarStorageTest, AMalformedIdIsRefusedAndKeepsNoEntry) {
    // The storage is filled first, so that a refused id which made room for itself before being
    // checked would show as the loss of id 0.
    for (int i = 0; i < 64; ++i)
        storage->query(idOf(i), true);
    for (const char* id : {"nocolon", ":p1"}) {
        try {
            storage->query(id, true);
            // Reports a missing exception but lets the loop go on to the second id, which FAIL
            // would not.
            ADD_FAILURE() << id;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.toString(), std::string("invalid_ava_id: Invalid avatar id ") + id);
        }
    }
    EXPECT_EQ(storage->count(), 64);
    EXPECT_NE(storage->query(idOf(0), false), nullptr);
}

TEST_F(AvatarStorageTest, AResidentQueryAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        storage->query(idOf(i), true);
        provider->last("a" + std::to_string(i))->deliver();
    }
    endFrame();
    const std::string id = idOf(3);
    // The id string is built and one full frame is run before counting starts, so that their
    // allocations are not counted.
    storage->query(id, true);
    endFrame();
    const long long before = gemvale_bench::AllocationCount();
    // The loop includes the first query of a new frame, so queuing the end-of-frame callback has
    // to manage without allocating too.
    for (int i = 0; i < 100; ++i)
        storage->query(id, true)->getTexture();
    const long long after = gemvale_bench::AllocationCount();
    EXPECT_EQ(after, before);
}

TEST_F(AvatarStorageTest, DestroyingTheStorageUnregistersItAndDestroysItsTextures) {
    // Taken while the storage is already registered with the device, so destroying it must leave
    // exactly one resource fewer.
    const size_t resources = device.resourceCount();
    storage->query(idOf(1), true);
    provider->last("a1")->deliver();
    const int32_t texture = storage->query(idOf(1), false)->getTexture();
    storage.reset();
    EXPECT_EQ(device.resourceCount(), resources - 1);
    EXPECT_ANY_THROW(device.texture_record(texture));
    EXPECT_EQ(gpu.lines().back(), "deleteTexture t1");
    // The storage goes in mid-frame, after queries that queued its callback. The callback must go
    // with it, or the next process call would run it on a destroyed object.
    EXPECT_EQ(kestrel::Async::Instance().onceCount(), 0u);
}

TEST(AvatarRequestTest, AHandleQueriesItsStorageAndHoldsNoEntry) {
    kestrel::Async::Instance().resetForTesting();
    kestrel::testing::SequenceRandom random{{0.5}};
    kestrel::RenderDevice device;
    Avatars avatars{random, device};
    auto owned = std::make_unique<ScriptedProvider>();
    ScriptedProvider* provider = owned.get();
    avatars.registerProvider("t", std::move(owned));
    AvatarStorage storage(device, avatars, AvatarSize::Small, 128);
    AvatarRequest* request = AvatarRequest::Make(storage, "t:x");
    // A handle that is asked with false starts no load, just like a passive query of the storage;
    // called without an argument it does load.
    EXPECT_EQ(request->query(false), nullptr);
    AvatarImage* image = request->query();
    EXPECT_EQ(request->query(), image);
    EXPECT_EQ(provider->requests.size(), 1u);
    EXPECT_EQ(image->getSize(), 32);
    // The handle is given up by dispose, not by delete. The entry belongs to the storage and is
    // still found there under the same id.
    request->dispose();
    EXPECT_EQ(storage.query("t:x", false), image);
    kestrel::Async::Instance().resetForTesting();
}

}  // namespace
}  // namespace match3
