/*
 * Checks the Lua bindings of the effect nodes: scripts build trees with the fx functions and the
 * operators .. and +, and the tests either inspect the C++ nodes behind the script globals or run
 * the trees. A tree goes from its global through runGlobal into the fixture's list, and
 * list->update(seconds) moves it forward. Test and script share Lua globals: log gathers the names
 * that mark nodes write, and w is the handle of the running animation. Several tests end nodes
 * before their handles, or handles before their nodes, because the two have separate lifetimes.
 */
#include <gtest/gtest.h>

#include "fx/combinators/FXBinary.h"
#include "fx/combinators/FXPar.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXZero.h"
#include "shell/fx/FXLuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel::fxtest {
namespace {

// Reads the two halves of a sequence or parallel.
struct Halves : FXBinary {
    // Naming the inherited member through Halves satisfies the access rules, yet the result is a
    // pointer to a member of FXBinary, so it applies to a node that is no Halves. The cast to a
    // reference throws std::bad_cast when the node has no two halves.
    static FX* Lhs(FX* node) { return dynamic_cast<FXBinary&>(*node).*(&Halves::lhs_); }
    static FX* Rhs(FX* node) { return dynamic_cast<FXBinary&>(*node).*(&Halves::rhs_); }
};

using LuaFXNodesTest = FXLuaTest;

// The calls of the recording function "mark" in order, joined by blanks.
constexpr const char* Marks =
    "log = {} function mark(name) return fx.lua(function(i)"
    " log[#log + 1] = name .. (i and '!' or '') end) end";

TEST_F(LuaFXNodesTest, OperatorsGroupAsLuaDoes) {
    // In Lua .. groups from the right and + from the left, so s must be seq(a, seq(b, c)) and p
    // must be par(par(a, b), c).
    run("a, b, c = fx.wait(1), fx.wait(2), fx.wait(3) s = a .. b .. c p = a + b + c"
        " f = fx.seq(a, b, c)");
    FX* a = node("a");
    FX* b = node("b");
    FX* c = node("c");
    FX* s = node("s");
    ASSERT_TRUE(dynamic_cast<FXSeq*>(s));
    EXPECT_EQ(Halves::Lhs(s), a);
    ASSERT_TRUE(dynamic_cast<FXSeq*>(Halves::Rhs(s)));
    EXPECT_EQ(Halves::Lhs(Halves::Rhs(s)), b);
    EXPECT_EQ(Halves::Rhs(Halves::Rhs(s)), c);
    FX* p = node("p");
    ASSERT_TRUE(dynamic_cast<FXPar*>(p));
    EXPECT_EQ(Halves::Rhs(p), c);
    ASSERT_TRUE(dynamic_cast<FXPar*>(Halves::Lhs(p)));
    EXPECT_EQ(Halves::Lhs(Halves::Lhs(p)), a);
    EXPECT_EQ(Halves::Rhs(Halves::Lhs(p)), b);
    // The builders fold from the left, from the shared empty node.
    FX* f = node("f");
    // f is seq(seq(seq(empty, a), b), c), so going down the left halves meets c, b and a, and the
    // third step ends at the empty node.
    EXPECT_EQ(Halves::Rhs(f), c);
    EXPECT_EQ(Halves::Rhs(Halves::Lhs(f)), b);
    EXPECT_EQ(Halves::Rhs(Halves::Lhs(Halves::Lhs(f))), a);
    EXPECT_EQ(Halves::Lhs(Halves::Lhs(Halves::Lhs(f))), &FXZero::Instance);
}

TEST_F(LuaFXNodesTest, MissingHalvesOfAConcatenation) {
    // An operand that is no node is dropped and the other operand comes back itself, without a new
    // sequence around it. That is why the results are compared with a by address.
    run("a = fx.wait(1) r1 = a .. nil r2 = nil .. a r3 = 's' .. a r4 = a .. {} z = fx.nothing()"
        " e1 = fx.seq() e2 = fx.par() kind = class(fx.seq())");
    for (const char* global : {"r1", "r2", "r3", "r4"})
        EXPECT_EQ(node(global), node("a")) << global;
    for (const char* global : {"z", "e1", "e2"})
        EXPECT_EQ(node(global), &FXZero::Instance) << global;
    EXPECT_EQ(eval("return kind").asString(), luafx::FXType);
    // One handle per node: pushed again, it compares equal.
    EXPECT_TRUE(eval("return fx.seq() == fx.nothing() and r1 == a and a ~= fx.wait(1)").asBool());
}

TEST_F(LuaFXNodesTest, TreesBuiltInLuaRunInOrder) {
    run(Marks);
    run("t = mark('a') .. fx.wait(0.5) .. (mark('b') + mark('c')) .. fx.yield() .. mark('d')");
    // The first 0.25 s runs a and leaves 0.25 of the wait. The next 0.3 passes its end and runs b
    // and c, left half first, and the yield then holds d back until the third update.
    runGlobal("t");
    list->update(0.25);
    EXPECT_EQ(text("table.concat(log, ' ')"), "a");
    list->update(0.3);
    EXPECT_EQ(text("table.concat(log, ' ')"), "a b c");
    list->update(0.1);
    EXPECT_EQ(text("table.concat(log, ' ')"), "a b c d");
    EXPECT_EQ(list->size(), 0u);
}

TEST_F(LuaFXNodesTest, BarrierSkipAndTimescaleMethods) {
    run(Marks);
    run("b = fx.barrier() k = fx.CreateSkippable(fx.wait(10) .. mark('skipped'), 0.5)"
        " t = (b .. mark('signalled')) + k");
    runGlobal("t");
    // One second ends neither half: the barrier waits for its signal and the wait inside the
    // skippable lasts 10.
    list->update(1);
    EXPECT_EQ(text("table.concat(log, ' ')"), "");
    // Both handles act on nodes already running inside the tree. After the next update the rest of
    // the long wait is cut short, and the left half's mark comes before the right's.
    run("b:signal() k:skip()");
    list->update(1);
    EXPECT_EQ(text("table.concat(log, ' ')"), "signalled skipped");
    EXPECT_EQ(eval("return class(b) .. ' ' .. class(k)").asString(),
              "kestrel::FXBarrier kestrel::FXSkip");
}

TEST_F(LuaFXNodesTest, ShowFormsSetTheVisibility) {
    run("a = display.CreateSprite() b = display.CreateSprite() a:setVisible(false)"
        " t = fx.show(a) .. fx.show(a, b, false) .. fx.wait(1) .. fx.show(b, true)");
    runGlobal("t");
    // The first two shows take no time, so a is shown and then hidden within this update, which
    // proves their order. The wait of 1 ends in the next update, at 1.5 s in all, and only then b
    // appears.
    list->update(0.5);
    EXPECT_FALSE(eval("return a:getVisible()").asBool());
    EXPECT_FALSE(eval("return b:getVisible()").asBool());
    list->update(1);
    EXPECT_TRUE(eval("return b:getVisible()").asBool());
    // A single argument is the object, shown.
    run("c = display.CreateSprite() c:setVisible(false) t = fx.show(c)");
    runGlobal("t");
    list->update(0);
    EXPECT_TRUE(eval("return c:getVisible()").asBool());
}

TEST_F(LuaFXNodesTest, HandleOfAnEndedNodeRefusesToAct) {
    run("t = fx.CreateTimescaleFX(0.1) b = fx.barrier() k = fx.CreateSkippable(fx.one(), 0)"
        " z = fx.nothing() tree = t .. (b + k) .. z");
    runGlobal("tree");
    // The sequence is still in its 0.1 s timescale here, so the barrier and the skippable get
    // their calls before it reaches them. The single update of 0.2 must nevertheless end the whole
    // tree.
    run("b:signal() k:skip()");
    list->update(0.2);
    EXPECT_EQ(list->size(), 0u);
    // The handle is checked before the argument, so the message is about the ended node and not
    // about nil. Nodes with methods of their own report their own type, the plain sequence in tree
    // just FX.
    EXPECT_EQ(errorOf("t:addInterp(nil)"), "FXTimescale is disposed");
    EXPECT_EQ(errorOf("b:signal()"), "FXBarrier is disposed");
    EXPECT_EQ(errorOf("k:skip()"), "FXSkip is disposed");
    EXPECT_EQ(errorOf("local x = t .. z"), "FXTimescale is disposed");
    EXPECT_EQ(errorOf("fx.loop(tree)"), "FX is disposed");
    // The shared empty node never ends.
    EXPECT_EQ(errorOf("local x = z .. fx.wait(1)"), "no error");
    // An object with a finalizer is finalized in one full collection and freed in the next, hence
    // the two calls. The finalizers meet nodes that have already ended.
    run("t, b, k, tree = nil collectgarbage() collectgarbage()");
}

TEST_F(LuaFXNodesTest, NodesNoHolderCountedGoWithTheirHandles) {
    // + binds tighter than .. in Lua, so each round builds seq(wait, par(loop, barrier)). None of
    // the trees is run, which leaves the Lua handles as their only holders.
    run("for i = 1, 200 do local x = fx.wait(1) .. fx.loop(fx.yield()) + fx.barrier() end"
        " collectgarbage() collectgarbage()");
    EXPECT_EQ(errorOf("local x = fx.seq(fx.wait(1)) x = nil collectgarbage()"), "no error");
    // Trees still held when the context closes go with it.
    run("keep = fx.lua(function() end) .. fx.wait(1) + fx.loop(fx.lua(function() end))");
}

TEST_F(LuaFXNodesTest, CallbackReturnsANodeThatRunsLuaAgain) {
    run(Marks);
    // The returned sequence has no holder but the script's value, which is gone from the stack
    // when its first half collects garbage.
    run("t = fx.lua(function() return fx.lua(function() collectgarbage() collectgarbage()"
        " log[#log + 1] = 'inner' end) .. mark('last') end)");
    runGlobal("t");
    // One update runs the outer function, takes the sequence it returned and runs both halves of
    // that.
    list->update(0.1);
    EXPECT_EQ(text("table.concat(log, ' ')"), "inner last");
    Async::Instance().process();
}

TEST_F(LuaFXNodesTest, CallbackResultsThatAreNoLiveNodeAreLogged) {
    // gone has no duration and comes first in the sequence, so it has ended by the time the next
    // function returns it.
    run("gone = fx.CreateTimescaleFX(0) t = gone .. fx.lua(function() return gone end)"
        " .. fx.lua(function() return 5 end) .. fx.lua(function() return fx.easing_const(1) end)");
    runGlobal("t");
    testing_support::LogCapture log;
    list->update(0.1);
    std::vector<std::string> errors;
    for (const testing_support::CapturedLine& line : log.at("error"))
        errors.push_back(line.sender + ": " + line.text);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "fx: Error in fx lua callback: FXTimescale is disposed",
                  "fx: Error in fx lua callback: expected an animation or nil but got number",
                  "fx: Error in fx lua callback: expected an animation or nil but got "
                  "kestrel::Easing",
              }));
    // A refused result is logged and counts as no animation, so the sequence goes on past all
    // three errors to its end.
    EXPECT_EQ(list->size(), 0u);
}

