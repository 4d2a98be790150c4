// Timing traces of animation trees: what each step runs, and whether the tree goes on or ends
// with which leftover.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "fx/combinators/FXBarrier.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXRecording.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/FXShow.h"
#include "fx/combinators/FXSkip.h"
#include "fx/combinators/FXYield.h"
#include "fx/combinators/IChoiceValue.h"
#include "fx/combinators/fxb.h"

namespace kestrel {
namespace {

using fxtest::EventLog;
using fxtest::Mark;
using fxtest::Num;
using fxtest::RecordingInterp;

// A choice reader whose value the test sets; it logs each read.
class TestReader final : public IChoiceValue {
public:
    explicit TestReader(EventLog& log) : log_(log) {}
    // Counting frees nothing here because the reader is a member of the Rig. The count exists so
    // that Trace can check that every reference taken was given back.
    void incRef() override { ++refs; }
    void decRef() override { --refs; }
    // Logging the read makes its moment and its number visible in the trace.
    bool readValue() override {
        log_.add("read");
        return value;
    }

    bool value = true;
    int refs = 0;

private:
    EventLog& log_;
};

// What a case builds its tree from and acts on between steps.
struct Rig {
    // The log must stay declared ahead of the reader, which is initialized with a reference to it.
    EventLog log;
    FXRunContext ctx;
    TestReader reader{log};
    // This pointer and the next are borrowed. A case's tree function sets them, and they are good
    // for as long as the tree, or keep(), holds the node.
    FXBarrier* barrier = nullptr;
    FXSkip* skippable = nullptr;
    DisplayRef<DisplayObject> object = DisplayObject::Make();

    Interp* interp(const std::string& name) { return new RecordingInterp(name, log); }
    // Counts a node for the rest of the case.
    FX* keep(FX* fx) {
        // Needed when the tree does not hold the node itself, as when the root is a copy and the
        // case still acts on the original.
        fx->incRef();
        kept.push_back(fx);
        return fx;
    }
    // The nodes are released in the destructor's body, so the log and the reader they may refer to
    // still exist.
    ~Rig() {
        for (FX* fx : kept)
            fx->decRef();
    }

