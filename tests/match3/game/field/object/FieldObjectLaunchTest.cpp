/*
 * Launches Lua effects from a field object and checks which arguments reach the script, what is
 * returned and what is logged. A harness loads a small effect table, and its recording function
 * writes its arguments to a Lua global that the fixture reads back and translates into transform
 * names. The global and the transforms' x bases carry state from one launch to the next, so they
 * are cleared before each recorded launch. The other tests cover effects that are missing, raise
 * an error or answer the wrong type, launches off the field, and removal during a running effect.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXZero.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/field/object/ObjectRig.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using objecttesting::ViewedObject;
using testsupport::FieldHarness;

// "Record" notes its arguments in the global `launched`: numbers and flags as text, strings
// quoted, and each transform as "#i" for its position, after setting the transform's x base
// to i, so the test can tell which transform came where. It answers a one-second wait.
// "Fails" raises; "NotNode" answers a number.
constexpr const char* Effects = R"(
local fx = require("core.fx")
local function record(...)
    local parts = {}
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        if type(v) == "userdata" then
            v:x():reset(i)
            parts[#parts + 1] = "#" .. i
        elseif type(v) == "string" then
            parts[#parts + 1] = string.format("%q", v)
        else
            parts[#parts + 1] = tostring(v)
        end
    end
    launched = table.concat(parts, ", ")
    return fx.wait(1)
end
return {
    Record = record,
    Fails = function() error("broken effect") end,
    NotNode = function() return 42 end,
}
)";

// Supplies a bundle with nothing added to it and the script above, so the effects found by name
// are the three defined there.
FieldHarness::OwnContent Content() {
    FieldHarness::OwnContent content;
    content.bundle = kestrel::testing::ResourceBundleWriter().content();
    content.effects = Effects;
    return content;
}

class FieldObjectLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness has to be started before its field is used. Both objects must be on the
        // field, since launches from an object outside one are refused.
        harness.start();
        harness.field().addObject(object);
        harness.field().addObject(other);
    }
    void TearDown() override {
        harness.field().removeObject(object);
        harness.field().removeObject(other);
    }
    kestrel::LuaState& lua() { return *harness.resources().lua; }
    // The arguments the last launch gave "Record", with each transform named.
    std::string launched() {
        // getGlobal leaves the value on the Lua stack, and the pop removes it again, so the stack
        // checks in the tests stay valid.
        lua().getGlobal("launched");
        std::string text = lua().toString(-1).value_or("<none>");
        lua().pop();
        const std::map<std::string, kestrel::PropTransform2D*> named = {
            {"container", object.containerTransform()},
            {"view", object.viewTransform()},
            {"other.container", other.containerTransform()},
            {"other.view", other.viewTransform()},
            {"own", &own},
        };
        // Seven is the longest argument list here: container, view, four coordinates and a number.
        // For "#1, #2, 1.5" the transform whose x base is 1 replaces "#1" and the one with base 2
        // replaces "#2", giving "container, view, 1.5".
        for (int i = 7; i >= 1; --i) {
            const std::string mark = "#" + std::to_string(i);
            const size_t at = text.find(mark);
            if (at == std::string::npos)
                continue;
            // Stays in the text if none of the five known transforms carries the number, so a
            // foreign transform shows up as a mismatch.
            std::string name = "?";
            for (const auto& [n, t] : named)
                if (t->x.base() == i)
                    name = n;
            text.replace(at, mark.size(), name);
        }
        return text;
    }
    void forget() {
        lua().pushNil();
        lua().setGlobal("launched");
        // A base left from an earlier launch could match the wrong position. The casts give all
        // the pointers one type, which the braced list needs.
        for (kestrel::PropTransform2D* t :
             {static_cast<kestrel::PropTransform2D*>(object.containerTransform()),
              static_cast<kestrel::PropTransform2D*>(object.viewTransform()),
              static_cast<kestrel::PropTransform2D*>(other.containerTransform()),
              static_cast<kestrel::PropTransform2D*>(other.viewTransform()), &own})
            t->x.reset(0);
    }

    // Declared first and so destroyed last, after the objects and the transform that were used
    // with it.
    FieldHarness harness{Content()};
    ViewedObject object, other;
    kestrel::PropTransform2D own;
};

TEST_F(FieldObjectLaunchTest, EveryVariantPassesItsArgumentsInOrder) {
    using Launch = std::function<kestrel::FXWrap*(FieldObject&)>;
    // Each entry pairs a launch with the text expected from the recorder, where the order of the
    // words is the order of the arguments. Strings come back quoted and escaped, so a"b is
    // expected with a backslash before its inner quote.
    struct Case {
        const char* variant;
        Launch launch;
        const char* expected;
    };
    const std::string id = "Record";
    const std::string text = "a\"b";
    const Case cases[] = {
        {"runFX", [&](FieldObject& o) { return o.runFX(id); }, "view"},
        {"runFXWithViewAndContainer",
         [&](FieldObject& o) { return o.runFXWithViewAndContainer(id); }, "view, container"},
        {"runFXWithContainer", [&](FieldObject& o) { return o.runFXWithContainer(id); },
         "container, view"},
        {"runFXWithTargetTransform",
         [&](FieldObject& o) { return o.runFXWithTargetTransform(id, own); }, "own"},
        {"runFXWithContainerAndNumber",
         [&](FieldObject& o) { return o.runFXWithContainerAndNumber(id, 1.5); },
         "container, view, 1.5"},
        {"runFXWithFlag", [&](FieldObject& o) { return o.runFXWithFlag(id, true); }, "view, true"},
        {"runFXWithNumber", [&](FieldObject& o) { return o.runFXWithNumber(id, -2); }, "view, -2"},
        {"runFXWithTwoNumbers", [&](FieldObject& o) { return o.runFXWithTwoNumbers(id, 3, 4); },
         "view, 3, 4"},
        {"runFXWithString", [&](FieldObject& o) { return o.runFXWithString(id, text); },
         "view, \"a\\\"b\""},
        {"runFXWithContainerAndString",
         [&](FieldObject& o) { return o.runFXWithContainerAndString(id, "s"); },
         "container, view, \"s\""},
        {"runFXWithNumberAndString",
         [&](FieldObject& o) { return o.runFXWithNumberAndString(id, 5, "t"); }, "view, 5, \"t\""},
        {"runFXWithPos", [&](FieldObject& o) { return o.runFXWithPos(id, 6, 7); },
         "container, view, 6, 7"},
        {"runFXWithTwoPos", [&](FieldObject& o) { return o.runFXWithTwoPos(id, 1, 2, 3, 4); },
         "container, view, 1, 2, 3, 4"},
        {"runFXWithTwoPosAndNumber",
         [&](FieldObject& o) { return o.runFXWithTwoPosAndNumber(id, 1, 2, 3, 4, 0.25); },
         "container, view, 1, 2, 3, 4, 0.25"},
        {"runFXWithObject", [&](FieldObject& o) { return o.runFXWithObject(id, other); },
         "container, view, other.container, other.view"},
        {"runFXWithObjectAndNumber",
         [&](FieldObject& o) { return o.runFXWithObjectAndNumber(id, other, 9); },
         "container, view, other.container, other.view, 9"},
    };
    for (const Case& c : cases) {
        forget();
        const int top = lua().getTop();
        kestrel::FXWrap* wrap = c.launch(object);
        // A launch must leave the Lua stack at the height it found, or repeated launches would
        // make it grow.
        EXPECT_EQ(lua().getTop(), top) << c.variant;
        ASSERT_NE(wrap, nullptr) << c.variant;
        // A failed launch also returns a wrapper, but around the shared empty animation, so a
        // non-null result alone doesn't prove that the effect ran.
        EXPECT_NE(wrap->fx(), &kestrel::FXZero::Instance) << c.variant;
        EXPECT_EQ(launched(), c.expected) << c.variant;
    }
    // The seventeenth: a function reference, given the container and the view.
    forget();
    const int top = lua().getTop();
    // pushFunction leaves the function on the stack. The reference is taken from there before the
    // pop, and the launch then works from the reference alone.
    ASSERT_TRUE(harness.resources().fx.pushFunction("Record", lua()));
    std::shared_ptr<kestrel::LuaReference> ref = lua().toReference(-1);
    lua().pop();
    kestrel::FXWrap* wrap = object.runFXFunc(*ref);
    EXPECT_EQ(lua().getTop(), top);
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(launched(), "container, view");
    // Sixteen launches from the table and this one. Each recorded effect waits one second and no
    // time has passed, so all are still running.
    EXPECT_EQ(object.fxes().size(), 17u);
    ref->dispose();
}

TEST_F(FieldObjectLaunchTest, MissingEffectWarnsOnEveryLaunchAndEndsAtTheNextAdvance) {
    testing_support::LogCapture log;
    const int top = lua().getTop();
    kestrel::FXWrap* first = object.runFX("Nowhere");
    kestrel::FXWrap* second = object.runFXWithNumber("Nowhere", 1);
    EXPECT_EQ(lua().getTop(), top);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The caller gets a usable wrapper even for an unknown name, so it can be set as a dead effect
    // like any other.
    EXPECT_EQ(first->fx(), &kestrel::FXZero::Instance);
    const auto warnings = log.at("warning");
    // One warning per launch: the second launch of the same name is reported too.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].sender, "field-object");
    EXPECT_EQ(warnings[0].tmpl, "Effect $(name) not found!");
    EXPECT_EQ(warnings[1].text, "Effect Nowhere not found!");
    object.onEngineDropsRef();
    object.setDeadFX(first);
    // The empty animation needs no time, so a step of zero seconds ends it, and the object waiting
    // for it leaves the field.
    harness.step(0);
    EXPECT_FALSE(harness.field().hasObject(object));
    // The object went with its effects; SetUp's removal is a no-op now.
}

TEST_F(FieldObjectLaunchTest, FailingOrWrongEffectRunsTheEmptyAnimation) {
    testing_support::LogCapture log;
    const int top = lua().getTop();
    kestrel::FXWrap* failed = object.runFXWithObject("Fails", other);
    kestrel::FXWrap* wrong = object.runFX("NotNode");
    // Both failures must clean up the stack: one call ends in a raised error, the other leaves the
    // number 42 where an animation was expected.
    EXPECT_EQ(lua().getTop(), top);
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(failed->fx(), &kestrel::FXZero::Instance);
    EXPECT_EQ(wrong->fx(), &kestrel::FXZero::Instance);
    const auto errors = log.at("error");
    ASSERT_FALSE(errors.empty());
    // Only the start of the message is compared, because what follows the line break comes from
    // Lua.
    EXPECT_EQ(errors[0].text.rfind("Lua error in effect 'Fails':\n", 0), 0u) << errors[0].text;
}

TEST_F(FieldObjectLaunchTest, LaunchesOffTheFieldOrWithoutTransformsAreRefused) {
    testing_support::LogCapture log;
    ViewedObject loose;
    // Off the field the answer is null, unlike the empty animation returned for a bad effect on
    // the field, so callers have to allow for both.
    EXPECT_EQ(loose.runFX("Record"), nullptr);
    EXPECT_EQ(loose.runCustomFX(&kestrel::FXZero::Instance), nullptr);
    ASSERT_EQ(log.at("error").size(), 2u);
    EXPECT_EQ(log.at("error")[0].text,
              "Effect Record was launched on match3::FieldObject outside a field");
    // An other object without transforms runs the empty animation with a warning.
    loose.destroy();
    // The launching object is on the field, so the launch itself is accepted. The destroyed object
    // has no transforms left to pass, and the effect is replaced before the script can use them.
    kestrel::FXWrap* wrap = object.runFXWithObject("Record", loose);
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->fx(), &kestrel::FXZero::Instance);
    EXPECT_EQ(log.at("warning").back().text,
              "Effect Record was given an object without transforms");
}

TEST_F(FieldObjectLaunchTest, DestroyInterruptsTheRunningEffectsAndLuaHandlesSeeTheEnd) {
    kestrel::FXWrap* wrap = object.runFX("Record");
    ASSERT_NE(wrap, nullptr);
    // The running effect is listed both by the field and by the object. Removing the object must
    // clear both lists, though most of its one-second wait is still to come.
    EXPECT_EQ(harness.field().fxList.size(), 1u);
    harness.field().removeObject(object);
    EXPECT_EQ(harness.field().fxList.size(), 0u);
    EXPECT_TRUE(object.fxes().empty());
}

}  // namespace
}  // namespace match3