TEST_F(LuaFXNodesTest, CollectedWrapperHandleLeavesTheAnimationRunning) {
    run(Marks);
    run("t = fx.wait(1) .. mark('end')");
    runGlobal("t");
    // A wrapper goes back to its pool once the animation has ended and the handle is collected.
    // Here the handle goes first, so the count must wait for the end at 1.5 s.
    const size_t pooled = FXLuaWrapper::pooled();
    run("w = nil collectgarbage() collectgarbage()");
    list->update(0.5);
    EXPECT_EQ(FXLuaWrapper::pooled(), pooled);
    list->update(1);
    EXPECT_EQ(text("table.concat(log, ' ')"), "end");
    EXPECT_EQ(FXLuaWrapper::pooled(), pooled + 1);
}

TEST_F(LuaFXNodesTest, WrapperFinishAndInterruptRefusedDuringThePass) {
    // The calls go through pcall, so the refusals land in e1 and e2 and the sequence carries on
    // into its wait.
    run("t = fx.lua(function() ok1, e1 = pcall(w.finish, w) ok2, e2 = pcall(w.interrupt, w) end)"
        " .. fx.wait(1)");
    runGlobal("t");
    list->update(0.1);
    EXPECT_EQ(eval("return e1").asString(), "Error: can't finish effect while updating!");
    EXPECT_EQ(eval("return e2").asString(), "Error: can't interrupt effect while updating!");
    EXPECT_EQ(list->size(), 1u);
    // Outside an update the same call is allowed and ends the remaining wait at once.
    run("w:finish()");
    EXPECT_EQ(list->size(), 0u);
}

