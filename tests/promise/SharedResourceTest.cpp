/*
 * Drives a pool of counted slots through its two ways in: request queues a consumer until a later
 * pass grants it, while consume takes slots on the spot. A granted or consumed slot counts as used
 * until it is released, and the next pass then looks at the queue again. Three recorders write
 * into one shared trace string, so the order of callbacks across consumers can be compared as text
 * such as "a+b+". Nothing is granted until the test calls pass(), which is why checks of the trace
 * come in pairs around it.
 */
#include "promise/SharedResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "async/Async.h"
#include "promise/IResourceConsumer.h"
#include "promise/PromiseTestFixture.h"

using kestrel::IResourceConsumer;
using kestrel::Priority;
using kestrel::SharedResource;
using kestrel::SharedResourceRequest;
using kestrel::SharedResourceSlot;

namespace {

// Records its callbacks as "<name>+" (granted) and "<name>x" (cancelled) and keeps its slots.
class Recorder : public IResourceConsumer {
public:
    // Keeps a reference to the trace, so the string must outlive the recorder.
    Recorder(std::string name, std::string& trace) : name_(std::move(name)), trace_(trace) {}
    void onResourceAcquired(SharedResource&, const SharedResourceRequest& request,
                            SharedResourceSlot slot) override {
        trace_ += name_ + "+";
        granted.push_back(request);
        slots.push_back(slot);
        // The hook runs after the slot is stored and while the grant callback is still on the
        // stack, so a test can release from inside a grant.
        if (onAcquired)
            onAcquired(slot);
    }
    void onResourceRequestCanceled(SharedResource&, const SharedResourceRequest&) override {
        trace_ += name_ + "x";
    }

