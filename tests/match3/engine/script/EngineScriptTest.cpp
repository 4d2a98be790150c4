// The level script runtime on its own: trigger runs, their order, waits that suspend and
// resume, nested runs, failures and the executor pool.

#include "match3/engine/script/EngineScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneSet.h"
#include "support/LogCapture.h"

using namespace match3;

namespace {

// Owns an engine and drives its script runtime through the main Lua state, adding the globals the
// tests' scripts call: Pause to suspend a run, Score to start a nested one and ClearRest to empty
// a registry in mid-run. Actions append letters to the Lua global order, which the tests read back
// as the record of what ran and when.
class ScriptRig {
public:
    // Initialization comes first, because the globals are registered in the Lua context it
    // creates. The empty order at the end lets actions append at once; concatenating to a nil
    // global would raise a Lua error.
    ScriptRig() : script(engine.script()) {
        script.initialize();
        kestrel::LuaState& lua = script.getMainLua();
        // Pause(...) waits as a view-bound script call does, handing its arguments back.
        lua.pushCFunction([](kestrel::LuaState& l) { return l.yield(l.getTop()); });
        lua.setGlobal("Pause");
        // Score() reports a score change: its triggers run nested inside the caller's run.
        lua.pushCFunction([this](kestrel::LuaState&) {
            script.onScore(0);
            return 0;
        });
        lua.setGlobal("Score");
        // Clearing from a C function lets a Rest action empty the registry whose run is still
        // walking through it.
        lua.pushCFunction([this](kestrel::LuaState&) {
            script.registry(TriggerEvent::Rest).clear();
            return 0;
        });
        lua.setGlobal("ClearRest");
        run("order = ''");
    }
    // The script is reset while the engine that owns it is still whole, since members are
    // destroyed after this body.
    ~ScriptRig() { script.reset(); }

    // Runs the source directly on the main state, outside any trigger run, and asks for no
    // results, so the stack is left as it was.
    void run(const std::string& source) {
        kestrel::LuaState& lua = script.getMainLua();
        lua.loadString(source);
        lua.call(0, 0);
    }
    // The text is copied out before the pop. A global that has no text form reads as "nil", so a
    // missing global and the string 'nil' look the same here.
    std::string global(const std::string& name) {
        kestrel::LuaState& lua = script.getMainLua();
        lua.getGlobal(name);
        std::string text = lua.toString(-1).value_or("nil");
        lua.pop(1);
        return text;
    }
    // Wraps the body in a variadic function, so "return false" becomes "return function(...)
    // return false end" and a body can read the event's parameters through "...". The reference is
    // taken before the pop, which brings the stack back to its earlier height.
    std::shared_ptr<kestrel::LuaReference> function(const std::string& body) {
        kestrel::LuaState& lua = script.getMainLua();
        lua.loadString("return function(...) " + body + " end");
        lua.call(0, 1);
        std::shared_ptr<kestrel::LuaReference> ref = lua.toReference(-1);
        lua.pop(1);
        return ref;
    }
    // An empty condition becomes a null one, so the trigger fires unconditionally. The event info
    // is null, which suits Rest, Score and TurnStart but is rejected for CharacterTrap. The caller
    // gets no reference of its own: a one-shot trigger is removed after its run, so take a
    // reference before looking at one later.
    ScriptTrigger* add(const TriggerEvent& event, const std::string& action,
                       const std::string& condition = "") {
        TriggerCondition* test =
            condition.empty() ? nullptr : TriggerLuaCondition::Make(function(condition));
        return script.createTrigger(event, nullptr, test, TriggerLuaAction::Make(function(action)));
    }

