/*
 * Checks the order in which an FXList advances, ends and completes its wraps, and which calls it
 * refuses while it is busy, by comparing one shared event log with exact strings. Trees are run
 * through the fixture, whose interpolators, marks and completion callbacks write to that log in
 * the order things happen. Taking the log also empties it, so an expectation covers what happened
 * since the last take. Several tests take it once right after running their trees, to drop the
 * start events before the step under test.
 */
#include "fx/list/FXList.h"

#include <gtest/gtest.h>

#include <string>

#include "error/Error.h"
#include "fx/combinators/FXRecording.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/fxb.h"

namespace kestrel {
namespace {

using fxtest::EventLog;
using fxtest::Mark;
using fxtest::RecordingInterp;

class FXListTest : public ::testing::Test {
protected:
    // Runs fx and logs "name done" when its wrap completes.
    FXWrap* run(FX* fx, const std::string& name) {
        FXWrap* wrap = list.run(fx);
        // The name is captured by copy because the callback runs long after this call has
        // returned. A test that sets its own callback on the returned wrap replaces this one, and
        // must then log the completion itself.
        wrap->setCompletionCallback([this, name](FXWrap*) { log.add(name + " done"); });
        return wrap;
    }
    Interp* interp(const std::string& name) { return new RecordingInterp(name, log); }

