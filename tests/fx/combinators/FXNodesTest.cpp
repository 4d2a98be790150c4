/*
 * Exercises how animation nodes are copied, counted, refused and ended. Nodes driven by hand are
 * counted up first and counted down at the end, while an effect given to a list is held by that
 * list. Interpolators and callback nodes write to an event log, and reading the log empties it, so
 * an expectation sees just what happened since the previous read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "error/Error.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXRecording.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/FXSkip.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/fxb.h"
#include "fx/list/FXList.h"
#include "fx/list/FXLuaWrapper.h"

namespace kestrel {
namespace {

using fxtest::EventLog;
using fxtest::Mark;
using fxtest::RecordingInterp;

// Returns the message clone() throws, or "no error". The temporary reference serves two kinds of
// argument: a fresh node with no other holder is released by the final decRef, while a node that
// something else holds, such as a running wrap, merely returns to its earlier count.
std::string CloneError(FX* fx) {
    fx->incRef();
    std::string message = "no error";
    try {
        fx->clone();
    } catch (const Error& e) {
        message = e.what();
    }
    fx->decRef();
    return message;
}

TEST(FXNodesTest, TheSharedNodesCopyAsThemselvesAndSurviveTheirCountReachingZero) {
    EXPECT_EQ(&FXZero::Instance, fxb::seq());
    EXPECT_EQ(&FXZero::Instance, fxb::par());
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (FX* shared : {static_cast<FX*>(&FXZero::Instance), static_cast<FX*>(&FXOne::Instance)}) {
        const uint32_t generation = shared->generation();
        // The same node fills both places, so building, copying and releasing the sequence touches
        // its count twice each time.
        FX* tree = FXSeq::Make(shared, shared);
        tree->incRef();
        FX* copy = tree->clone();
        copy->incRef();
        copy->decRef();
        tree->decRef();
        EXPECT_EQ(shared, shared->clone());
        // Both trees are gone here and have given back what they took. The remaining 1 belongs to
        // the node itself.
        EXPECT_EQ(1, shared->refs()) << "its own count";
        EXPECT_EQ(generation, shared->generation()) << "Lua handles on it stay good";
        EXPECT_TRUE(shared->alive());
    }
}

TEST(FXNodesTest, NodesWithoutACopyRefuseToBeCopied) {
    FXList list;
    FXWrap* wrap = list.run(fxb::wait(1));
    EXPECT_EQ("can't clone wrap", CloneError(wrap));
    // A copy of a sequence that holds the wrap releases the half it had copied already.
    FX* outer = fxb::seq(fxb::wait(1), wrap);
    EXPECT_EQ("can't clone wrap", CloneError(outer));
    // A plain base node has no copy of its own and so reaches the default clone, which throws a
    // different message from the wrap's.
    FX* base = new FX();
    EXPECT_EQ("clone not implemented", CloneError(base));
}

TEST(FXNodesTest, BuildersRefuseMissingParts) {
    FXList list;
    FXWrap* wrap = list.run(fxb::wait(1));
    const struct {
        const char* message;
        std::function<void()> build;
    } cases[] = {
        {"loop needs an animation node", [] { fxb::loop(nullptr); }},
        {"choice needs a reader", [] { FXChoice::Make(nullptr, nullptr, nullptr); }},
        {"can't run effect: no animation node given", [&] { list.run(nullptr); }},
        {"can't append to effect: no animation node given", [&] { wrap->append(nullptr); }},
        {"can't make an effect handle: no running effect given",
         [] { FXLuaWrapper::Make(nullptr); }},
    };
    for (const auto& c : cases) {
        try {
            c.build();
            // ADD_FAILURE records the miss without leaving the loop, so the remaining builders are
            // still tried.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(c.message, e.what());
        }
    }
    // The refused run(nullptr) must not leave an entry behind; the one effect is the wait started
    // at the top.
    EXPECT_EQ(1u, list.size());
}

TEST(FXNodesTest, ReleasingANodeMoreOftenThanItWasCountedRaisesDoubleFree) {
    FX* zero = &FXZero::Instance;
    // The node is shared by the whole process, so its count is read here and has to be restored
    // before the test ends.
    const int32_t before = zero->refs();
    for (int i = 0; i < before; ++i)
        zero->decRef();
    try {
        zero->decRef();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ("double free", e.what());
    }
    // One round more than the releases above, because the refused decRef has lowered the count
    // too. Starting from 1, the count goes 1, 0, -1, and two increments bring it back to 1.
    for (int i = 0; i <= before; ++i)
        zero->incRef();
    EXPECT_EQ(before, zero->refs());
}

TEST(FXNodesTest, AnInterpolatorAddedToARunningTimescaleIsStartedThen) {
    EventLog log;
    FXRunContext ctx;
    FXTimescale* scale = fxb::timescale(1, new RecordingInterp("A", log));
    scale->incRef();
    scale->start(ctx);
    scale->advance(ctx, 0.25);
    scale->addInterp(new RecordingInterp("B", log));
    scale->advance(ctx, 0.25);
    // B is started by addInterp itself because the timescale already runs. Its first value is 0.5,
    // the timescale's own progress, and not the 0.25 that passed since B was added.
    EXPECT_EQ("A.start,A=0.25,B.start,A=0.5,B=0.5", log.take());
    FX* copy = scale->clone();
    copy->incRef();
    static_cast<FXTimescale*>(copy)->addInterp(new RecordingInterp("C", log));
    EXPECT_EQ("C.start", log.take()) << "the copy of a started timescale runs as started";
    copy->decRef();
    scale->decRef();
}

TEST(FXNodesTest, CopiesKeepTheProgressTheyCopy) {
    EventLog log;
    FXRunContext ctx;
    FXTimescale* scale = fxb::timescale(1, new RecordingInterp("A", log));
    scale->incRef();
    scale->start(ctx);
    scale->advance(ctx, 0.25);
    FX* copy = scale->clone();
    copy->incRef();
    // The copy is advanced without a start of its own and continues from 0.25 to 0.5, so the log
    // holds a single A.start.
    copy->advance(ctx, 0.25);
    EXPECT_EQ("A.start,A=0.25,A=0.5", log.take());
    copy->interrupt(ctx);
    copy->advance(ctx, 1);
    EXPECT_EQ("", log.take()) << "interrupted: nothing left to apply";
    copy->decRef();
    scale->decRef();

    // A loop's copy takes over its repetition; the loop goes on with a copy of it.
    FXLoop* loop = fxb::loop(fxb::timescale(1, new RecordingInterp("L", log)));
    loop->incRef();
    loop->start(ctx);
    loop->advance(ctx, 0.25);
    FX* loopCopy = loop->clone();
    loopCopy->incRef();
    loopCopy->advance(ctx, 0.25);
    loop->advance(ctx, 0.5);
    // The loop goes from its own 0.25 to 0.75. Had the two shared one repetition, the copy's step
    // would have counted as well and the last entry would be L=1.
    EXPECT_EQ("L.start,L=0.25,L=0.5,L=0.75", log.take());
    loopCopy->decRef();
    loop->decRef();

    FXSkip* skip = FXSkip::Make(fxb::wait(1), 0.5);
    skip->incRef();
    skip->advance(ctx, 0.2);
    auto* skipCopy = static_cast<FXSkip*>(skip->clone());
    skipCopy->incRef();
    // What is copied is the delay still to run, 0.5 - 0.2, and not the delay the node was made
    // with.
    EXPECT_DOUBLE_EQ(0.3, skipCopy->delay());
    skipCopy->decRef();
    skip->decRef();
}

TEST(FXNodesTest, ANativeCallbackRunsOnceWithWhetherItWasInterrupted) {
    EventLog log;
    FXRunContext ctx;
    const struct {
        const char* how;
        const char* events;
    } cases[] = {{"advance", "f"}, {"finish", "f"}, {"interrupt", "f!"}};
    for (const auto& c : cases) {
        FX* run = Mark(log, "f");
        run->incRef();
        // The first ending decides the flag. The finish and interrupt that follow must add nothing
        // to the log, and the test's own reference keeps the node valid for them.
        fxtest::EndBy(run, ctx, c.how);
        run->finish(ctx);
        run->interrupt(ctx);
        EXPECT_EQ(c.events, log.take()) << c.how;
        run->decRef();
    }
}

}  // namespace
}  // namespace kestrel