    // Must stay declared before script, which is bound to engine.script() in the constructor's
    // initializer list.
    Match3Engine engine;
    EngineScript& script;
};

// Equal priorities need not keep the order they were added in. With {0, 0, 1}, C outranks A and
// trades places with it, giving C, B, A, where a stable sort would give C, A, B. With {5, -1000,
// 0, 0}, B trades first with C and then with D, giving A, C, D, B.
TEST(EngineScriptTest, HigherPrioritiesRunFirstByExchangeSort) {
    const struct {
        std::vector<int32_t> priorities;
        const char* order;
    } cases[] = {
        {{5, -1000, 0, 0}, "ACDB"},
        {{0, 0, 1}, "CBA"},
        {{0, 1, 1}, "BCA"},
    };
    for (const auto& c : cases) {
        ScriptRig rig;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            // The priority is set after the trigger is registered, so the order has to be worked
            // out when the event fires, not at creation.
            rig.add(TriggerEvent::TurnStart, "order = order .. '" + name + "'")->priority =
                c.priorities[i];
        }
        rig.script.onTurnStart();
        EXPECT_EQ(rig.global("order"), c.order);
        EXPECT_FALSE(rig.script.isProcessing());
        EXPECT_FALSE(rig.script.registry(TriggerEvent::TurnStart).hasAny())
            << "one-shot triggers are removed when the run ends";
    }
}

// Executors are made on demand: events that find no trigger leave the count at 0, and process()
// with nothing waiting reports completion at once.
TEST(EngineScriptTest, AnEventWithoutTriggersMakesNoRun) {
    ScriptRig rig;
    rig.script.onScore(10);
    rig.script.onSpecialAction("boom", {});
    EXPECT_FALSE(rig.script.isProcessing());
    EXPECT_EQ(rig.script.executorCount(), 0);
    EXPECT_EQ(rig.script.process(), EngineScript::ProcessCompleted);
}

// The first action appends 'a' and yields 7 and 'x', which holds back the second trigger too, so
// order is just "a". process() resumes the coroutine with the same two values, giving "a7x", and
// then goes on to the second trigger for the 'b'. Had 7 come back as a float, Lua would have
// written 7.0.
TEST(EngineScriptTest, AWaitSuspendsTheRunAndTheResumeHandsTheValuesBack) {
    ScriptRig rig;
    rig.add(TriggerEvent::Rest,
            "order = order .. 'a'; local v, w = Pause(7, 'x'); "
            "order = order .. v .. w");
    rig.add(TriggerEvent::Rest, "order = order .. 'b'");
    rig.script.onTriggerRest();
    EXPECT_TRUE(rig.script.isProcessing());
    EXPECT_EQ(rig.global("order"), "a");
    EXPECT_EQ(rig.script.process(), EngineScript::ProcessCompleted);
    EXPECT_EQ(rig.global("order"), "a7xb") << "integral values cross as integers";
    EXPECT_FALSE(rig.script.isProcessing());
    EXPECT_EQ(rig.script.executorCount(), 1) << "one executor, reused";
}

// The Rest action appends 'r' and calls Score(), whose nested run appends 's' and pauses. The
// pause suspends the nested run alone, so Score() returns and the outer action appends 'R' before
// the 'S' that process() brings later.
TEST(EngineScriptTest, ANestedRunLeftWaitingOutlivesTheRunThatStartedIt) {
    ScriptRig rig;
    rig.add(TriggerEvent::Score, "order = order .. 's'; Pause(); order = order .. 'S'");
    rig.add(TriggerEvent::Rest, "order = order .. 'r'; Score(); order = order .. 'R'");
    rig.script.onTriggerRest();
    EXPECT_EQ(rig.global("order"), "rsR");
    ASSERT_TRUE(rig.script.isProcessing()) << "the waiting score run stays";
    // Each registry counts its own unfinished runs. Rest is back to 0 and has dropped its one-shot
    // trigger, although the Score run it started is still open.
    EXPECT_EQ(rig.script.registry(TriggerEvent::Rest).processings(), 0);
    EXPECT_FALSE(rig.script.registry(TriggerEvent::Rest).hasAny())
        << "the finished rest run ended through its own registry";
    EXPECT_EQ(rig.script.registry(TriggerEvent::Score).processings(), 1);
    EXPECT_EQ(rig.script.process(), EngineScript::ProcessCompleted);
    EXPECT_EQ(rig.global("order"), "rsRS");
    EXPECT_EQ(rig.script.registry(TriggerEvent::Score).processings(), 0);
}