    std::vector<FX*> kept;
};

// One step of a case: advance by dt, or finish, or interrupt, after an optional action.
struct Step {
    enum Kind { Advance, Finish, Interrupt };
    Kind kind = Advance;
    // Read for Advance alone; Finish and Interrupt ignore it.
    double dt = 0;
    std::function<void(Rig&)> before = nullptr;
};

Step Adv(double dt, std::function<void(Rig&)> before = nullptr) {
    return Step{Step::Advance, dt, std::move(before)};
}

struct Case {
    const char* name;
    // Builds the tree against the Rig of one run and returns a root that nobody has counted yet;
    // Trace takes the first reference.
    std::function<FX*(Rig&)> tree;
    std::vector<Step> steps;
    // "start: events" then per step "events -> go" or "events -> end(leftover)", " | " apart;
    // finish and interrupt show as "finish: events" and "interrupt: events".
    std::string trace;
};

// Runs the case the way a list runs a root: timeLeft is set to dt before each advance, and
// the root is exchanged for its continuation.
std::string Trace(const Case& c) {
    // A new Rig for each run keeps one case's log, reader and context out of the next.
    Rig rig;
    FX* root = c.tree(rig);
    root->incRef();
    root->start(rig.ctx);
    std::string trace = "start: " + rig.log.take();
    for (const Step& step : c.steps) {
        if (step.before)
            step.before(rig);
        trace += " | ";
        // A case with more steps than its tree lasts gets this text in its trace and fails by
        // comparison, without a null root being used.
        if (!root) {
            trace += "advanced after its end";
            break;
        }
        // Finish and interrupt return no continuation, so the root stays in place and is released
        // after the loop.
        if (step.kind != Step::Advance) {
            const bool finish = step.kind == Step::Finish;
            finish ? root->finish(rig.ctx) : root->interrupt(rig.ctx);
            trace += std::string(finish ? "finish: " : "interrupt: ") + rig.log.take();
            continue;
        }
        rig.ctx.timeLeft = step.dt;
        FX* next = root->advance(rig.ctx, step.dt);
        // The continuation is counted before the old root is released. It may be the root itself
        // or a child that the root alone holds, and the opposite order would free it before it is
        // used.
        if (next)
            next->incRef();
        root->decRef();
        root = next;
        // The leftover is whatever the tree left in timeLeft, so it is shown just for a tree that
        // has ended.
        trace += rig.log.take() + (root ? " -> go" : " -> end(" + Num(rig.ctx.timeLeft) + ")");
    }
    if (root)
        root->decRef();
    // The root has been released on every path by now, so a count other than 0 means a choice kept
    // or dropped a reference too many.
    EXPECT_EQ(0, rig.reader.refs) << c.name << ": the reader's count";
    return trace;
}

FX* Seq2(FX* a, FX* b) {
    return FXSeq::Make(a, b);
}

// A wait ends when a step is longer than what remains, a timescale as soon as it reaches its
// duration. Thus wait(0.5) is at 0 after two steps of 0.25 but ends in the third, passing on 0.25,
// while a timescale of 0.5 ends in the second step with 0 left.
TEST(FXTimingTest, TreesRunTheirStepsAndHandOnTheirLeftovers) {
    // Loop traces follow from the leftovers. With a wait of 0.3 before "m" and two steps of 0.25,
    // the first leaves 0.05 to wait; the second spends that, logs m, and puts its remaining 0.2
    // into the next repetition. With a timescale of 0.5 and steps of 0.25 and 0.5, the second step
    // ends one repetition at A=1 and carries 0.25 over, which the next shows as A=0.5.
    const Case cases[] = {
        {"a wait ends on the step after its time and passes that whole step on",
         [](Rig&) { return fxb::wait(0.5); },
         {Adv(0.25), Adv(0.25), Adv(0.25)},
         "start:  |  -> go |  -> go |  -> end(0.25)"},
        {"a wait of 0 advanced by 0 does not end",
         [](Rig&) { return fxb::wait(0); },
         {Adv(0), Adv(0.1)},
         "start:  |  -> go |  -> end(0.1)"},
        {"a timescale ends exactly at its duration with nothing left",
         [](Rig& r) { return fxb::timescale(0.5, r.interp("A")); },
         {Adv(0.25), Adv(0.25)},
         "start: A.start | A=0.5 -> go | A=1 -> end(0)"},
        {"a timescale of duration 0 ends on an advance by 0 after applying 1",
         [](Rig& r) { return fxb::timescale(0, r.interp("A")); },
         {Adv(0)},
         "start: A.start | A=1 -> end(0)"},
        {"a sequence hands what its wait left to the timescale in the same step",
         [](Rig& r) { return fxb::seq(fxb::wait(0.1), fxb::timescale(1, r.interp("A"))); },
         {Adv(0.25)},
         "start: A.start | A=0.15 -> go"},
        {"a parallel whose branches both end reports the second branch's leftover",
         [](Rig&) { return FXPar::Make(fxb::wait(0.1), fxb::wait(0.2)); },
         {Adv(0.3)},
         "start:  |  -> end(0.1)"},
        {"a parallel advances its second branch from the step's whole dt",
         [](Rig& r) {
             // Were the branch given what the wait left, the trace would show A=0.15.
             return FXPar::Make(fxb::wait(0.1), fxb::seq(fxb::timescale(1, r.interp("A"))));
         },
         {Adv(0.25)},
         "start: A.start | A=0.25 -> go"},
        {"a yield postpones what follows it to the next step",
         [](Rig& r) { return fxb::seq(Mark(r.log, "a"), FXYield::Make(), Mark(r.log, "b")); },
         {Adv(0.1), Adv(0.1)},
         "start:  | a -> go | b -> end(0.1)"},
        {"a barrier signalled before it is reached passes the whole step on",
         [](Rig& r) {
             r.barrier = FXBarrier::Make();
             // The signal comes while the wait is still ahead of the barrier. The wait then takes
             // 0.1 of the 0.3, and the barrier lets the other 0.2 through in the same step.
             return Seq2(fxb::wait(0.1), r.barrier);
         },
         {Adv(0.3, [](Rig& r) { r.barrier->signal(); })},
         "start:  |  -> end(0.2)"},
        {"a barrier holds until signalled, also through a copy",
         [](Rig& r) {
             r.barrier = FXBarrier::Make();
             // The root is the clone, yet the signal goes to the original, so this checks that a
             // signal reaches copies. The step of 0.3 spent holding is lost: the end reports just
             // the 0.1 of the step that came after the signal.
             return r.keep(r.barrier)->clone();
         },
         {Adv(0.3), Adv(0.1, [](Rig& r) { r.barrier->signal(); })},
         "start:  |  -> go |  -> end(0.1)"},
        {"a choice reads its reader once, on its first advance",
         [](Rig& r) {
             // The reader says true on the first advance, which selects the branch with the wait.
             // Turning it to false before the second step changes nothing: the wait has 0.1 left,
             // L runs, and 0.1 of the 0.2 remains.
             return FXChoice::Make(&r.reader, fxb::seq(fxb::wait(0.2), Mark(r.log, "L")),
                                   Mark(r.log, "R"));
         },
         {Adv(0.1), Adv(0.2, [](Rig& r) { r.reader.value = false; })},
         "start:  | read -> go | L -> end(0.1)"},
        {"a choice finishes the branch its reader selects and interrupts none",
         [](Rig& r) { return FXChoice::Make(&r.reader, Mark(r.log, "L"), Mark(r.log, "R")); },
         {Step{Step::Finish, 0, [](Rig& r) { r.reader.value = false; }}},
         "start:  | finish: read,R"},
        {"a skip before the delay is lost; one after it finishes the body on the next advance",
         [](Rig& r) {
             // The first skip comes at time 0 and has no later effect. The last comes after 0.25 +
             // 0.25, exactly the delay of 0.5, and counts: the body jumps to A=1 and the full 0.1
             // of that step is passed on.
             r.skippable = FXSkip::Make(fxb::timescale(1, r.interp("A")), 0.5);
             return r.skippable;
         },
         {Adv(0.25, [](Rig& r) { r.skippable->skip(); }), Adv(0.25),
          Adv(0.1, [](Rig& r) { r.skippable->skip(); })},
         "start: A.start | A=0.25 -> go | A=0.5 -> go | A=1 -> end(0.1)"},
        {"a loop hands a repetition's leftover to the next one; finish ends the current one",
         [](Rig& r) { return fxb::loop(fxb::seq(fxb::wait(0.3), Mark(r.log, "m"))); },
         {Adv(0.25), Adv(0.25), Step{Step::Finish}},
         "start:  |  -> go | m -> go | finish: m"},
        {"interrupting a loop drops its repetition without interrupting it",
         [](Rig& r) { return fxb::loop(fxb::seq(fxb::wait(0.3), Mark(r.log, "m"))); },
         {Adv(0.25), Step{Step::Interrupt}},
         "start:  |  -> go | interrupt: "},
        {"a loop starts its body once; each repetition is a copy",
         [](Rig& r) { return fxb::loop(fxb::timescale(0.5, r.interp("A"))); },
         {Adv(0.25), Adv(0.5)},
         "start: A.start | A=0.5 -> go | A=1,A=0.5 -> go"},
        {"a repetition whose wait ran down to 0 in the step before hands the whole step on",
         [](Rig& r) { return fxb::loop(fxb::seq(Mark(r.log, "r1"), fxb::wait(0.375))); },
         {Adv(0.375), Adv(0.25)},
         "start:  | r1 -> go | r1 -> go"},
        {"a loop whose body uses no time runs it once a step",
         [](Rig& r) { return fxb::loop(fxb::seq(Mark(r.log, "a"))); },
         {Adv(0.1), Adv(0.1)},
         "start:  | a -> go | a -> go"},
        {"a loop of a body that never ends stays on its one repetition",
         [](Rig&) { return fxb::loop(&FXOne::Instance); },
         {Adv(0.1)},
         "start:  |  -> go"},
        {"a node placed twice shares its progress: the wait waits once",
         [](Rig&) {
             // One node in two places has one remaining time. Its first place uses 0.2 of the 0.3,
             // and its second finds nothing left to wait for and passes on 0.1. Two separate waits
             // would need 0.4 and outlast the step.
             FX* wait = fxb::wait(0.2);
             return fxb::seq(wait, wait);
         },
         {Adv(0.3)},
         "start:  |  -> end(0.1)"},
        {"interrupting a show node still sets the visibility",
         [](Rig& r) {
             // The callback comes after the show node and reads the object's state, so "hidden"
             // proves that the interrupt changed the visibility and did so before the callback
             // ran.
             return fxb::seq(FXShow::Make(r.object.get(), false), fxb::exec([&r](bool) {
                                 r.log.add(r.object->visible() ? "shown" : "hidden");
                             }));
         },
         {Step{Step::Interrupt}},
         "start:  | interrupt: hidden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.trace, Trace(c)) << c.name;
}

TEST(FXTimingTest, ALoopOfSliversOfTimeStopsAtItsBoundWithinOneStep) {
    int repetitions = 0;
    FXRunContext ctx;
    // Filling a step of 1 with waits of 1e-9 would take about a billion repetitions, so the bound
    // has to end the step long before the time is used up.
    FX* loop = fxb::loop(fxb::seq(fxb::exec([&](bool) { ++repetitions; }), fxb::wait(1e-9)));
    loop->incRef();
    loop->start(ctx);
    ctx.timeLeft = 1;
    // Reaching the bound does not end the loop: it returns itself and can go on in the next step.
    EXPECT_EQ(loop, loop->advance(ctx, 1));
    EXPECT_EQ(FXLoop::MaxRepeatsPerStep, repetitions);
    loop->decRef();
}

}  // namespace
}  // namespace kestrel
