/*
 * Checks how load requests and status changes travel between resources, the tags that group them,
 * and the promises, listeners and registry around them. A request to a fake resource only writes
 * to a journal, and the test then sets the status by hand, so the steps between request and
 * readiness can be looked at singly. Requests go down from a tag to its members, while status
 * comes up from the members and on to the subscribers. Comparing the whole journal fixes the order
 * of the calls and shows that no other call was made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/resource/LoadResourcePromise.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "error/KestrelError.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"

using namespace kestrel;

namespace {

// A resource whose loading the test finishes by hand; it writes what happens to it.
class FakeResource : public LoadableResourceBase {
public:
    FakeResource(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string describe() const override { return "fake:" + name_; }
    void reset() override { journal_->push_back("reset " + name_); }
    // Stands in for the end of a load or unload: load() and unload() leave the status alone, so it
    // moves only when a test calls this.
    void setStatus(const LoadableResourceStatus* status) { changeStatus(status); }

protected:
    void load() override { journal_->push_back("load " + name_); }
    void unload() override { journal_->push_back("unload " + name_); }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Writes every status change it hears.
class Listener : public ILoadableResourceListener {
public:
    explicit Listener(std::vector<std::string>* journal, std::string name = "listener")
        : journal_(journal), name_(std::move(name)) {}
    void onStatusChanged(ILoadableResource& resource, const LoadableResourceStatus* oldStatus,
                         const LoadableResourceStatus* newStatus) override {
        journal_->push_back(name_ + " " + resource.describe() + " " +
                            (oldStatus ? oldStatus->id() : "null") + "->" + newStatus->id());
        if (then)
            then();
    }
    std::function<void()> then;

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

const LoadableResourceStatus* Ready() {
    return LoadableResourceStatus::Ready();
}
const LoadableResourceStatus* Released() {
    return LoadableResourceStatus::Released();
}

class ResourceTagTest : public ::testing::Test {
protected:
    // Promises keep static state; resetting it on both sides keeps callbacks that captured one
    // test's locals from running in another.
    void SetUp() override { Promise::ResetForTesting(); }
    void TearDown() override { Promise::ResetForTesting(); }

    // Declared before the resources, which keep a plain pointer to it, so it is destroyed after
    // them.
    std::vector<std::string> journal;
    std::shared_ptr<FakeResource> a = std::make_shared<FakeResource>("a", &journal);
    std::shared_ptr<FakeResource> b = std::make_shared<FakeResource>("b", &journal);
};

TEST_F(ResourceTagTest, RequestsReachEveryMemberOnceAndReadinessIsReportedOnce) {
    auto tag = std::make_shared<ResourceTag>("t");
    tag->addResource(a);
    tag->addResource(b);
    Listener listener(&journal);
    tag->subscribe(&listener);
    // The second request raises the count from 1 to 2 and loads nothing; likewise only the release
    // that brings it back to 0 unloads.
    tag->addLoadRequest();
    tag->addLoadRequest();
    a->setStatus(Ready());
    b->setStatus(Ready());
    tag->removeLoadRequest();
    tag->removeLoadRequest();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"load a", "load b", "listener tag:t released->ready",
                                        "unload a", "unload b"}));
    // Unloading is only a request to the fakes, whose status has not moved, so the tag still reads
    // ready.
    EXPECT_EQ(tag->getStatus(), Ready());
    EXPECT_EQ(a->requests(), 0);
}

TEST_F(ResourceTagTest, MembersAddedLaterFollowTheTagsRequestsAndStatus) {
    auto tag = std::make_shared<ResourceTag>("t");
    EXPECT_EQ(tag->getStatus(), nullptr);
    tag->addResource(a);
    EXPECT_EQ(tag->getStatus(), Released());
    a->setStatus(Ready());
    EXPECT_EQ(tag->getStatus(), Ready());
    tag->addLoadRequest();
    tag->addResource(b);  // not ready: the tag is released, and b gets the tag's request
    EXPECT_EQ(tag->getStatus(), Released());
    EXPECT_EQ(b->requests(), 1);
    b->setStatus(Ready());
    auto c = std::make_shared<FakeResource>("c", &journal);
    c->setStatus(Ready());
    tag->addResource(c);
    EXPECT_EQ(tag->getStatus(), Ready());
    // A member twice counts twice: its release takes the tag down by two entries.
    tag->addResource(c);
    // The entries are a, b, c and c, so 4 are ready; c's release takes off 2. The tag was
    // requested once, yet c holds 2 requests, one for each of its entries.
    EXPECT_EQ(tag->readyResources(), 4);
    c->setStatus(Released());
    EXPECT_EQ(tag->readyResources(), 2);
    EXPECT_EQ(c->requests(), 2);
}

TEST_F(ResourceTagTest, AnEmptyTagIsReadyAtItsFirstRequestAndTagsNest) {
    auto empty = std::make_shared<ResourceTag>("empty");
    // There is no member whose change could make this tag ready, so the request itself has to.
    empty->addLoadRequest();
    EXPECT_EQ(empty->getStatus(), Ready());
    auto inner = std::make_shared<ResourceTag>("inner");
    inner->addResource(a);
    auto outer = std::make_shared<ResourceTag>("outer");
    outer->addResource(inner);
    outer->addResource(b);
    outer->addLoadRequest();
    a->setStatus(Ready());
    EXPECT_EQ(inner->getStatus(), Ready());
    EXPECT_EQ(outer->getStatus(), Released());
    b->setStatus(Ready());
    EXPECT_EQ(outer->getStatus(), Ready());
    outer->removeLoadRequest();
    EXPECT_EQ(journal, (std::vector<std::string>{"load a", "load b", "unload a", "unload b"}));
}

TEST_F(ResourceTagTest, ATagThatWouldContainItselfIsRefused) {
    auto t1 = std::make_shared<ResourceTag>("t1");
    auto t2 = std::make_shared<ResourceTag>("t2");
    auto t3 = std::make_shared<ResourceTag>("t3");
    t2->addResource(t3);
    t1->addResource(t2);
    // The same member in two branches is no cycle.
    t1->addResource(t3);
    struct Case {
        std::shared_ptr<ResourceTag> tag;
        std::shared_ptr<ResourceTag> member;
        std::string message;
    };
    // t1 holds t2 and t2 holds t3, so the three cases close the loop directly, over two links and
    // over one. The message names the tag being extended and the member that leads back to it.
    for (const Case& c : {Case{t1, t1, "Tag tag:t1 would contain itself through tag:t1"},
                          Case{t3, t1, "Tag tag:t3 would contain itself through tag:t1"},
                          Case{t2, t1, "Tag tag:t2 would contain itself through tag:t1"}}) {
        size_t members = c.tag->resources().size();
        try {
            c.tag->addResource(c.member);
            ADD_FAILURE() << c.message;
        } catch (const KestrelError& e) {
            EXPECT_EQ(e.code(), "tag_cycle");
            EXPECT_EQ(e.toString(), "tag_cycle: " + c.message);
        }
        EXPECT_EQ(c.tag->resources().size(), members);
    }
    // The refused additions left no subscription or request behind.
    t3->addLoadRequest();
    // A t1 left attached to t3 would hold t3's request, which is never withdrawn, and could not
    // return to 0 here.
    t1->addLoadRequest();
    t1->removeLoadRequest();
    EXPECT_EQ(t1->requests(), 0);
}

TEST_F(ResourceTagTest, TagsNestAtMostSixtyFourDeep) {
    // chain[0] holds chain[1] holds ... chain[64]: 64 steps of nesting.
    std::vector<std::shared_ptr<ResourceTag>> chain;
    for (int i = 0; i <= ResourceTag::MaxNesting; ++i)
        chain.push_back(std::make_shared<ResourceTag>("c" + std::to_string(i)));
    chain.back()->addResource(a);
    // Linked from the middle outwards, so that both the height below and the depth above
    // are counted.
    for (int i = 31; i >= 0; --i)
        chain[i]->addResource(chain[i + 1]);
    // The first loop puts tags on top of a growing chain, up to c0 over c32; this one hangs c33 to
    // c64 under a tag that already has 32 above it.
    for (int i = 32; i < ResourceTag::MaxNesting; ++i)
        chain[i]->addResource(chain[i + 1]);
    auto top = std::make_shared<ResourceTag>("top");
    try {
        top->addResource(chain[0]);
        ADD_FAILURE();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "tag_too_deep: Tag tag:top would nest tags more than 64 deep "
                  "through tag:c0");
    }
    auto below = std::make_shared<ResourceTag>("below");
    EXPECT_THROW(chain.back()->addResource(below), KestrelError);
    // A request still reaches the bottom of the longest chain allowed.
    chain[0]->addLoadRequest();
    EXPECT_EQ(journal, (std::vector<std::string>{"load a"}));
    a->setStatus(Ready());
    EXPECT_EQ(chain[0]->getStatus(), Ready());
    // The two top tags gone, the chain under a new top has room for one more at its bottom.
    chain[1].reset();
    // c0 held c1, so c1 goes only with c0. From c2 to c64 there are 62 links; top makes 63 and
    // below 64, which leaves no room for deeper. This works only if tags that are gone no longer
    // count as depth.
    chain[0].reset();
    top->addResource(chain[2]);
    chain.back()->addResource(below);
    EXPECT_THROW(below->addResource(std::make_shared<ResourceTag>("deeper")), KestrelError);
}

TEST_F(ResourceTagTest, AnExtraReleaseIsLoggedAndTheCountStaysAtZero) {
    testing_support::LogCapture log;
    // A count of -1 would rise only to 0 at the next request, and the load would not start; hence
    // the floor at 0.
    a->removeLoadRequest();
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(log.at("error")[0].sender, "resource");
    EXPECT_EQ(log.at("error")[0].text, "Resource fake:a is freed more times than queried");
    EXPECT_EQ(a->requests(), 0);
    // The next request loads, as it would have without the extra release.
    a->addLoadRequest();
    a->removeLoadRequest();
    EXPECT_EQ(journal, (std::vector<std::string>{"load a", "unload a"}));
}

TEST_F(ResourceTagTest, AListenerThatUnsubscribesItselfLeavesTheOthersCalled) {
    Listener first(&journal, "first"), second(&journal, "second");
    first.then = [&] { a->unsubscribe(&first); };
    a->subscribe(&first);
    a->subscribe(&second);
    a->setStatus(Ready());
    a->setStatus(Released());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first fake:a null->ready", "second fake:a null->ready",
                                        "second fake:a ready->released"}));
}

TEST_F(ResourceTagTest, AListenerRemovedByAnEarlierOneIsNotCalled) {
    Listener second(&journal, "second"), third(&journal, "third");
    Listener first(&journal, "first");
    first.then = [&] { a->unsubscribe(&second); };
    // Would subscribe third if second were called; the journal's single line shows that the
    // removal took effect within the running round.
    second.then = [&] { a->subscribe(&third); };
    a->subscribe(&first);
    a->subscribe(&second);
    a->setStatus(Ready());
    EXPECT_EQ(journal, (std::vector<std::string>{"first fake:a null->ready"}));
}

TEST_F(ResourceTagTest, DefaultDescriptionAndUnimplementedOperations) {
    struct Bare : LoadableResourceBase {};
    Bare first, second;
    // Bare does not override describe(), so the text carries the base class's name and the uid.
    // Uids count up by one, so nothing else may be made between first and second.
    EXPECT_EQ(first.describe(), "kestrel::LoadableResourceBase@" + std::to_string(first.uid()));
    EXPECT_EQ(second.uid(), first.uid() + 1);
    // The plus turns each lambda into a plain function pointer; as closures they would have
    // different types, and the braced list could not be deduced.
    for (auto call : {+[](Bare& r) { r.addLoadRequest(); }, +[](Bare& r) { r.reset(); }}) {
        try {
            call(first);
            ADD_FAILURE();
        } catch (const KestrelError& e) {
            EXPECT_EQ(e.why(), "not implemented");
        }
    }
}

TEST_F(ResourceTagTest, LoadPromiseResolvesAtReadinessWithoutStayingSubscribed) {
    a->setStatus(Ready());
    // The resource is ready already and will announce no change, so the promise has to look at the
    // present status when it is made.
    auto onReady = LoadResourcePromise::Make(*a)->getPromise();
    EXPECT_EQ(onReady->status(), Promise::StatusFulfilled);

    Listener listener(&journal);
    b->subscribe(&listener);
    auto later = LoadResourcePromise::Make(*b)->getPromise();
    b->setStatus(Released());
    EXPECT_EQ(later->status(), Promise::StatusPending);
    b->setStatus(Ready());
    EXPECT_EQ(later->status(), Promise::StatusFulfilled);
    EXPECT_TRUE(later->result().asBool());
    journal.clear();
    // Only the test's listener hears the next change.
    b->setStatus(Released());
    EXPECT_EQ(journal, (std::vector<std::string>{"listener fake:b ready->released"}));

    auto tag = std::make_shared<ResourceTag>("t");
    tag->addResource(b);
    PromisePtr tagReady = tag->getLoadPromise();
    bool ran = false;
    tagReady->then([&](const Value&) {
        ran = true;
        return Value();
    });
    b->setStatus(Ready());
    EXPECT_FALSE(ran);  // callbacks wait for the queue's drain
    Promise::ProcessAll();
    EXPECT_TRUE(ran);
}

TEST_F(ResourceTagTest, RegistryResetsEachResourceOnceAndReadsTheUnloadFlagEveryTime) {
    std::optional<Value> flag;
    // The lambda reads flag by reference, so a value set later is seen only if the registry asks
    // again on each shouldUnload().
    ResourceRegistry registry(false, [&](const std::string& name) {
        EXPECT_EQ(name, "force-unload");
        return flag;
    });
    registry.registerResource(a);
    registry.registerResource(b);
    // a is registered already and keeps its first place: the size stays 2 and the reset order is
    // a, b.
    registry.registerResource(a);
    EXPECT_EQ(registry.size(), 2u);
    registry.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"reset a", "reset b"}));
    EXPECT_EQ(registry.size(), 0u);

    struct Case {
        std::optional<Value> flag;
        bool unload;
    };
    // With false as the registry's first argument, a missing flag means no unload. Otherwise the
    // value's truth decides: 1.0 and "yes" unload, 0.0 does not.
    for (const Case& c :
         {Case{std::nullopt, false}, Case{Value(true), true}, Case{Value(false), false},
          Case{Value(1.0), true}, Case{Value(0.0), false}, Case{Value(""), false},
          Case{Value("yes"), true}}) {
        flag = c.flag;
        EXPECT_EQ(registry.shouldUnload(), c.unload);
    }
    ResourceRegistry mobile(true, [](const std::string&) { return std::optional<Value>(); });
    EXPECT_TRUE(mobile.shouldUnload());
}

TEST_F(ResourceTagTest, TagSetFindsReplacesAndForgets) {
    ResourceTagSet tags;
    auto first = std::make_shared<ResourceTag>("x"), second = std::make_shared<ResourceTag>("y");
    EXPECT_EQ(tags.findTag("GameUI.Board"), nullptr);
    tags.addTag("GameUI.Board", first);
    // The key is separate from the tags' own names x and y; a second tag under the same key takes
    // the place of the first.
    tags.addTag("GameUI.Board", second);
    EXPECT_EQ(tags.findTag("GameUI.Board"), second);
    tags.reset();
    EXPECT_EQ(tags.findTag("GameUI.Board"), nullptr);
}

}  // namespace