// A condition that raises an error counts as not met, so 'w' is never appended. An action that
// raises one ends just that action, and the third trigger still appends 'c'.
TEST(EngineScriptTest, FailingActionsAndConditionsAreLoggedAndTheRunGoesOn) {
    ScriptRig rig;
    testing_support::LogCapture log;
    ScriptTrigger* guarded = rig.add(TriggerEvent::Rest, "order = order .. 'w'", "error('no')");
    rig.add(TriggerEvent::Rest, "error('broken')");
    rig.add(TriggerEvent::Rest, "order = order .. 'c'");
    rig.script.onTriggerRest();
    EXPECT_EQ(rig.global("order"), "c");
    std::vector<std::string> errors;
    for (const auto& line : log.at("error")) {
        EXPECT_EQ(line.sender, "engine-script");
        EXPECT_EQ(line.tmpl, "Error: $(error)");
        errors.push_back(line.text);
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("broken"), std::string::npos) << errors[1];
    EXPECT_EQ(rig.script.executorCount(), 1) << "the failed coroutine is not reused";
    // The trigger whose action failed is gone like one that succeeded, because its action did
    // start. The guarded one never got that far and stays.
    ASSERT_EQ(rig.script.registry(TriggerEvent::Rest).triggers().size(), 1u);
    EXPECT_EQ(rig.script.registry(TriggerEvent::Rest).triggers()[0], guarded);
    EXPECT_TRUE(guarded->alive) << "a failed condition keeps a one-shot trigger for next time";
    // Neither failure may leave its error value or a function behind on the main stack.
    EXPECT_EQ(rig.script.getMainLua().getTop(), 0);
}

// The first action empties the registry in the middle of its own run, and the run has to notice
// that the second trigger died before its turn came.
TEST(EngineScriptTest, ClearingDuringARunSkipsTheTriggersNotReachedYet) {
    ScriptRig rig;
    rig.add(TriggerEvent::Rest, "order = order .. 'a'; ClearRest()");
    ScriptTrigger* later = rig.add(TriggerEvent::Rest, "order = order .. 'b'");
    // Repeating rules out one-shot removal as a cause, so the trigger can be dead below only
    // because of the clear.
    later->repeating = true;
    later->addRef();  // a script handle keeps it registered, dead
    rig.script.onTriggerRest();
    EXPECT_EQ(rig.global("order"), "a");
    ASSERT_EQ(rig.script.registry(TriggerEvent::Rest).triggers().size(), 1u);
    EXPECT_FALSE(later->alive);
    // With the extra reference gone, the next clear can drop the dead trigger, so later must not
    // be used after this point.
    later->removeRef();
    rig.script.registry(TriggerEvent::Rest).clear();
    EXPECT_FALSE(rig.script.registry(TriggerEvent::Rest).hasAny());
}

// Every onScore here leaves its run paused, so none of the executors can be reused and each event
// needs a new one. The pool stops at MaxThreads + 1, so of MaxThreads + 2 events exactly the last
// is refused, with a logged error and no exception.
TEST(EngineScriptTest, TheThirtyFourthExecutorIsRefused) {
    ScriptRig rig;
    testing_support::LogCapture log;
    // Repeating keeps the trigger available to each new event while its earlier runs are still
    // waiting.
    rig.add(TriggerEvent::Score, "Pause()")->repeating = true;
    for (int32_t i = 0; i < EngineScript::MaxThreads + 2; ++i)
        rig.script.onScore(0);
    EXPECT_EQ(rig.script.executorCount(), EngineScript::MaxThreads + 1);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Error: maximum number of threads exceeded (too deep recursion?)");
    EXPECT_EQ(rig.script.process(), EngineScript::ProcessCompleted);
    EXPECT_EQ(rig.script.executorCount(), EngineScript::MaxThreads + 1) << "all kept for reuse";
}

// Reset has to drop a suspended run without resuming it, together with its executor, the Lua
// context and the registered triggers.
TEST(EngineScriptTest, ResetWithAWaitingRunLeavesNothing) {
    ScriptRig rig;
    rig.add(TriggerEvent::Rest, "Pause()");
    rig.script.onTriggerRest();
    ASSERT_TRUE(rig.script.isProcessing());
    rig.script.reset();
    EXPECT_FALSE(rig.script.isProcessing());
    EXPECT_EQ(rig.script.executorCount(), 0);
    EXPECT_FALSE(rig.script.hasContext());
    EXPECT_FALSE(rig.script.registry(TriggerEvent::Rest).hasAny());
    // The runtime can be started again after a reset. The rig's destructor then resets it a second
    // time.
    rig.script.initialize();
    EXPECT_TRUE(rig.script.hasContext());
}