TEST_F(LuaFXNodesTest, WrapperCallbacksInTheirOrder) {
    run("calls = {} function cb(name) return function(h) calls[#calls + 1] = name .."
        " (h == w and '(w)' or '(?)') end end t = fx.wait(1)");
    runGlobal("t");
    run("w:onCompletion(cb('first')) w:onCompletion(cb('second'))");
    // One completion callback is held at a time: setting the second calls the first at once,
    // before the animation has ended.
    EXPECT_EQ(eval("return table.concat(calls, ' ')").asString(), "first(w)");
    list->update(2);
    EXPECT_EQ(eval("return table.concat(calls, ' ')").asString(), "first(w) second(w)");
    // Set after the end, a callback is called at once; finish and interrupt do nothing.
    run("w:onCompletion(cb('late')) w:finish() w:interrupt()");
    EXPECT_EQ(eval("return table.concat(calls, ' ')").asString(), "first(w) second(w) late(w)");
    const size_t pooled = FXLuaWrapper::pooled();
    run("w = nil collectgarbage() collectgarbage()");
    // The opposite order to the collected handle above: the animation is long over, and the
    // wrapper returns to its pool when w is collected.
    EXPECT_EQ(FXLuaWrapper::pooled(), pooled + 1);
}

}  // namespace
}  // namespace kestrel::fxtest
