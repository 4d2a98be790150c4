/*
 * Checks how a counted object ends its life when both counted holders and handles can refer to it.
 * Dispose ends the life and reclaim gives up the memory; a handle delays the second but not the
 * first. Generations tell one life of a reused object from the next. Each test drives a Probe
 * through these calls and compares the order in its log.
 */
#include "fx/FXCounted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"

namespace kestrel {
namespace {

// Records its disposes and reclaims in a log that outlives it; `pooled` objects keep their
// memory (as a free list's would) and can be handed out again.
class Probe : public FXCounted {
public:
    Probe(std::vector<std::string>& log, bool pooled) : log_(log), pooled_(pooled) {}
    void handOutAgain() { revive(); }

protected:
    void dispose() override { log_.push_back("dispose"); }
    // The log entry is written first, because no member may be touched once the object has deleted
    // itself.
    void reclaim() override {
        log_.push_back("reclaim");
        if (!pooled_)
            delete this;
    }

private:
    std::vector<std::string>& log_;
    bool pooled_;
};

TEST(FXCountedTest, TheLastHolderDisposesAndReclaimsAnObjectWithoutHandles) {
    std::vector<std::string> log;
    auto* probe = new Probe(log, false);
    probe->incRef();
    probe->incRef();
    probe->decRef();
    EXPECT_TRUE(log.empty());
    probe->decRef();
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "reclaim"}));
}

TEST(FXCountedTest, GoingBelowZeroIsADoubleFree) {
    std::vector<std::string> log;
    // The object lives on the stack, so it must be pooled: reclaim would otherwise delete it. That
    // also leaves it intact for the second decRef.
    Probe probe(log, true);
    probe.incRef();
    probe.decRef();
    try {
        probe.decRef();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "reclaim"}));
}

TEST(FXCountedTest, AHandleKeepsTheMemoryOfADeadObjectButNotItsLife) {
    std::vector<std::string> log;
    auto* probe = new Probe(log, false);
    probe->addHandle();
    const uint32_t madeAt = probe->generation();
    probe->incRef();
    probe->decRef();
    EXPECT_EQ(log, (std::vector<std::string>{"dispose"}));
    EXPECT_FALSE(probe->alive());
    EXPECT_NE(probe->generation(), madeAt);  // the handle's methods refuse from here on
    // This is the last handle on a dead object, so the memory goes now; afterwards only the log
    // may be read.
    probe->removeHandle(madeAt);
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "reclaim"}));
}

TEST(FXCountedTest, AnObjectNoHolderCountedDiesWithItsLastHandle) {
    std::vector<std::string> log;
    auto* probe = new Probe(log, false);
    probe->addHandle();
    probe->addHandle();
    // With no holder ever counted, the handles alone keep the object alive: removing one of two
    // changes nothing, removing the other ends it.
    probe->removeHandle(probe->generation());
    EXPECT_TRUE(log.empty());
    probe->removeHandle(probe->generation());
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "reclaim"}));
}

TEST(FXCountedTest, AStaleHandleOfAPooledObjectLeavesItsNextLifeAlone) {
    std::vector<std::string> log;
    Probe probe(log, true);
    probe.addHandle();
    const uint32_t firstLife = probe.generation();
    probe.incRef();
    probe.decRef();  // back to the pool, the handle still out
    probe.handOutAgain();
    log.clear();
    // The generation passed in belongs to the earlier life, so the removal does not end the
    // current one, even though nothing holds it yet.
    probe.removeHandle(firstLife);  // the new life is not counted yet, yet must not die
    EXPECT_TRUE(probe.alive());
    EXPECT_TRUE(log.empty());
    probe.addHandle();
    probe.removeHandle(probe.generation());
    EXPECT_EQ(log, (std::vector<std::string>{"dispose", "reclaim"}));
}

TEST(FXCountedTest, RemovingAHandleThatWasNeverMadeIsRefused) {
    std::vector<std::string> log;
    Probe probe(log, true);
    // The generation is current, so what gets refused is the removal of a handle that was not
    // counted.
    EXPECT_THROW(probe.removeHandle(probe.generation()), Error);
}

}  // namespace
}  // namespace kestrel