    std::vector<SharedResourceRequest> granted;
    std::vector<SharedResourceSlot> slots;
    std::function<void(SharedResourceSlot)> onAcquired;

private:
    std::string name_;
    std::string& trace_;
};

class SharedResourceTest : public promise_testing::PromiseTest {
protected:
    void pass() { kestrel::Async::Instance().process(); }
    // Must stay declared before the recorders, which bind a reference to it when they are built.
    std::string trace;
    Recorder a{"a", trace}, b{"b", trace}, c{"c", trace};
};

TEST_F(SharedResourceTest, RequestIsGrantedFromTheQueueNotInsideRequest) {
    auto fs = SharedResource::Create("FileSystem", 10);
    auto r = fs->request(&a);
    EXPECT_TRUE(r.queued());
    EXPECT_TRUE(fs->scheduled());
    EXPECT_EQ(trace, "");
    pass();
    EXPECT_EQ(trace, "a+");
    EXPECT_FALSE(r.queued());
    EXPECT_FALSE(fs->scheduled());
    // The request named no slot count, so the default of one slot is what gets used.
    EXPECT_EQ(fs->slotsUsed(), 1);
    ASSERT_EQ(a.granted.size(), 1u);
    EXPECT_EQ(a.granted[0], r);
}

TEST_F(SharedResourceTest, FirstRequestThatDoesNotFitHoldsBackLaterOnes) {
    auto fs = SharedResource::Create("FileSystem", 10);
    // 6 of 10 used leaves 4. The request for 5 does not fit, and the request for 1 behind it waits
    // although it would.
    SharedResourceSlot held = fs->consume(6);
    // The returned handles are dropped here; the queue keeps a request without them.
    fs->request(&a, Priority::NORMAL, 5);
    fs->request(&b, Priority::NORMAL, 1);
    pass();
    EXPECT_EQ(trace, "");
    // With nothing held both fit in one pass, 5 + 1 = 6 slots.
    held.release();
    pass();
    EXPECT_EQ(trace, "a+b+");
    EXPECT_EQ(fs->slotsUsed(), 6);
}

TEST_F(SharedResourceTest, OversizedRequestIsGrantedAloneOnceNothingIsInUse) {
    auto fs = SharedResource::Create("FileSystem", 10);
    // 12 can never fit into 10, so waiting for enough free slots would block the queue for good.
    // It is let through when usage is 0, and b then waits because 12 are in use.
    fs->request(&a, Priority::NORMAL, 12);
    fs->request(&b);
    pass();
    EXPECT_EQ(trace, "a+");
    EXPECT_EQ(fs->slotsUsed(), 12);
    a.slots[0].release();
    pass();
    EXPECT_EQ(trace, "a+b+");
}

TEST_F(SharedResourceTest, PriorityDoesNotChangeTheGrantOrder) {
    auto fs = SharedResource::Create("FileSystem", 10);
    // The priority is stored on the request, 10 against 1000, but the queue is served in order of
    // arrival.
    auto low = fs->request(&a, Priority::BACKGROUND);
    auto high = fs->request(&b, Priority::REALTIME);
    EXPECT_EQ(low.priority(), 10);
    EXPECT_EQ(high.priority(), 1000);
    pass();
    EXPECT_EQ(trace, "a+b+");
}

TEST_F(SharedResourceTest, ConsumeTakesSlotsAtOnceBeyondTheCount) {
    auto fs = SharedResource::Create("FileSystem", 10);
    SharedResourceSlot all = fs->consume(10);
    // All 10 are taken already, yet consume neither waits nor fails, and usage rises to 14.
    SharedResourceSlot extra = fs->consume(4);
    EXPECT_EQ(fs->slotsUsed(), 14);
    EXPECT_EQ(extra.slots(), 4);
    fs->request(&a);
    // Usage falls from 14 to 10, which is still the full count, so a must go on waiting.
    extra.release();
    pass();
    EXPECT_EQ(trace, "");
    all.release();
    pass();
    EXPECT_EQ(trace, "a+");
}

TEST_F(SharedResourceTest, CancelWhileQueuedTellsTheConsumerAtOnce) {
    auto fs = SharedResource::Create("FileSystem", 10);
    auto r = fs->request(&a);
    // Read after the request has taken its object, so the later rise by one is this request going
    // back to the pool.
    size_t idle = SharedResourceRequest::PoolIdleCount();
    r.cancel();
    EXPECT_EQ(trace, "ax");
    EXPECT_FALSE(r.queued());
    EXPECT_EQ(SharedResourceRequest::PoolIdleCount(), idle + 1);
    // A second cancel finds nothing queued and must not call the consumer again.
    r.cancel();
    pass();
    EXPECT_EQ(trace, "ax");
    EXPECT_EQ(fs->slotsUsed(), 0);
}

TEST_F(SharedResourceTest, StaleRequestHandleCannotActOnTheReusedRequest) {
    auto fs = SharedResource::Create("FileSystem", 1);
    auto first = fs->request(&a);
    pass();
    // Read after the grant, when the first request's object is back in the pool. a still holds the
    // single slot, so the second request stays queued for the checks below.
    size_t idle = SharedResourceRequest::PoolIdleCount();
    auto second = fs->request(&b);  // takes the pooled object the first one went back to
    EXPECT_EQ(SharedResourceRequest::PoolIdleCount(), idle - 1);
    EXPECT_NE(first, second);
    // The old handle points at an object now serving b, so its cancel must do nothing and it
    // reports 0 slots.
    first.cancel();
    EXPECT_TRUE(second.queued());
    EXPECT_EQ(first.slotsTaken(), 0);
    a.slots[0].release();
    pass();
    EXPECT_EQ(trace, "a+b+");
}

TEST_F(SharedResourceTest, SlotIsReleasedExactlyOnce) {
    auto fs = SharedResource::Create("FileSystem", 10);
    SharedResourceSlot slot = fs->consume(3);
    // Both handles stand for the same hold of 3 slots, so releasing through one ends it for the
    // other.
    SharedResourceSlot copy = slot;
    slot.release();
    EXPECT_FALSE(copy.held());
    SharedResourceSlot reused = fs->consume(2);  // may take the same pooled object
    // Each old handle must raise instead of releasing the newer hold, whose 2 slots are still
    // counted at the end.
    for (const SharedResourceSlot* s : {&slot, &copy}) {
        try {
            s->release();
            FAIL() << "expected an error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), "slot already released");
        }
    }
    EXPECT_TRUE(reused.held());
    EXPECT_EQ(fs->slotsUsed(), 2);
}

TEST_F(SharedResourceTest, SlotsReleasedByAConsumerAreSeenByTheSamePass) {
    auto fs = SharedResource::Create("FileSystem", 1);
    // a gives its slot back during its own grant, so the running pass can go on to b. b keeps the
    // slot, c stays queued, and no further pass is scheduled.
    a.onAcquired = [](SharedResourceSlot slot) { slot.release(); };
    fs->request(&a);
    fs->request(&b);
    fs->request(&c);
    pass();
    EXPECT_EQ(trace, "a+b+");
    EXPECT_EQ(fs->slotsUsed(), 1);
    EXPECT_FALSE(fs->scheduled());
}

TEST_F(SharedResourceTest, BadRequestsAreRefused) {
    auto fs = SharedResource::Create("FileSystem", 10);
    EXPECT_THROW(fs->request(nullptr), kestrel::TypeError);
    try {
        fs->request(&a, Priority::NORMAL, -2);
        FAIL() << "expected a RangeError";
    } catch (const kestrel::RangeError& e) {
        EXPECT_EQ(e.message(),
                  "shared resource 'FileSystem': slotsTaken must not be negative, got -2");
    }
    // Neither refused request may leave a pass scheduled behind it.
    EXPECT_FALSE(fs->scheduled());
}

TEST_F(SharedResourceTest, DroppedResourceReturnsQueuedRequestsAndIgnoresLateReleases) {
    auto fs = SharedResource::Create("FileSystem", 1);
    SharedResourceSlot held = fs->consume(1);
    auto r = fs->request(&a);
    // Dropping the resource takes a's request off the queue without a cancel callback, which the
    // empty trace at the end confirms. The later cancel and release must also pass without
    // raising.
    fs.reset();
    EXPECT_FALSE(r.queued());
    r.cancel();
    held.release();
    pass();
    EXPECT_EQ(trace, "");
}

}  // namespace