// Values made by name refer to the engine's own zone, while Zone.new makes a separate one. Edges
// are inclusive and kept in order, so n, given as (4, 6, 2, 0), reads back as left 2, top 0, right
// 4, bottom 6.
TEST(EngineScriptTest, ZoneValuesShareTheirZoneAndReleaseItWhenCollected) {
    ScriptRig rig;
    EngineZone* pen = EngineZone::Make(1, 1, 3, 3);
    rig.engine.zones().add("Pen", pen);
    rig.run(
        "z = Zone('Pen'); same = Zone.get('Pen'); z:left(5); copy = Zone.new(z); "
        "n = Zone.new(4, 6, 2, 0); none = tostring(Zone.get('nowhere'))");
    EXPECT_EQ(pen->left, 3) << "a left beyond the right swaps the pair";
    EXPECT_EQ(pen->right, 5);
    EXPECT_EQ(pen->refs(), 3) << "the set and two values";
    // By now Pen is (3, 1, 5, 3). Changing z shows through same: left 3, and width and height 3,
    // since columns 3 to 5 and rows 1 to 3 all count. For the same reason column 5 is inside and
    // column 6 is not.
    rig.run(
        "r = same:left() .. same:width() .. same:height() .. n:left() .. n:top() .. "
        "n:right() .. n:bottom() .. tostring(copy:intersects(z)) .. "
        "tostring(n:intersects(6, 0, 9, 9)) .. tostring(z:contains(5, 3)) .. "
        "tostring(z:contains(6, 3)) .. none");
    EXPECT_EQ(rig.global("r"), "3332046truefalsetruefalsenil");
    // The copy takes Pen's (3, 1, 5, 3), moves one column right to (4, 1, 6, 3), and the resize
    // pushes each side out by one to (3, 0, 7, 4), read back as "3074".
    rig.run("ok, e = pcall(z.left); copy:set('Pen'); copy:move(1, 0); copy:resize(1, 1, 1, 1)");
    EXPECT_EQ(rig.global("e"), "expected self to be Zone (method call with '.' instead of ':'?)");
    rig.run("r = copy:left() .. copy:top() .. copy:right() .. copy:bottom()");
    EXPECT_EQ(rig.global("r"), "3074");
    // The copy is still alive in a global, so a count of 1 also shows that it holds no reference
    // to Pen.
    rig.run("z = nil; same = nil; collectgarbage()");
    EXPECT_EQ(pen->refs(), 1);
}

TEST(EngineScriptTest, ZoneArgumentErrorsNameWhatWasExpected) {
    ScriptRig rig;
    rig.engine.zones().add("Pen", EngineZone::Make(1, 1, 3, 3));
    rig.run("z = Zone('Pen')");
    // The argument count decides the message. A single argument is taken as a zone, so
    // intersects(5) asks for a zone, while two arguments fit neither form and the message names
    // both.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"Zone.new('nowhere')", "expected zone to copy"},
        {"Zone.new(1, 2)", "expected (left,top,right,bottom) or zone to copy"},
        {"Zone.new(1, 2, 3, 4, 5)", "expected (left,top,right,bottom) or zone to copy"},
        {"Zone.get('')", "expected zone name"},
        {"Zone.get()", "expected zone name"},
        {"Zone(nil)", "expected zone name"},
        {"z:left(1, 2)", "expected 0 or 1 parameters"},
        {"z:bottom(1, 2, 3)", "expected 0 or 1 parameters"},
        {"z:set('nowhere')", "expected zone to copy from"},
        {"z:set(1, 2, 3)", "expected (l,t,r,b) or zone to copy from"},
        {"z:set()", "expected (l,t,r,b) or zone to copy from"},
        {"z:intersects(5)", "expected zone to compare"},
        {"z:intersects(1, 2)", "expected (l,t,r,b) or zone to compare"},
    };
    for (const auto& c : cases) {
        // Each call sits inside a function so that pcall catches errors from method calls as well.
        // The comparison is exact, so the messages must carry no script position in front.
        rig.run(std::string("ok, e = pcall(function() return ") + c.call + " end)");
        EXPECT_EQ(rig.global("e"), c.error) << c.call;
    }
    rig.run("r = tostring(Zone.get('nowhere')) .. z:left()");
    EXPECT_EQ(rig.global("r"), "nil1")
        << "an unknown name gives nil, the failed calls changed nothing";
}

