/*
 * Pins down the rules of reactive values, from conversions and operators to caching and
 * notification. A derived value listens to whatever it reads while computing; when one of those
 * changes, it drops its cache, detaches, tells its own listeners and computes again at the next
 * read. A value nobody has read therefore depends on nothing and tells nothing, which is why reads
 * often come before changes here. An RXChain travels with each wave of notifications and runs the
 * callbacks issued on it once the wave is over.
 */
#include "adaptive/rx/RX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXOps.h"
#include "adaptive/rx/RXValues.h"
#include "error/Error.h"

namespace kestrel {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// An object without a conversion of its own: it gives NaN as a number and true as a truth value.
struct Obj : Object {};

// Counts the invalidations it is told of; optionally runs an action on each.
class Recorder : public IRXListener {
public:
    // Counts before acting, so a call whose action throws or starts a nested pass is counted too.
    void onValueInvalidated(IRXValue*, RXChain& chain) override {
        ++told;
        if (action)
            action(chain);
    }
    int told = 0;
    std::function<void(RXChain&)> action;
};

// A derived value computed by a given function. Its dependencies are not declared: they are the
// values the function reads. The counter tells a cached read from a new computation.
class Computed : public RXComputableBase {
public:
    explicit Computed(std::function<Value()> f) : f_(std::move(f)) {}
    Value computeValue() override {
        ++computed;
        return f_();
    }
    int computed = 0;

private:
    // The tests pass lambdas that capture locals by reference, so those locals must still exist
    // whenever the value is read.
    std::function<Value()> f_;
};

std::shared_ptr<RXVariable> Var(Value v) {
    return std::make_shared<RXVariable>(std::move(v));
}

// Treats two NaN numbers as the same, which == does not. An expected NaN against something that is
// no number still reaches the comparison and fails there.
void ExpectSame(const Value& expected, const Value& actual, const std::string& what) {
    if (expected.isNumber() && actual.isNumber() && std::isnan(expected.asNumber())) {
        EXPECT_TRUE(std::isnan(actual.asNumber())) << what;
        return;
    }
    EXPECT_EQ(expected, actual) << what;
}

// Number and truth are converted independently: "0" and "   " are 0 as numbers but true, and
// "false" is NaN but true as well. Null gives 0 where a default-constructed Value gives NaN.
TEST(DynamicValueTest, ConversionsFollowTheirTables) {
    auto obj = std::make_shared<Obj>();
    struct Case {
        Value v;
        double number;
        bool truth;
    };
    const std::vector<Case> cases = {
        {Value(nullptr), 0, false},
        {Value(), NaN, false},
        {Value(false), 0, false},
        {Value(true), 1, true},
        {Value(0.0), 0, false},
        {Value(NaN), NaN, false},
        {Value(""), 0, false},
        {Value("   "), 0, true},
        {Value(" 12.5 "), 12.5, true},
        {Value("0x1F"), 31, true},
        {Value("0"), 0, true},
        {Value("false"), NaN, true},
        {Value("1e3"), 1000, true},
        {Value("-Infinity"), -Inf, true},
        {Value("nan"), NaN, true},
        {Value("12a"), NaN, true},
        {Value(ValueArray{}), 0, true},
        {Value(ValueArray{Value(7.0)}), 7, true},
        {Value(ValueArray{Value(1.0), Value(2.0)}), NaN, true},
        {Value(obj), NaN, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const double n = DynamicValue::ToNumber(cases[i].v);
        if (std::isnan(cases[i].number))
            EXPECT_TRUE(std::isnan(n)) << "case " << i;
        else
            EXPECT_EQ(cases[i].number, n) << "case " << i;
        EXPECT_EQ(cases[i].truth, DynamicValue::ToBool(cases[i].v)) << "case " << i;
    }
}

// A number against a string is compared as numbers, so 1 equals "1", but two strings are compared
// as text, so "1" and "1.0" differ. Null equals a default-constructed Value yet not 0, and objects
// are equal only to themselves.
TEST(DynamicValueTest, LooseEquality) {
    auto a = std::make_shared<Obj>(), b = std::make_shared<Obj>();
    struct Case {
        Value x, y;
        bool equal;
    };
    const std::vector<Case> cases = {
        {Value(nullptr), Value(), true},  {Value(nullptr), Value(0.0), false},
        {Value(), Value(""), false},      {Value(1.0), Value("1"), true},
        {Value(false), Value(0.0), true}, {Value(true), Value("1"), true},
        {Value("a"), Value("a"), true},   {Value("1"), Value("1.0"), false},
        {Value(NaN), Value(NaN), false},  {Value(a), Value(a), true},
        {Value(a), Value(b), false},      {Value(a), Value(1.0), false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].equal, DynamicValue::LooseEquals(cases[i].x, cases[i].y)) << i;
}

// A negated operator code swaps the operands: 2 with -Sub and 5 is 5 - 2 = 3. Add converts strings
// to numbers, so "2" and "3" give 5. Mod keeps the sign of the left side, so -7 and 3 give -1.
TEST(RXOpsTest, ComputeTable) {
    struct Case {
        Value lhs;
        int32_t op;
        Value rhs;
        Value result;
    };
    const std::vector<Case> cases = {
        {5.0, BinOp::Sub, 2.0, 3.0},  {2.0, -BinOp::Sub, 5.0, 3.0},    {"2", BinOp::Mul, 3.0, 6.0},
        {1.0, BinOp::Div, 0.0, Inf},  {-7.0, BinOp::Mod, 3.0, -1.0},   {"2", BinOp::Add, "3", 5.0},
        {1.0, BinOp::EQ, "1", true},  {1.0, BinOp::NE, "1", false},    {2.0, BinOp::LT, 3.0, true},
        {NaN, BinOp::LT, 3.0, false}, {2.0, BinOp::GT, 3.0, false},    {3.0, BinOp::LE, 3.0, true},
        {3.0, BinOp::GE, NaN, false}, {2.0, BinOp::Pow, 10.0, 1024.0}, {NaN, BinOp::Min, 4.0, 4.0},
        {4.0, BinOp::Min, NaN, NaN},  {4.0, BinOp::Max, 9.0, 9.0},     {0.0, BinOp::Or, "x", "x"},
        {"y", BinOp::Or, "x", "y"},   {0.0, BinOp::And, "x", 0.0},     {1.0, BinOp::And, "x", "x"},
    };
    // Min depends on the order when NaN takes part: NaN with 4 gives 4, but 4 with NaN gives NaN.
    // Or and And return one of the operands as it is, not a boolean: 0 Or "x" is "x" and 0 And "x"
    // is 0.
    for (size_t i = 0; i < cases.size(); ++i)
        ExpectSame(cases[i].result, BinOp::Compute(cases[i].lhs, cases[i].op, cases[i].rhs),
                   "binary case " + std::to_string(i));
    const std::vector<std::tuple<int32_t, Value, Value>> unary = {
        {UnOp::Neg, "3", -3.0}, {UnOp::Rcp, 4.0, 0.25},  {UnOp::Sqrt, 9.0, 3.0},
        {UnOp::Not, "", true},  {UnOp::Not, "0", false}, {UnOp::Abs, -2.0, 2.0},
    };
    for (const auto& [op, x, result] : unary)
        ExpectSame(result, UnOp::Compute(op, x), "unary " + std::to_string(op));
}

TEST(RXOpsTest, InvalidOperatorsRaise) {
    // Negative codes are the swapped form of valid operators, but -6 is refused just like 6.
    for (int32_t op : {0, 6, 7, 11, 13, 15, 20, -6})
        EXPECT_THROW(
            {
                try {
                    BinOp::Compute(1.0, op, 2.0);
                } catch (const Error& e) {
                    EXPECT_STREQ("invalid operator", e.what());
                    // The inner handler only checks the message; thrown on, the error still
                    // reaches EXPECT_THROW.
                    throw;
                }
            },
            Error)
            << op;
    EXPECT_THROW(UnOp::Compute(5, 1.0), Error);
    // Folded at once; a reactive node raises when read.
    EXPECT_THROW(BinOp::Apply(Value(1.0), 7, Value(2.0)), Error);
    auto node = BinOp::Apply(RXValuePtr(Var(1.0)), 7, Value(2.0));
    EXPECT_THROW(node->getValue(), Error);
}

// One reactive operand gives a node that follows it; two constants are computed at once and give
// an RXConstant.
TEST(RXOpsTest, ApplyBuildsOrFolds) {
    auto v = Var(1.0);
    auto sub = BinOp::Apply(Value(2.0), BinOp::Sub, RXValuePtr(v));
    // The constant must stay on the left although the node keeps it apart from the reactive
    // operand: 2 - v is 1 for v = 1 and -3 for v = 5.
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<RXBinOpConst>(sub));
    EXPECT_EQ(Value(1.0), sub->getValue());
    auto gt = BinOp::Apply(Value(3.0), BinOp::GT, RXValuePtr(v));
    EXPECT_EQ(Value(true), gt->getValue());  // v < 3
    v->setValue(5.0);
    EXPECT_EQ(Value(-3.0), sub->getValue());
    EXPECT_EQ(Value(false), gt->getValue());

    auto six =
        std::dynamic_pointer_cast<RXConstant>(BinOp::Apply(Value(2.0), BinOp::Mul, Value(3.0)));
    ASSERT_NE(nullptr, six);
    EXPECT_EQ(Value(6.0), six->value);
    // Constants already wrapped as reactive values fold too: 0 + 1 gives a constant 1, not a node.
    auto one = std::dynamic_pointer_cast<RXConstant>(
        BinOp::Apply(RXValuePtr(RXConstant::Zero), BinOp::Add, RXValuePtr(RXConstant::One)));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(Value(1.0), one->value);

    // The result has the form of the operand: a plain value gives a plain value, a reactive one
    // gives a reactive one. std::get throws if the other form comes back.
    EXPECT_EQ(Value(-4.0), std::get<Value>(UnOp::Apply(UnOp::Neg, Value(4.0))));
    auto neg = std::get<RXValuePtr>(UnOp::Apply(UnOp::Neg, RXValuePtr(RXConstant::Half)));
    EXPECT_EQ(Value(-0.5), neg->getValue());
}

// A loosely equal value is dropped, not just kept quiet: after "1" and true the variable still
// holds 1, and after 0 it still holds false. NaN equals nothing, so setting it twice tells twice,
// which brings the count from 1 to 3.
TEST(RXValuesTest, VariableIgnoresLooselyEqualValues) {
    auto v = Var(1.0);
    Recorder r;
    v->listen(&r);
    v->setValue("1");
    v->setValue(true);
    EXPECT_EQ(0, r.told);
    EXPECT_EQ(Value(1.0), v->getValue());
    v->setValue(false);
    EXPECT_EQ(1, r.told);
    v->setValue(0.0);
    EXPECT_EQ(Value(false), v->getValue());
    v->setValue(NaN);
    v->setValue(NaN);
    EXPECT_EQ(3, r.told);
    v->unlisten(&r);
}

// Listening twice gives one entry with a count of two: it is told once per pass and leaves at the
// second unlisten.
TEST(RXValuesTest, ListenCountsAndUnlistenDuringAPass) {
    auto v = Var(0.0);
    Recorder twice, early, late;
    v->listen(&twice);
    v->listen(&twice);
    v->listen(&early);
    v->listen(&late);
    // Early comes before late in the pass, so late is removed before its turn and must not be told
    // any more.
    early.action = [&](RXChain&) { v->unlisten(&late); };
    v->setValue(1.0);
    EXPECT_EQ(1, twice.told);
    EXPECT_EQ(0, late.told);
    EXPECT_EQ(2u, v->listenerCount());
    v->unlisten(&twice);
    v->setValue(2.0);
    EXPECT_EQ(2, twice.told);
    v->unlisten(&twice);
    v->unlisten(&twice);  // without a matching listen: ignored
    v->setValue(3.0);
    EXPECT_EQ(2, twice.told);
    EXPECT_EQ(3, early.told);
}

// Setting 1 tells a, which sets 2 and so starts a nested pass. That pass tells a again and then b,
// which leaves. Back in the outer pass b is gone, so "b" is logged once. Joiner came in during the
// passes and is told by neither.
TEST(RXValuesTest, PassesVisitInFirstListenOrderAndNest) {
    auto v = Var(0.0);
    std::vector<std::string> log;
    Recorder a, b, joiner;
    a.action = [&](RXChain&) {
        log.push_back("a " + std::to_string(v->getValue().asNumber()));
        if (v->getValue().asNumber() == 1)
            v->setValue(2.0);  // a nested pass of the same value
    };
    b.action = [&](RXChain&) {
        log.push_back("b");
        v->unlisten(&b);
        v->listen(&joiner);  // told from the next pass on
    };
    v->listen(&a);
    v->listen(&b);
    v->setValue(1.0);
    EXPECT_EQ((std::vector<std::string>{"a 1.000000", "a 2.000000", "b"}), log);
    EXPECT_EQ(0, joiner.told);
    EXPECT_EQ(2u, v->listenerCount());
    // At 3 the first listener starts no nested pass, so joiner is told exactly once.
    v->setValue(3.0);
    EXPECT_EQ(1, joiner.told);
}

TEST(RXValuesTest, ManyListenersLeaveAndRejoinInListenOrder) {
    // Leaving leaves a hole that later compactions drop; a listener that comes back is told
    // after those that stayed, and each pass tells every listener once, in listen order.
    auto v = Var(0.0);
    std::vector<int> order;
    // Sized in advance because listeners are registered by address; a vector that grew would move
    // them.
    std::vector<Recorder> listeners(100);
    for (size_t i = 0; i < listeners.size(); ++i) {
        listeners[i].action = [&order, i](RXChain&) { order.push_back(static_cast<int>(i)); };
        v->listen(&listeners[i]);
    }
    std::vector<int> expected;
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (i % 3 != 2)  // two of three leave: enough holes for a compaction midway
            v->unlisten(&listeners[i]);
        else
            expected.push_back(static_cast<int>(i));
    }
    // Multiples of 9 are also multiples of 3, so each of these had left and now joins at the end.
    // 33 listeners stayed and 12 come back, which makes 45.
    for (size_t i = 0; i < listeners.size(); i += 9) {
        v->listen(&listeners[i]);
        expected.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(expected.size(), v->listenerCount());
    // The second pass shows that the first one left the order intact.
    for (double value : {1.0, 2.0}) {
        order.clear();
        v->setValue(value);
        EXPECT_EQ(expected, order);
    }
}

// An error in a listener ends the pass and reaches the caller of setValue. The callbacks issued on
// that chain are dropped, but the bookkeeping of the listeners must still be put in order, or
// later passes would go wrong.
TEST(RXValuesTest, FailingListenerLeavesTheChainUnresolved) {
    auto v = Var(0.0);
    bool ran = false;
    Recorder issuer, failing, removed;
    issuer.action = [&](RXChain& chain) {
        chain.issue([&] { ran = true; });
        v->unlisten(&removed);
    };
    failing.action = [](RXChain&) { throw Error("listener failed"); };
    v->listen(&issuer);
    v->listen(&removed);
    auto derived = std::make_shared<RXUnOp>(UnOp::Neg, v);
    Recorder failingBelow;
    failingBelow.action = failing.action;
    // Reading attaches derived to v, after removed and before failing, so the error comes up from
    // a pass nested in the pass of v.
    derived->getValue();
    derived->listen(&failingBelow);
    v->listen(&failing);
    EXPECT_THROW(v->setValue(1.0), Error);
    EXPECT_FALSE(ran);
    EXPECT_EQ(0u, derived->dependencyCount());  // detached although its pass failed
    derived->unlisten(&failingBelow);
    // Issuer and failing are left: derived detached itself and removed was taken out.
    EXPECT_EQ(2u, v->listenerCount());  // the deferred removal was still carried out
    v->unlisten(&failing);
    v->setValue(2.0);
    // With the failing listener gone, the callback issued in this new pass does run.
    EXPECT_TRUE(ran);
}

// The middle listener is destroyed without calling unlisten. Its destruction alone must take it
// out of the variable, which would otherwise call through a dangling pointer, and its neighbours
// must still be told.
TEST(RXValuesTest, DestroyedListenerIsNeverCalled) {
    auto v = Var(0.0);
    Recorder first, last;
    auto gone = std::make_unique<Recorder>();
    v->listen(&first);
    v->listen(gone.get());
    v->listen(&last);
    gone.reset();
    v->setValue(1.0);
    EXPECT_EQ(1, first.told);
    EXPECT_EQ(1, last.told);
    EXPECT_EQ(2u, v->listenerCount());
}

// The function reads a twice and b once, which makes two dependencies and one listener entry on a.
// With a = 1 and b = 3 the sum is 1 + 1 + 3 = 5.
TEST(RXValuesTest, DerivedValuesCacheTrackAndDetach) {
    auto a = Var(2.0), b = Var(3.0);
    auto sum = std::make_shared<Computed>([&] {
        return DynamicValue::ToNumber(a->getValue()) + DynamicValue::ToNumber(a->getValue()) +
               DynamicValue::ToNumber(b->getValue());
    });
    Recorder r;
    sum->listen(&r);
    EXPECT_EQ(0u, a->listenerCount());  // never read: listens to nothing
    a->setValue(1.0);
    EXPECT_EQ(0, r.told);
    EXPECT_EQ(Value(5.0), sum->getValue());
    EXPECT_EQ(Value(5.0), sum->getValue());
    EXPECT_EQ(1, sum->computed);
    EXPECT_EQ(2u, sum->dependencyCount());
    EXPECT_EQ(1u, a->listenerCount());
    b->setValue(4.0);
    EXPECT_EQ(1, r.told);
    EXPECT_EQ(RXComputableBase::CacheInvalid, sum->cacheStatus());
    EXPECT_EQ(0u, sum->dependencyCount());
    EXPECT_EQ(0u, a->listenerCount());
    // The sum has not been read since b became 4, so this change passes unnoticed; the next read
    // takes b = 5 and gives 1 + 1 + 5 = 7.
    b->setValue(5.0);  // detached: nobody told
    EXPECT_EQ(1, r.told);
    EXPECT_EQ(Value(7.0), sum->getValue());
    sum->unlisten(&r);
}

// The function changes the very value it has just read. Its result stands and counts as valid,
// although a is now 2, so one read means one computation.
TEST(RXValuesTest, ChangeDuringOwnComputationKeepsTheResult) {
    auto a = Var(1.0);
    std::shared_ptr<Computed> c;
    c = std::make_shared<Computed>([&] {
        Value v = a->getValue();
        a->setValue(2.0);
        return v;
    });
    EXPECT_EQ(Value(1.0), c->getValue());
    EXPECT_EQ(RXComputableBase::CacheValid, c->cacheStatus());
}

// The error passes through two computations. Both stay invalid and let go of what they had read so
// far, so a later read starts afresh and can succeed.
TEST(RXValuesTest, ErrorLeavesTheValueInvalidAndRestoresTheWatcher) {
    auto a = Var(1.0);
    bool fail = true;
    auto c = std::make_shared<Computed>([&]() -> Value {
        a->getValue();
        if (fail)
            throw Error("boom");
        return 9.0;
    });
    auto outer = std::make_shared<Computed>([&] { return c->getValue(); });
    EXPECT_THROW(outer->getValue(), Error);
    // The read began outside any computation, so no watcher may remain; one left behind would
    // collect the reads of unrelated code as its dependencies.
    EXPECT_EQ(nullptr, RX::Watcher());
    EXPECT_EQ(RXComputableBase::CacheInvalid, c->cacheStatus());
    EXPECT_EQ(RXComputableBase::CacheInvalid, outer->cacheStatus());
    EXPECT_EQ(0u, c->dependencyCount());
    EXPECT_EQ(0u, a->listenerCount());
    fail = false;
    EXPECT_EQ(Value(9.0), outer->getValue());
}

// The base classes can be created without their hooks; the lack is noticed at the first read, and
// the message names the class concerned.
TEST(RXValuesTest, MissingHooksRaiseWithTheClassName) {
    RXValueBase base;
    try {
        base.getValue();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("provideValue is not implemented in RXValueBase", e.what());
    }
    RXComputableBase computable;
    try {
        computable.getValue();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("computeValue not implemented for RXComputableBase", e.what());
    }
}

TEST(RXValuesTest, ReadDuringOwnComputationRaises) {
    auto proxy = std::make_shared<RXProxy>();
    // The proxy's target is the proxy plus 1, so reading it asks for itself again. The second read
    // raises instead of recursing without end.
    proxy->setTarget(BinOp::Apply(RXValuePtr(proxy), BinOp::Add, Value(1.0)));
    try {
        proxy->getValue();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("reactive value read during its own computation", e.what());
    }
    EXPECT_EQ(RXComputableBase::CacheInvalid, proxy->cacheStatus());
    proxy->setTarget(nullptr);  // break the ownership cycle
}

// The chain has MaxDepth + 5 nodes above the variable. Reading the top one first would nest a
// computation for each of them, so it must end in an Error before the stack runs out.
TEST(RXValuesTest, DeepChainsEndInAClearError) {
    auto base = Var(1.0);
    std::vector<RXValuePtr> chain{base};
    for (int i = 0; i < RX::MaxDepth + 5; ++i)
        chain.push_back(BinOp::Apply(chain.back(), BinOp::Add, Value(1.0)));
    try {
        chain.back()->getValue();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("reactive values nest deeper than 2000 computations or notification passes",
                     e.what());
    }
    // Read bottom-up, the chain computes; a change then invalidates past the bound.
    for (size_t i = 0; i < chain.size(); i += 1000)
        chain[i]->getValue();
    // After the reads in steps of 1000, only the last five nodes are still to be computed. Each
    // node adds 1 to the starting 1, so the top gives 1 + MaxDepth + 5.
    EXPECT_EQ(Value(RX::MaxDepth + 6.0), chain.back()->getValue());
    // Now that all nodes are cached and listening, the change climbs through the whole chain in
    // nested passes and meets the same bound.
    EXPECT_THROW(base->setValue(2.0), Error);
    while (chain.size() > 1)  // released from the top, so no destructor recursion
        chain.pop_back();
}

// Three values whose dependencies shift: a proxy changes its target, a conditional its branch, and
// a sum gains terms.
TEST(RXValuesTest, ProxyIfAndSum) {
    auto proxy = std::make_shared<RXProxy>();
    EXPECT_EQ(Value(nullptr), proxy->getValue());
    auto a = Var(4.0);
    Recorder r;
    proxy->listen(&r);
    proxy->setTarget(a);
    EXPECT_EQ(1, r.told);  // it was valid (null)
    EXPECT_EQ(Value(4.0), proxy->getValue());
    // The proxy was read just before and is valid, so its silence really comes from the target
    // being the same.
    proxy->setTarget(a);
    EXPECT_EQ(1, r.told);
    a->setValue(5.0);
    EXPECT_EQ(2, r.told);
    proxy->unlisten(&r);

    auto cond = Var(false), then = Var("t"), otherwise = Var("e");
    // Only the chosen branch is read, so the other one has no listener and its change to "t2"
    // leaves the cached "e" valid. Switching the condition then reads the branch as it is now.
    auto pick = std::make_shared<RXIf>(cond, then, otherwise);
    EXPECT_EQ(Value("e"), pick->getValue());
    EXPECT_EQ(0u, then->listenerCount());
    then->setValue("t2");
    EXPECT_EQ(RXComputableBase::CacheValid, pick->cacheStatus());
    cond->setValue(true);
    EXPECT_EQ(Value("t2"), pick->getValue());

    auto sum = std::make_shared<RXSum>();
    EXPECT_EQ(Value(0.0), sum->getValue());
    // Adding a term must drop the cached 0 of the empty sum. A term that is no number makes the
    // whole sum NaN.
    sum->add(a);
    EXPECT_EQ(Value(5.0), sum->getValue());
    sum->add(Var("nope"));
    EXPECT_TRUE(std::isnan(sum->getValue().asNumber()));
}

// Callbacks wait until the wave is over and then run first in, first out. One issued by a running
// callback goes to the end of the queue, so it comes after "second".
TEST(RXChainTest, CallbacksRunAfterTheWaveInIssueOrder) {
    auto v = Var(0.0);
    auto derived = BinOp::Apply(RXValuePtr(v), BinOp::Mul, Value(2.0));
    std::vector<std::string> log;
    Recorder r;
    r.action = [&](RXChain& chain) {
        log.push_back("told");
        chain.issue([&, &c = chain] {
            // By now derived is invalidated and can be read: 3 * 2 = 6. The read also makes it
            // valid again, so the next change of v reaches the recorder.
            log.push_back("first " + std::to_string(derived->getValue().asNumber()));
            c.issue([&] { log.push_back("issued while resolving"); });
        });
        chain.issue([&] { log.push_back("second"); });
    };
    derived->getValue();
    derived->listen(&r);
    v->setValue(3.0);
    EXPECT_EQ(
        (std::vector<std::string>{"told", "first 6.000000", "second", "issued while resolving"}),
        log);
    // The chain went back to the pool: the next change reuses it.
    const size_t made = RXChain::Made();
    v->setValue(4.0);
    EXPECT_EQ(made, RXChain::Made());
    derived->unlisten(&r);
}

}  // namespace
}  // namespace kestrel
