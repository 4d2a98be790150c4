// Random trees run, finished and interrupted in one list, with callbacks inside the trees that
// run more animations and end everything during passes: every wrap completes exactly once and
// nothing is left behind (the sanitizer build checks the counts and the memory).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "fx/combinators/FXBarrier.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXSkip.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXYield.h"
#include "fx/combinators/IChoiceValue.h"
#include "fx/combinators/fxb.h"
#include "fx/list/FXList.h"
#include "random/JavaLCG.h"

namespace kestrel {
namespace {

class FlipReader final : public IChoiceValue {
public:
    void incRef() override { ++refs; }
    void decRef() override { --refs; }
    bool readValue() override { return (++reads & 1) != 0; }

    int refs = 0;
    int reads = 0;
};

class Churn {
public:
    explicit Churn(int32_t seed) : random_(seed) {}

    FX* tree(int depth) {
        const int kind = pick(depth > 3 ? 4 : 11);
        switch (kind) {
            case 0:
                return fxb::wait(amount());
            case 1:
                return FXYield::Make();
            case 2:
                return fxb::timescale(amount());
            case 3:
                return fxb::exec([this](bool) { action(); });
            case 4:
                return fxb::seq(tree(depth + 1), tree(depth + 1));
            case 5:
                return fxb::par(tree(depth + 1), tree(depth + 1));
            case 6:
                return fxb::loop(fxb::seq(fxb::wait(0.05 + amount()), tree(depth + 1)));
            case 7:
                return FXSkip::Make(tree(depth + 1), amount());
            case 8:
                return FXChoice::Make(&reader, tree(depth + 1), tree(depth + 1));
            case 9: {
                FXBarrier* barrier = FXBarrier::Make();
                barriers_.push_back(barrier);
                barrier->incRef();
                return barrier;
            }
            default:
                return &FXOne::Instance;
        }
    }

    // Runs a tree whose wrap the test may finish or interrupt later.
    void start() { running_.push_back(keep(run())); }

    FXWrap* run() {
        FXWrap* wrap = list.run(tree(0));
        ++started;
        wrap->setCompletionCallback([this](FXWrap*) { ++completed; });
        return wrap;
    }

    void step() {
        if (pick(4) == 0 && !running_.empty()) {
            // Finishing or interrupting a wrap that may have ended already.
            FXWrap* wrap = running_[pick(static_cast<int>(running_.size()))];
            if (completedWraps(wrap))
                return;
            pick(2) ? list.finish(wrap) : list.interrupt(wrap);
            return;
        }
        if (pick(3) == 0)
            start();
        if (pick(5) == 0 && !barriers_.empty())
            barriers_[pick(static_cast<int>(barriers_.size()))]->signal();
        list.update(amount());
    }

    ~Churn() {
        for (FXBarrier* barrier : barriers_)
            barrier->decRef();
        for (FXWrap* wrap : running_)
            wrap->removeHandle(handles_[wrap]);
    }

    // The game's own generator, so that every build plays the same cases.
    int pick(int n) { return random_.nextInt(n); }
    double amount() { return pick(4) * 0.05; }

    FXList list;
    FlipReader reader;
    int started = 0;
    int completed = 0;

private:
    // What a callback inside a tree does: run more, or end everything.
    void action() {
        const int what = pick(8);
        if (what == 0 && started < 400)
            run();
        else if (what == 1)
            list.finishAll();
        else if (what == 2)
            list.interruptAll();
    }
    // Handles keep the wraps the test picks from later, also once completed.
    FXWrap* keep(FXWrap* wrap) {
        wrap->addHandle();
        handles_[wrap] = wrap->generation();
        return wrap;
    }
    bool completedWraps(FXWrap* wrap) { return wrap->generation() != handles_[wrap]; }

    JavaLCG random_;
    std::vector<FXWrap*> running_;
    std::vector<FXBarrier*> barriers_;
    std::map<FXWrap*, uint32_t> handles_;
};

TEST(FXListChurnTest, EveryWrapCompletesOnceAndNothingIsLeftBehind) {
    for (int32_t seed = 1; seed <= 40; ++seed) {
        Churn churn(seed);
        for (int i = 0; i < 8; ++i)
            churn.start();
        for (int i = 0; i < 200; ++i)
            churn.step();
        // A callback that an interruption runs may run more animations, which that
        // interruptAll leaves alone; the callbacks stop running more at 400 in all.
        for (int round = 0; round < 500 && churn.list.size() > 0; ++round)
            churn.list.interruptAll();
        EXPECT_EQ(0u, churn.list.size()) << seed;
        EXPECT_EQ(churn.started, churn.completed) << seed;
        EXPECT_EQ(0, churn.reader.refs) << seed;
    }
}

}  // namespace
}  // namespace kestrel