// A creator takes an action, or a condition and an action, optionally followed by a priority. The
// condition may be a function or source text such as 'true'. Fractional priorities are cut toward
// zero, so 2.9 becomes 2 and -2.9 becomes -2.
TEST(EngineScriptTest, TriggerCreatorsReadConditionActionAndPriority) {
    ScriptRig rig;
    rig.run(
        "OnScore(function() order = order .. 'a' end)\n"
        "OnScore(function() return false end, function() order = order .. 'never' end)\n"
        "OnScore('true', function() order = order .. 'b' end, 5)\n"
        "OnScore('true', function() order = order .. 'c' end, 2.9)\n"
        "OnScore('true', function() order = order .. 'd' end, -2.9)\n"
        "ok, e = pcall(OnTurnStart)");
    const auto& triggers = rig.script.registry(TriggerEvent::Score).triggers();
    ASSERT_EQ(triggers.size(), 5u);
    std::vector<int32_t> priorities;
    for (const ScriptTrigger* trigger : triggers)
        priorities.push_back(trigger->priority);
    EXPECT_EQ(priorities, (std::vector<int32_t>{0, 0, 5, 2, -2}));
    EXPECT_EQ(triggers[0]->condition(), nullptr);
    EXPECT_NE(triggers[1]->condition(), nullptr);
    EXPECT_EQ(rig.global("e"), "expected trigger action as 1 argument");
    // The list has to be inspected before this event, which removes the one-shot triggers that
    // run. By priority b (5) and c (2) come first, then a (0) and d (-2); the trigger whose
    // condition returns false adds nothing.
    rig.script.onScore(1);
    EXPECT_EQ(rig.global("order"), "bcad");
}

// The proxy comes from OnRest, but its trigger property yields the trigger created last, the Score
// one, so held refers to that. The closing collection releases the temporary handles, which leaves
// held as the single external reference.
TEST(EngineScriptTest, TriggerHandlesKeepTheirTriggerAndChangeItsFlags) {
    ScriptRig rig;
    rig.run(
        "proxy = OnRest(function() end)\n"
        "OnScore(function() order = order .. tostring(Trigger.Self():running()); "
        "Trigger.Self():resume() end)\n"
        "held = proxy.trigger\n"
        "ok, e1 = pcall(function() return proxy.other end)\n"
        "ok, e2 = pcall(Trigger.stop, 5)\n"
        "last = tostring(Trigger.LastCreated():repeating()); collectgarbage()");
    EXPECT_EQ(rig.global("e1"), "invalid usage of TriggerProxy: get 'trigger' property first");
    EXPECT_EQ(rig.global("e2"),
              "expected self to be Trigger (method call with '.' instead of ':'?)");
    EXPECT_EQ(rig.global("last"), "false");
    ScriptTrigger* score = rig.script.registry(TriggerEvent::Score).triggers().at(0);
    EXPECT_EQ(score->externalRefs(), 1) << "the proxy read the last created trigger";
    // The action sees itself as not running and resumes itself, which keeps a one-shot trigger for
    // the next event. Two events therefore append "false" twice.
    rig.script.onScore(0);
    rig.script.onScore(0);
    EXPECT_EQ(rig.global("order"), "falsefalse") << "resumed from inside its own action";
    rig.run("Trigger.stop(held)");
    rig.script.onScore(0);
    EXPECT_EQ(rig.global("order"), "falsefalse");
    ASSERT_EQ(rig.script.registry(TriggerEvent::Score).triggers().size(), 1u)
        << "a dead trigger that a global holds stays registered";
    // Once the handle is collected nothing holds the dead trigger any more, and after another
    // Score event the registry is empty.
    rig.run("held = nil; collectgarbage()");
    rig.script.onScore(0);
    EXPECT_FALSE(rig.script.registry(TriggerEvent::Score).hasAny());
}