    // Declared before the list, so it is destroyed after it: wraps that complete while the list is
    // being dropped can still write here.
    EventLog log;
    FXList list;
};

// The outer wait uses up 0.1 of the 0.25 step, so 0.15 is left when the inner animation is run. It
// still logs B=0.25: a new wrap joins the running pass with the full step, not with the rest of
// its creator's.
TEST_F(FXListTest, AnAnimationRunDuringAPassAdvancesByThatPassesWholeDt) {
    run(fxb::seq(fxb::wait(0.1),
                 fxb::exec([this](bool) { run(fxb::timescale(1, interp("B")), "inner"); })),
        "outer");
    list.update(0.25);
    EXPECT_EQ("B.start,outer done,B=0.25", log.take());
    EXPECT_EQ(1u, list.size());
}

// The delayed mark has seen 0.5 + 0.25 = 0.75 after two steps, short of 0.8, so the second take is
// empty; the third step brings it to 1.0. The appended node runs before its wrap completes, hence
// "tail" ahead of "appended done".
TEST_F(FXListTest, ADelayPostponesTheWholeAnimationAndAnAppendedNodeRunsInTheSameStep) {
    run(Mark(log, "m"), "delayed")->delay(0.8);
    run(fxb::wait(0.1), "appended")->append(Mark(log, "tail"));
    list.update(0.5);
    EXPECT_EQ("tail,appended done", log.take());
    list.update(0.25);
    EXPECT_EQ("", log.take());
    list.update(0.25);
    EXPECT_EQ("m,delayed done", log.take());
    EXPECT_EQ(0u, list.size());
}

// Both waits end within the 0.2 step. The later wrap has not had its turn when the trigger
// completes, so it goes straight to X=1 with no X=0.2 before it, and "early done" does not appear
// a second time.
TEST_F(FXListTest, FinishAllFromACompletionLeavesTheEndedAloneAndAdvancesNoFinishedWrap) {
    run(fxb::wait(0.05), "early");
    FXWrap* trigger = run(fxb::wait(0.1), "trigger");
    run(fxb::timescale(1, interp("X")), "later");
    trigger->setCompletionCallback([this](FXWrap*) {
        log.add("trigger done");
        list.finishAll();
    });
    log.take();
    list.update(0.2);
    EXPECT_EQ("early done,trigger done,X=1,later done", log.take());
    EXPECT_EQ(0u, list.size());
}

// The callback ends everything while its own wrap is in the middle of an advance. The other wrap
// can be finished on the spot (Y=1), but this one first takes its step (X=0.25) and is then
// brought to its end (X=1).
TEST_F(FXListTest, AWrapEndedFromInsideItsOwnTreeEndsOnceItsAdvanceIsOver) {
    // Captured by reference, since the wrap exists only once run() has returned, while the
    // callback needs it later, during the update.
    FXWrap* self = nullptr;
    std::string refusal;
    self = run(fxb::seq(fxb::exec([&](bool) {
                            try {
                                list.updateSingle(self, 0.1);
                            } catch (const Error& e) {
                                refusal = e.what();
                            }
                            list.finishAll();
                        }),
                        fxb::timescale(1, interp("X"))),
               "self");
    run(fxb::timescale(1, interp("Y")), "other");
    log.take();
    list.update(0.25);
    EXPECT_EQ("can't advance effect inside its own advance!", refusal);
    EXPECT_EQ("Y=1,other done,X=0.25,X=1,self done", log.take());
    EXPECT_EQ(0u, list.size());
    // Outside a pass, through a single advance, a finish from inside waits the same way.
    FXWrap* single = nullptr;
    single =
        run(fxb::seq(fxb::exec([&](bool) { list.finish(single); }), fxb::timescale(1, interp("Z"))),
            "single");
    log.take();
    list.updateSingle(single, 0.5);
    EXPECT_EQ("Z=0.5,Z=1,single done", log.take());
    EXPECT_EQ(0u, list.size());
}

TEST_F(FXListTest, FinishingOrInterruptingOneWrapDuringAPassIsRefused) {
    FXWrap* other = run(fxb::timescale(1, interp("X")), "other");
    // A handle keeps the wrap's memory once the list has dropped it.
    other->addHandle();
    // Noted while the wrap is live, because removeHandle at the end has to name the use of the
    // wrap that the handle was taken on.
    const uint32_t madeAt = other->generation();
    std::string refusals;
    run(fxb::exec([&](bool) {
            // Both refusals are caught inside the callback, so the pass goes on and the other wrap
            // still gets its normal step.
            for (bool interrupt : {false, true}) {
                try {
                    interrupt ? list.interrupt(other) : list.finish(other);
                } catch (const Error& e) {
                    refusals += std::string(e.what()) + ";";
                }
            }
        }),
        "caller");
    log.take();
    list.update(0.25);
    EXPECT_EQ("can't finish effect while updating!;can't interrupt effect while updating!;",
              refusals);
    EXPECT_EQ("X=0.25,caller done", log.take()) << "the refused wrap runs on";
    list.interrupt(other);
    EXPECT_EQ("other done", log.take());
    list.interrupt(other);
    EXPECT_EQ("", log.take()) << "a wrap no longer held is left alone";
    other->removeHandle(madeAt);
}

// A single advance with a step of 0 is enough to run the mark, yet the wrap stays in the list and
// its completion callback waits. A finish or the next pass then delivers it.
TEST_F(FXListTest, AWrapThatEndedInUpdateSingleCompletesWhenFinished) {
    FXWrap* wrap = run(Mark(log, "m"), "single");
    list.updateSingle(wrap, 0);
    EXPECT_EQ("m", log.take());
    EXPECT_EQ(1u, list.size());
    list.finish(wrap);
    EXPECT_EQ("single done", log.take());
    EXPECT_EQ(0u, list.size());
    // Without a finish it leaves the list, and completes, on the next pass.
    list.updateSingle(run(Mark(log, "n"), "next"), 0);
    EXPECT_EQ("n", log.take());
    list.update(0.1);
    EXPECT_EQ("next done", log.take());
    EXPECT_EQ(0u, list.size());
}

// Taking two wraps out of the middle must not let a later one slip into their place: e runs after
// d. An interrupted mark that has not run logs its name with "!".
TEST_F(FXListTest, WrapsAdvanceInTheOrderTheyWereRun) {
    FXWrap* wraps[4];
    int i = 0;
    for (const char* name : {"a", "b", "c", "d"})
        wraps[i++] = run(Mark(log, name), name);
    list.interrupt(wraps[1]);
    list.interrupt(wraps[2]);
    run(Mark(log, "e"), "e");
    EXPECT_EQ("b!,b done,c!,c done", log.take());
    list.update(0.1);
    EXPECT_EQ("a,a done,d,d done,e,e done", log.take());
}

// The inner list still holds the wrap after the throw, so its count can be read; a reference
// leaked by the failed tree would make it 2.
TEST_F(FXListTest, ReleasesATreeWhoseStartFails) {
    FXList inner;
    FXWrap* wrap = inner.run(fxb::wait(1));
    EXPECT_THROW(list.run(fxb::loop(fxb::seq(wrap))), Error);
    EXPECT_EQ(0u, list.size());
    EXPECT_EQ(1, wrap->refs()) << "the tree that held it was released";
}

TEST_F(FXListTest, ANestedUpdateIsRefusedAndAFailingAdvanceLeavesTheListUsable) {
    std::string refusal;
    run(fxb::exec([&](bool) {
            try {
                list.update(0.1);
            } catch (const Error& e) {
                refusal = e.what();
            }
        }),
        "nested");
    list.update(0.1);
    EXPECT_EQ("can't update effects while updating!", refusal);
    // The throwing pass must clear the updating flag on its way out, or the next update would be
    // refused as nested. That next pass completes the wrap without running the callback again,
    // which would throw a second time.
    run(fxb::exec([](bool) { throw Error("callback failed"); }), "failing");
    EXPECT_THROW(list.update(0.1), Error);
    EXPECT_FALSE(list.updating());
    log.take();
    list.update(0.1);
    EXPECT_EQ("failing done", log.take());
}

// No X value is logged on the way out, so the tree is cut off where it stands and not driven to
// its end.
TEST_F(FXListTest, DroppingTheListCompletesWhatItStillRuns) {
    {
        FXList local;
        FXWrap* wrap = local.run(fxb::timescale(1, interp("X")));
        wrap->setCompletionCallback([this](FXWrap*) { log.add("local done"); });
        log.take();
    }
    EXPECT_EQ("local done", log.take());
}

// Wraps, sequences and waits come from free lists: the ones an ended animation gave back are
// handed out again, living anew with nothing of their last use (no completion, no pending end,
// the new list's slot), and a delayed run through them times as a fresh one does.
TEST_F(FXListTest, AnEndedAnimationsNodesAreHandedOutAgainAsFreshOnes) {
    FXWrap* first = run(fxb::timescale(1, interp("A")), "first");
    first->delay(0.5);
    list.update(0.25);
    // Interrupted with 0.25 of its 0.5 delay spent, so a wait that kept old progress would show up
    // in the second run.
    list.interrupt(first);
    list.update(0);
    EXPECT_EQ("A.start,first done", log.take());

    FXList other;
    FXWrap* again = other.run(fxb::timescale(1, interp("B")));
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->alive());
    EXPECT_EQ(0, again->handles());
    again->delay(0.5);
    // The fresh delay takes 0.5 of the 0.75 step and leaves B=0.25. Had the earlier 0.25 been
    // carried over, B would read 0.5.
    other.update(0.75);
    EXPECT_EQ("B.start,B=0.25", log.take());
    other.finish(again);
    other.update(0);
    // No "first done" follows, so the callback of the earlier use is gone.
    EXPECT_EQ("B=1", log.take());
    EXPECT_EQ(0u, other.size());
}

}  // namespace
}  // namespace kestrel