// Rest takes no trap info and CharacterTrap cannot do without it. A mismatch throws before
// anything is registered, which is why a null action is enough here.
TEST(EngineScriptTest, TriggerInfoMustFitItsEvent) {
    ScriptRig rig;
    const struct {
        const TriggerEvent* event;
        bool trap;
        const char* message;
    } cases[] = {
        {&TriggerEvent::Rest, true, "Invalid trigger registered for event rest"},
        {&TriggerEvent::CharacterTrap, false, "Invalid trigger registered for event characterTrap"},
    };
    for (const auto& c : cases) {
        TriggerEventInfo* info =
            c.trap ? EventInfoTrap::Make(EngineZone::Make(0, 0, 1, 1)) : nullptr;
        try {
            rig.script.createTrigger(*c.event, info, nullptr, nullptr);
            ADD_FAILURE() << c.message;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_trigger_info");
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(rig.script.registry(*c.event).hasAny());
    }
}

TEST(EngineScriptTest, SpecialActionsReachTheirNamedTriggersWithTheirParameters) {
    ScriptRig rig;
    rig.script.createTrigger(TriggerEvent::SpecialAction, EventInfoSpecialAction::Make("boom"),
                             TriggerLuaCondition::Make(rig.function("return false")),
                             TriggerLuaAction::Make(rig.function("order = order .. 'never'")));
    rig.script.createTrigger(
        TriggerEvent::SpecialAction, EventInfoSpecialAction::Make("zap"), nullptr,
        TriggerLuaAction::Make(rig.function(
            "local a, b, c = ...; order = order .. a .. b .. tostring(c) .. select('#', ...)")));
    EXPECT_TRUE(rig.script.willRespondToSpecialAction("boom")) << "conditions are not consulted";
    EXPECT_FALSE(rig.script.willRespondToSpecialAction("fizz"));
    // All three parameters arrive, the trailing nil included: 2.0 crosses as the integer 2, then
    // come 'x' and nil, and select counts 3, which makes "2xnil3".
    rig.script.onSpecialAction("zap",
                               {kestrel::Value(2.0), kestrel::Value("x"), kestrel::Value(nullptr)});
    rig.script.onSpecialAction("boom", {});
    EXPECT_EQ(rig.global("order"), "2xnil3");
    EXPECT_FALSE(rig.script.willRespondToSpecialAction("zap")) << "one-shot";
}

TEST(EngineScriptTest, TheContextHasNoFileAccessAndLoadsTextOnly) {
    ScriptRig rig;
    rig.run("r1 = tostring(dofile) .. tostring(loadfile) .. tostring(io) .. tostring(os)");
    EXPECT_EQ(rig.global("r1"), "nilnilnilnil");
    // string.dump yields precompiled code, which load refuses by default; the next check asks for
    // binary mode outright and is refused as well.
    rig.run("local f, e = load(string.dump(function() end)); r2 = tostring(f) .. ' ' .. e");
    EXPECT_EQ(rig.global("r2"), "nil attempt to load a binary chunk (mode is 't')");
    rig.run("local f, e = load(string.dump(function() end), 'c', 'b', {}); r3 = tostring(f)");
    EXPECT_EQ(rig.global("r3"), "nil");
    rig.run("r4 = load('return 1 + 2')()");
    EXPECT_EQ(rig.global("r4"), "3");
}

// Ordinary script errors are logged and the run continues, but a breached limit is thrown out of
// the event call. The second case shows that a script's own pcall cannot swallow it. In the third,
// each entry takes over 4096 bytes, so the cap is reached within about 8192 entries, long before
// the loop ends.
TEST(EngineScriptTest, AScriptPastItsLimitsFailsTheLevelNamingWhere) {
    const struct {
        const char* action;
        const char* start;
    } cases[] = {
        {"while true do end", "Level script exceeded its instruction budget at [string"},
        {"pcall(function() while true do end end); order = 'escaped'",
         "Level script exceeded its instruction budget at [string"},
        {"local t = {}; for i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end",
         "Level script exceeded its memory cap of 33554432 bytes (trigger function [string"},
    };
    for (const auto& c : cases) {
        ScriptRig rig;
        rig.add(TriggerEvent::Rest, c.action);
        try {
            rig.script.onTriggerRest();
            ADD_FAILURE() << c.action;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "script_limit");
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the script location after it stays unchecked.
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
    }
}

}  // namespace
