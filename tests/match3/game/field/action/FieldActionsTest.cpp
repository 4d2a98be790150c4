// The board actions that effect recipes build through their view transform's methods, run in
// the field's animation list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "error/Error.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXZero.h"
#include "lua/LuaState.h"
#include "match3/game/field/action/FXNotifyTag.h"
#include "match3/game/field/action/FXParticle.h"
#include "match3/game/field/action/FXTagReader.h"
#include "match3/game/field/action/FxPickupParticle.h"
#include "match3/game/field/action/PlacementGolden.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/lua/LuaFieldActions.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/PickupTemplate.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/level/Color.h"
#include "shell/fx/LuaFXTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using objecttesting::Notes;
using objecttesting::NotingListener;
using objecttesting::NotingView;
using objecttesting::ViewedObject;
using testsupport::FieldHarness;

// "Run" answers what the test's global `build` makes of the view transform; "Keep" keeps the
// transform in the global `view`; "Named" notes which of its two arguments is the view
// transform (the one with builder methods) and keeps the new effect's view in `made`.
constexpr const char* Effects = R"lua(
fx = require("core.fx")
local function kind(t) return t.bringToFront and "view" or "container" end
return {
    Run = function(v) return build(v) end,
    Keep = function(v) view = v; return fx.nothing() end,
    Named = function(a, b)
        named = (named or "") .. "named(" .. kind(a) .. "," .. kind(b) .. ")"
        made = a
        return fx.nothing()
    end,
}
)lua";

// Builds the content the harness loads in place of real game data: empty Spark and Glow symbols
// that the particle and replace_effect actions can name, plus the Lua recipes above. The
// MissingObject symbol is the one the pickup test finds following its flight.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("GameField.Effects.Spark", writer.compound({}));
    writer.symbol("GameField.Effects.Glow", writer.compound({}));
    FieldHarness::OwnContent content;
    content.bundle = writer.content();
    content.effects = Effects;
    return content;
}

// A tiled object that notes its tile status.
class TiledObject final : public FieldObject, public ITileObjectBase {
public:
    // Needs the initialize call in its own constructor body, when the members are already built;
    // the destructor below undoes it.
    TiledObject() { initializeFieldObject(); }
    // Leaves the field first, so that the field keeps no pointer to an object that is going away.
    // The container transform tells whether there is still something to destroy, because dispose()
    // may have been called before.
    ~TiledObject() override {
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    // Writes a word rather than a bool so that "unset" stays apart from "off": a test can tell a
    // call with false from no call at all.
    void setTileStatus(bool flag) override { status = flag ? "on" : "off"; }
    void dispose() override { FieldObject::destroy(); }
    std::string className() const override { return "match3::test::TiledObject"; }
    std::string status = "unset";
};

// An object whose primary view can be swapped for a second one.
class SwappingObject final : public FieldObject {
public:
    // Both views and `current` are built before the body runs, since members are initialized in
    // order of declaration. primaryView() therefore already answers `first` when
    // initializeFieldObject() is called.
    SwappingObject() : first(500), second(500) { initializeFieldObject(); }
    ~SwappingObject() override {
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    ObjectView* primaryView() const override { return current; }
    void dispose() override { FieldObject::destroy(); }
    // Moves `current` before notifying, so that whoever asks primaryView() during the notification
    // already gets the new view; the old one is only reachable through the argument. A second call
    // brings the first view back.
    void swap() {
        ObjectView* old = current;
        current = current == &first ? &second : &first;
        notifyPrimaryViewChanged(old, current);
    }
    NotingView first, second;
    NotingView* current = &first;
};

// Drives a real field without a GPU: run() puts a recipe in the object's animation list and
// harness.step() advances it, while node() only builds an action and lets a test look at it or
// advance it by hand. The Lua globals `build`, `view`, `named` and `made` carry values between the
// chunks and the C++ side.
class FieldActionsTest : public ::testing::Test {
protected:
    // `primary` chooses between the player's field and a secondary one; the derived fixture near
    // the end passes false to check that sounds depend on it.
    explicit FieldActionsTest(bool primary = true)
        : harness(Content(), FieldHarness::Gpu::Headless, primary) {}

    // The harness has to start before field() is used. The object joins the field before it is
    // listened to, so the notes hold what happens after that and the tests can compare the whole
    // list.
    void SetUp() override {
        harness.start();
        field().addObject(object);
        object.listen(listener);
    }

    GameField& field() { return harness.field(); }
    kestrel::LuaState& lua() { return *harness.resources().lua; }

    // Runs the chunk; its first result as text ("<none>" for nil).
    std::string eval(const std::string& chunk) {
        // Remembers the stack height and restores it at the end, so that a call leaves the Lua
        // stack as it found it whatever the conversion did.
        const int top = lua().getTop();
        lua().loadString(chunk);
        lua().call(0, 1);
        // Nil is asked for first to give it a text of its own; a value that has no text form
        // becomes "<?>", so a wrong type shows in the failure message and is not mistaken for nil.
        std::string text = lua().isNil(-1) ? "<none>" : lua().toString(-1).value_or("<?>");
        lua().setTop(top);
        return text;
    }
    // The message of the error the chunk raises ("<no error>" when it raises none).
    std::string errorOf(const std::string& chunk) {
        // Pastes the chunk into a function body, so it must be made of whole statements: callers
        // write "return view:color()" or "local p = ...", never a bare expression. What the chunk
        // returns is dropped, and only success or the error value comes back.
        return eval("local ok, e = pcall(function() " + chunk +
                    " end) if ok then return '<no error>' end return e");
    }
    // Keeps the object's view transform in the global `view`.
    void keep(FieldObject& o) { ASSERT_NE(o.runFX("Keep"), nullptr); }
    // Runs on the object what `build` (the body of a function of v) makes.
    kestrel::FXWrap* run(FieldObject& o, const std::string& body) {
        // Defines `build` anew on each call. The Run recipe calls it while runFX() is building the
        // tree, so a later run() does not change a tree that is already in the list, and two trees
        // can run side by side.
        lua().loadString("build = function(v) " + body + " end");
        lua().call(0, 0);
        return o.runFX("Run");
    }
    // The node the chunk answers, which the test holds until the end.
    template <class T>
    T* node(const std::string& chunk) {
        // The node is read from the stack before the height is restored, because the chunk's
        // result sits above `top`.
        const int top = lua().getTop();
        lua().loadString(chunk);
        lua().call(0, 1);
        kestrel::FX* fx = kestrel::LuaFXTypes::ToNode(lua(), -1);
        lua().setTop(top);
        // Takes a reference of its own so that the node outlives the Lua value it came from;
        // TearDown() gives it back. The shared empty node is a static instance and is not counted.
        if (fx && fx != &kestrel::FXZero::Instance) {
            fx->incRef();
            held.push_back(fx);
        }
        // Null when the chunk gave no node or one of another type, which is why callers assert on
        // the result before they use it.
        return dynamic_cast<T*>(fx);
    }
    // The object whose view transform the global holds.
    FieldObject* ownerOf(const char* global) {
        // The global must hold a view transform, as the cast to PropTransform2DObject is not
        // checked. `made` qualifies when the Named recipe was called by a particle, which passes
        // the view first; with runFXWithContainer() it would hold the container.
        lua().getGlobal(global);
        auto handle =
            std::dynamic_pointer_cast<kestrel::LuaPropTransform>(lua().toUserdataObject(-1));
        lua().pop();
        // Null here means the global held something other than a transform, for example nil
        // because the callback was never called.
        if (!handle)
            return nullptr;
        return static_cast<PropTransform2DObject&>(handle->get(lua())).owner();
    }

    // Releases the held nodes and the listener while the harness, the field and the Lua state are
    // all still there; the members are destroyed only after this returns.
    void TearDown() override {
        for (kestrel::FX* fx : held)
            fx->decRef();
        held.clear();
        object.unlisten(listener);
    }

    // The order of these members matters: they are destroyed from last to first, so the object
    // goes before the harness that owns its field, and the listener goes before the notes it
    // writes to.
    FieldHarness harness;
    // 321 is the layer of the object's view. It equals none of the layers the words name, so a
    // test that gets 321 for "@same" knows it came from the owner.
    ViewedObject object{321};
    Notes notes;
    NotingListener listener{"object", notes};
    std::vector<kestrel::FX*> held;
};

TEST_F(FieldActionsTest, AZeroDurationActionHandsTheWholeFrameToTheTimedAnimationAfterIt) {
    // The step of 0.6 s tells the two outcomes apart. With the whole first frame given to the
    // wait, 0.5 + 0.6 = 1.1 s have passed and the list is empty; had the actions used that frame
    // up, 0.4 s would be left and the tree would still be there.
    ASSERT_NE(run(object, "return v:message('t', 'set') .. v:message('u', 'set') .. fx.wait(1)"),
              nullptr);
    harness.step(0.5);
    // Both actions in the first frame, and the wait got all of it: 0.5 s are left.
    EXPECT_TRUE(object.isTag("t"));
    EXPECT_TRUE(object.isTag("u"));
    EXPECT_EQ(object.fxes().size(), 1u);
    harness.step(0.6);
    EXPECT_TRUE(object.fxes().empty());
}

TEST_F(FieldActionsTest, AnActionInALoopRunsOnceEachRound) {
    // Rounds start at 0, 1 and 2 s and the steps end at 0.5, 1.5 and 2.5 s, so each step crosses
    // exactly one start and adds one note. The half second keeps the checks away from the borders
    // between rounds.
    ASSERT_NE(run(object, "return fx.loop(v:message('n', 'inc') .. fx.wait(1))"), nullptr);
    harness.step(0.5);
    EXPECT_EQ(notes, Notes({"object n inc"}));
    harness.step(1);
    harness.step(1);
    EXPECT_EQ(notes, Notes({"object n inc", "object n inc", "object n inc"}));
}

TEST_F(FieldActionsTest, AnInterruptedTreeLeavesItsActionsUndoneAndAFinishedOneDoesThem) {
    kestrel::FXWrap* cut = run(object, "return fx.wait(1) .. v:message('cut', 'set')");
    kestrel::FXWrap* done = run(object, "return fx.wait(1) .. v:message('done', 'set')");
    // Only 0.1 s of each one-second wait has passed, so neither message has been reached by
    // itself. What differs below is due to interrupt() and finish() alone.
    harness.step(0.1);
    field().fxList.interrupt(cut);
    // Finishing carries out the rest of the tree inside the call: the tag is already set below
    // although no further step is made.
    field().fxList.finish(done);
    EXPECT_FALSE(object.isTag("cut"));
    EXPECT_TRUE(object.isTag("done"));
}

// The stop message of the action's tag, before the action is reached, leaves it inert, and so
// are the clones a loop makes of it later; other tags and words do not.
TEST_F(FieldActionsTest, AParticleWhoseTagWasStoppedMakesNothingNorDoItsClones) {
    struct Case {
        const char* tag;
        const char* action;
        size_t made;  // effects after three rounds
    };
    // The order of the cases shows something too: the third sends no stop and still gets three
    // effects after two cases stopped the same tag. The stop therefore stays with the particle
    // that was there and its clones, not with the tag or the object.
    const Case cases[] = {
        {"sparks", "stop", 0},
        {"sparks", "stopimmediate", 0},
        {"sparks", "hide", 3},
        {"other", "stop", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.action);
        // Counted anew for each case, as effects made by an earlier one may still be in the field.
        const size_t before = field().objectCount();
        kestrel::FXWrap* wrap =
            run(object, "return fx.loop(fx.wait(1) .. v:particle('Spark', '', 'sparks'))");
        // Sent while the loop is still in its first wait, so the particle exists but has made
        // nothing yet.
        object.notifyTag(c.tag, c.action);
        // The steps end at 1.5, 2.5 and 3.5 s, past the ends of the waits at 1, 2 and 3 s, which
        // gives three rounds and at most three effects.
        harness.step(1.5);
        harness.step(1);
        harness.step(1);
        EXPECT_EQ(field().objectCount() - before, c.made);
        // A loop never ends by itself, so it is taken out here; otherwise it would go on making
        // effects during the next case.
        field().fxList.interrupt(wrap);
        harness.step(0.1);
    }
}

// A stale handle on an object that went back to its pool, even when the pool handed the
// same transforms to a new object, acts on nothing.
TEST_F(FieldActionsTest, ActionsOnAnObjectDestroyedBeforeTheyRunDoNothing) {
    ViewedObject other;
    field().addObject(other);
    // Made with new because it has to be destroyed in the middle of the test, while `other` keeps
    // running the tree that holds its transform.
    auto* target = new ViewedObject();
    field().addObject(*target);
    keep(*target);
    // The tree runs on `other` but its actions are built from `view`, the target's transform. That
    // way it stays in a living object's list when the target is gone.
    run(other,
        "return fx.wait(1) .. view:particle('Spark') .. view:message('late', 'set') .. "
        "view:bringToFront()");
    harness.step(0.1);
    // The address is kept only for the comparison below. That comparison is an assertion because
    // without the pool handing out the same transform the test would not cover the case it is
    // about.
    PropTransform2DObject* stale = target->viewTransform();
    field().removeObject(*target);
    delete target;
    ViewedObject reused;
    ASSERT_EQ(reused.viewTransform(), stale);
    field().addObject(reused);
    // Counted after the new object has joined, so the only thing that could still raise it is an
    // effect from the stale particle action.
    const size_t before = field().objectCount();
    // Brings the time to 1.1 s, past the wait. The empty list below then proves that the three
    // actions were reached and passed over, not that they are still pending.
    harness.step(1);
    EXPECT_TRUE(other.fxes().empty());
    EXPECT_EQ(field().objectCount(), before);
    EXPECT_FALSE(reused.isTag("late"));
    field().removeObject(reused);
    field().removeObject(other);
}

TEST_F(FieldActionsTest, ParticlePlacementsGiveAttachLayerAndOrder) {
    struct Case {
        const char* placement;
        int32_t attach;
        int32_t layer;
        int32_t order;
    };
    // Attach numbers follow the words: container or none 0, view 1, align 2, alignview 3, posalign
    // 4. Orders: none 0, beforethis 1, afterthis 2, smallest 3. With no layer given it is 500. The
    // parent layers stay as -1 and -2 at this point, since the view an effect will hang in is
    // known only when the action runs.
    const Case cases[] = {
        {"view @chip_elevated &afterthis", 1, 480, 2},
        {"", 0, 500, 0},
        {"   ", 0, 500, 0},
        {"@same", 0, 321, 0},
        {"view@chip&afterthis", 1, 400, 2},
        {"view @chip &afterthis", 1, 400, 2},
        {"container&smallest", 0, 500, 3},
        {"alignview &beforethis", 3, 500, 1},
        {"posalign @+parent", 4, -1, 0},
        {"align@-parent ", 2, -2, 0},
    };
    keep(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.placement + "'");
        // The action is only built, not run, so the fields read below are exactly what the builder
        // parsed from the text.
        auto* particle =
            node<FXParticle>(std::string("return view:particle('Spark', '") + c.placement + "')");
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->attach(), c.attach);
        EXPECT_EQ(particle->layer(), c.layer);
        EXPECT_EQ(particle->order(), c.order);
    }
}

// Every text of the table the grammar gives (tests/tools/particle_placement_golden.py), through
// the builder: its error, or the particle's attach mode, layer and order and the unknown attach
// word logged.
TEST_F(FieldActionsTest, PlacementTextsGiveWhatTheGrammarTableSays) {
    // The owner gets the layer the table was made for, in place of the fixture object's 321,
    // because the result of some texts depends on the owner's layer.
    ViewedObject owner(placement_golden::OwnerLayer);
    field().addObject(owner);
    keep(owner);
    for (const placement_golden::Case& c : placement_golden::Cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // A new capture for each text, so that the count of logged errors below belongs to this
        // text alone.
        testing_support::LogCapture log;
        // The text goes in through a global and not pasted into the chunk, so quotes, backslashes
        // or control characters in it reach the builder unchanged.
        lua().pushString(c.text);
        lua().setGlobal("placement");
        const std::string error = errorOf("local p = view:particle('Spark', placement)");
        EXPECT_EQ(error, c.error ? c.error : "<no error>");
        // Has to be read before the particle is built a second time further down, because that
        // build would log the unknown attach word again and the count would be two.
        const auto logged = log.at("error");
        if (c.logged) {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].text, std::string("Invalid attach: ") + c.logged);
        } else {
            EXPECT_TRUE(logged.empty());
        }
        // A refused text gives no node, and node() calls Lua without pcall, so asking for one
        // would raise the same error again.
        if (c.error)
            continue;
        auto* particle = node<FXParticle>("return view:particle('Spark', placement)");
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->attach(), c.attach);
        EXPECT_EQ(particle->layer(), c.layer);
        EXPECT_EQ(particle->order(), c.order);
    }
    field().removeObject(owner);
}

TEST_F(FieldActionsTest, ARunParticleIsMadeOnTheOwnerAsPlaced) {
    // The last argument names a recipe to be called for the new effect. Named writes down the
    // kinds of its arguments and keeps the effect's view in `made`, which is how the test gets
    // hold of the effect.
    run(object, "return v:particle('Spark', 'view @chip_elevated &afterthis', 'sparks', 'Named')");
    harness.step(0.1);
    EXPECT_EQ(eval("return named"), "named(view,container)");
    auto* effect = dynamic_cast<EffectObject*>(ownerOf("made"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->primaryView()->sortLayer(), 480);
    EXPECT_EQ(effect->target(), &object);
    EXPECT_EQ(effect->getAttachType(), BaseFieldObject::ATTACH_TYPE_VIEW);
    // "afterthis" puts the effect's token directly behind the owner's in the drawing order, with
    // nothing between them.
    EXPECT_EQ(effect->orderToken()->prev(), object.orderToken());
    EXPECT_EQ(effect->tagTarget(), &object);
    // Once made, the tag's stop message stops the effect.
    object.notifyTag("sparks", "stopimmediate");
    EXPECT_FALSE(effect->alive());
}

// A parent layer needs the view the effect hangs in; without one the effect goes to 500.
TEST_F(FieldActionsTest, AParentLayerWithoutAParentViewIsLayer500) {
    // "align" makes the effect follow without hanging in the owner's view, so there is no parent
    // layer to add to. The builder still accepts the text; the layer is settled only when the
    // effect is made.
    run(object, "return v:particle('Spark', 'align@+parent', '', 'Named')");
    harness.step(0.1);
    auto* effect = dynamic_cast<EffectObject*>(ownerOf("made"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->primaryView()->sortLayer(), 500);
}

TEST_F(FieldActionsTest, ACallbackNameBeatsAFunctionAndAFunctionGetsContainerThenView) {
    // The two kinds of callback get their arguments in opposite order: a recipe called by name
    // gets view then container, a function gets container then view. Named appends to its global,
    // so a second call of it would show in the text as well.
    run(object,
        "return v:particle('Spark', '', '', 'Named', function(a, b) called = 'fn' end) .. "
        "v:particle('Spark', '', '', nil, function(a, b) "
        "  called = (a.bringToFront and 'view' or 'container') .. ',' .. "
        "           (b.bringToFront and 'view' or 'container') end)");
    harness.step(0.1);
    EXPECT_EQ(eval("return named"), "named(view,container)");
    EXPECT_EQ(eval("return called"), "container,view");
}

TEST_F(FieldActionsTest, TwoParticleActionsInOneFrameMakeTheirEffectsInSequenceOrder) {
    const size_t before = field().objectCount();
    // `order = ''` is executed while the tree is being built, before either callback can append to
    // it. The wait at the end keeps the tree running after both effects have been made.
    run(object,
        "order = '' return v:particle('Spark', '', '', nil, function() order = order .. 'S' end)"
        " .. v:particle('Glow', '', '', nil, function() order = order .. 'G' end) .. fx.wait(1)");
    harness.step(0.1);
    EXPECT_EQ(eval("return order"), "SG");
    EXPECT_EQ(field().objectCount() - before, 2u);
}

TEST_F(FieldActionsTest, AnUnknownAttachWordIsLoggedAndFollowsTheContainer) {
    testing_support::LogCapture log;
    keep(object);
    // Unlike a bad layer or order word, which raises, a bad attach word costs only the attachment:
    // it falls back to 0 and the layer after it is still read, hence 400.
    auto* particle = node<FXParticle>("return view:particle('Spark', 'sideways@chip')");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->attach(), 0);
    EXPECT_EQ(particle->layer(), 400);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "particlefx");
    EXPECT_EQ(errors[0].text, "Invalid attach: sideways");
}

TEST_F(FieldActionsTest, BuildersRaiseTheirErrorsAsLuaErrors) {
    struct Case {
        const char* call;
        const char* error;
    };
    // Kept as a named string because the table stores only its character pointer, which must stay
    // valid through the loop.
    const std::string wrongSelf =
        "expected self to be PropTransform2DObject (method call with '.' instead of ':'?)";
    // Compared with the accepted placements, these show where blanks may stand: before "@" or "&"
    // and after a layer, but not before the attach word, after "@" or after an order, and a tab is
    // no blank. In '@nowhere&sideways' both words are unknown and the error is the layer's, so the
    // layer is looked up first.
    const Case cases[] = {
        {"view:particle('Spark', 'view chip')", "invalid particle placement string"},
        {"view:particle('Spark', '@')", "invalid particle placement string"},
        {"view:particle('Spark', '@ chip')", "invalid particle placement string"},
        {"view:particle('Spark', '&afterthis@chip')", "invalid particle placement string"},
        {"view:particle('Spark', 'view@chip&afterthis ')", "invalid particle placement string"},
        {"view:particle('Spark', 'view\\t@chip')", "invalid particle placement string"},
        {"view:particle('Spark', ' view')", "invalid particle placement string"},
        {"view:particle('Spark', '&sideways')", "unknown particle rendering order"},
        {"view:particle('Spark', '@nowhere&sideways')", "unknown particle layer"},
        {"view:setLayer('nowhere')", "unknown particle layer"},
        {"view:tile(true)", "not a tile"},
        {"view:is_tag('t', fx.nothing())", "expected value of type kestrel::FX but got no value"},
        {"view.bringToFront()", wrongSelf.c_str()},
        {"view.particle(nil, 'Spark')", wrongSelf.c_str()},
        {"view.message(fx.nothing(), 't', 'set')", wrongSelf.c_str()},
    };
    keep(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(errorOf(std::string("return ") + c.call), c.error);
    }
}

TEST_F(FieldActionsTest, TheContainerTransformHasNoBuilders) {
    // Shows that recipes run on this object at all, so that what follows depends only on the order
    // of the arguments.
    ASSERT_NE(run(object, "container = nil return fx.nothing()"), nullptr);
    // Passes the container first. The recipe tells the two apart by looking for bringToFront, so
    // "container" here means that the first transform lacks that builder.
    object.runFXWithContainer("Named");
    EXPECT_EQ(eval("return named"), "named(container,view)");
}

TEST_F(FieldActionsTest, IsTagReadsTheTagWhenTheChoiceRunsNotWhenItIsBuilt) {
    // At build time `t` is not set yet; the first action sets it just before the choice is
    // reached. Reading it while building would give "r no". Both branches are built each time but
    // only the chosen one runs, so each choice leaves a single note.
    run(object,
        "return v:message('t', 'set') .. "
        "v:is_tag('t', v:message('r', 'yes'), v:message('r', 'no')) .. "
        "v:is_tag('absent', v:message('s', 'yes'), v:message('s', 'no'))");
    harness.step(0.1);
    EXPECT_EQ(notes, Notes({"object t set", "object r yes", "object s no"}));
}

TEST_F(FieldActionsTest, ShowActsOnTheViewThatWasPrimaryWhenBuilt) {
    SwappingObject swapping;
    field().addObject(swapping);
    // The action is built while `first` is primary and runs after the swap, so hiding `first` and
    // leaving `second` visible shows that the view was fixed at build time.
    run(swapping, "return fx.wait(1) .. v:show(false)");
    swapping.swap();
    harness.step(1.5);
    EXPECT_FALSE(swapping.first.visible());
    EXPECT_TRUE(swapping.second.visible());
    // A nil flag counts as false.
    swapping.swap();
    // Made visible again, otherwise the check after show(nil) would pass on what the earlier
    // action left behind.
    swapping.first.setVisible(true);
    run(swapping, "return v:show(nil)");
    harness.step(0.1);
    EXPECT_FALSE(swapping.first.visible());
    field().removeObject(swapping);
}

TEST_F(FieldActionsTest, NilTextsCountAsEmpty) {
    keep(object);
    auto* particle = node<FXParticle>("return view:particle('Spark', nil, nil)");
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->tag(), "");
    EXPECT_EQ(particle->layer(), 500);
    // A nil tag behaves as a tag with an empty name for a message, which really sets it, whereas
    // the particle takes it as having no tag to watch.
    run(object, "return v:message(nil, 'set') .. v:particle('Spark', nil, nil, 'Named')");
    harness.step(0.1);
    EXPECT_TRUE(object.isTag(""));
    auto* effect = dynamic_cast<EffectObject*>(ownerOf("made"));
    ASSERT_NE(effect, nullptr);
    // An empty tag is observed on nobody.
    EXPECT_EQ(effect->tagTarget(), nullptr);
}

TEST_F(FieldActionsTest, ColorNamesTheOwnersColour) {
    ChipLook look;
    look.color = &Color::Super;
    // The chip gets its colour from the look; the fixture object has none and answers "colorless".
    // color() gives a text at once, not an action, so nothing needs to be stepped.
    ChipObject* chip = ChipFactory::createChipFromLook(look);
    field().addObject(*chip);
    keep(*chip);
    EXPECT_EQ(eval("return view:color()"), "super");
    keep(object);
    EXPECT_EQ(eval("return view:color()"), "colorless");
    field().removeObject(*chip);
}

TEST_F(FieldActionsTest, ChipActionsElevateAndMarkTheChipViewMoving) {
    ChipObject* chip = ChipFactory::createChipFromLook(ChipLook{});
    field().addObject(*chip);
    run(*chip, "return v:setElevated(true) .. v:setMoving(true)");
    harness.step(0.1);
    EXPECT_TRUE(chip->view()->elevated());
    EXPECT_TRUE(chip->view()->moving());
    // Starts from both flags being on, so that each has something to change. Nil counts as false
    // for setElevated just as it does for show.
    run(*chip, "return v:setElevated(nil) .. v:setMoving(false)");
    harness.step(0.1);
    EXPECT_FALSE(chip->view()->elevated());
    EXPECT_FALSE(chip->view()->moving());
    field().removeObject(*chip);
}

TEST_F(FieldActionsTest, BuildersForAnotherKindOfOwnerMakeTheEmptyNodeLoggedOnce) {
    testing_support::LogCapture log;
    // Neither a chip nor an effect, so none of the builders below has anything to act on. They do
    // not raise, unlike tile() on an owner that is no tile, and a recipe using them goes on with
    // the empty node.
    TiledObject tiled;
    field().addObject(tiled);
    keep(tiled);
    for (int i = 0; i < 2; ++i) {
        for (const char* call : {"view:setElevated(true)", "view:setMoving(true)",
                                 "view:setLayer('chip')", "view:replace_effect('Glow')",
                                 "view:start_dead_counter(1)", "view:stop_immediate()"}) {
            SCOPED_TRACE(call);
            lua().loadString(std::string("return ") + call);
            lua().call(0, 1);
            EXPECT_EQ(kestrel::LuaFXTypes::ToNode(lua(), -1), &kestrel::FXZero::Instance);
            lua().pop();
        }
    }
    // Six builders called in two passes make twelve calls but only six warnings: each builder
    // reports the mismatch the first time and is quiet in the second pass.
    EXPECT_EQ(log.at("warning").size(), 6u);
    field().removeObject(tiled);
}

TEST_F(FieldActionsTest, TileAndGlobalEffectAndOrderActionsReachTheirTargets) {
    TiledObject tiled;
    field().addObject(tiled);
    // Added after the tiled object so that its token is the later one; without it the tiled object
    // would be last already and bringToFront() would have nothing to prove.
    ViewedObject other;
    field().addObject(other);
    // Empties the list of recorded calls, so that the comparison below sees only what this tree
    // causes.
    harness.takeCalls();
    run(tiled, "return v:tile(true) .. v:global_effect('shake') .. v:bringToFront()");
    harness.step(0.1);
    EXPECT_EQ(tiled.status, "on");
    EXPECT_EQ(harness.takeCalls(), std::vector<std::string>({"global_effect(shake)"}));
    // The newest token: at the end of the list, drawn above everything of its layer.
    EXPECT_EQ(tiled.orderToken()->next(), nullptr);
    field().removeObject(other);
    field().removeObject(tiled);
}

TEST_F(FieldActionsTest, EffectActionsSetTheLayerCounterPictureAndEnd) {
    run(object, "return v:particle('Spark', 'view', '', 'Named')");
    harness.step(0.1);
    auto* effect = dynamic_cast<EffectObject*>(ownerOf("made"));
    ASSERT_NE(effect, nullptr);
    // Kept to be compared by address: replace_effect has to give the effect another display
    // object, while the effect itself stays the same.
    kestrel::DisplayObject* before = effect->displayObject();
    run(*effect,
        "return v:setLayer('bigeffect') .. v:replace_effect('Glow') .. v:start_dead_counter(2)");
    harness.step(0.1);
    EXPECT_EQ(effect->primaryView()->sortLayer(), 510);
    EXPECT_NE(effect->displayObject(), before);
    // The tolerance covers the step of 0.1 s, which may already have been taken off the counter:
    // both 2 and 1.9 pass.
    EXPECT_NEAR(effect->deadCounter(), 2, 0.11);
    // A view-attached effect hangs in the owner's view: the parent layers apply as they are.
    run(*effect, "return v:setLayer('-parent') .. v:stop_immediate()");
    harness.step(0.1);
    // The effect may have gone back to its pool by now, so the pool is asked first and alive() is
    // called only on one that is still live.
    EXPECT_FALSE(kestrel::FreeList<EffectObject>::isLive(effect) && effect->alive());
}

// Every word of the table, through setLayer on an effect that hangs in no parent view.
TEST_F(FieldActionsTest, EveryLayerWordSetsItsLayer) {
    struct Case {
        const char* word;
        int32_t layer;
    };
    const Case cases[] = {
        {"+parent", 500},
        {"-parent", 500},
        {"tile", 150},
        {"chip", 400},
        {"overgum", 420},
        {"undersausage", 243},
        {"overfood", 417},
        {"chip_moving", 410},
        {"chip_elevated", 480},
        {"flying_icecream", 505},
        {"butterfly", 460},
        {"birds", 404},
        {"chest", 224},
        {"bank", 225},
        {"bird_flying", 551},
        {"cats", 700},
        {"boomberries", 423},
        {"boomberryflying", 548},
        {"boomberryeffect", 422},
        {"boomberryplate", 248},
        {"bigeffect", 510},
        {"same", 555},
        {"overmissile", 651},
    };
    // "align" gives an effect without a parent view, which is why both parent words come out as
    // 500 in the table.
    run(object, "return v:particle('Spark', 'align@+parent', '', 'Named')");
    harness.step(0.1);
    auto* effect = dynamic_cast<EffectObject*>(ownerOf("made"));
    ASSERT_NE(effect, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Sets a layer that no other word gives. "same" can then be seen to keep 555, where
        // without the reset it would keep the 510 of "bigeffect" before it, and for the other
        // words the change has to come from the action.
        effect->setLayer(555);
        run(*effect, std::string("return v:setLayer('") + c.word + "')");
        harness.step(0.01);
        EXPECT_EQ(effect->primaryView()->sortLayer(), c.layer);
    }
}

TEST_F(FieldActionsTest, AParticleOrderOutsideTheTableIsRefusedWhenItRunsAndMakesNothing) {
    // Made directly, as the builder accepts only known order words and those give 0 to 3; 7 can
    // only get in this way. Making it raises nothing, the order is looked up when the action runs.
    FXParticle* particle = FXParticle::Make(object, "Spark", 0, "", false, "", nullptr, 500, 7);
    // The node is in no list and no tree, so the test holds the reference itself and gives it back
    // at the end.
    particle->incRef();
    kestrel::FXRunContext ctx;
    const size_t before = field().objectCount();
    try {
        particle->advance(ctx, 0.1);
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "unknown OrderToken rendering order");
    }
    // The error has to come before the effect joins the field, so that a refused action leaves
    // nothing behind.
    EXPECT_EQ(field().objectCount(), before);
    particle->decRef();
}

// The choice counts its reader; the reader goes back to its pool with the choice, and one
// released once more than counted raises.
TEST_F(FieldActionsTest, ATagReaderReturnsToItsPoolWithItsChoice) {
    FXTagReader* reader = FXTagReader::Make(object, "t");
    auto* choice =
        kestrel::FXChoice::Make(reader, &kestrel::FXZero::Instance, &kestrel::FXZero::Instance);
    choice->incRef();
    // The test takes no reference to the reader, so the one counted here is the choice's, and
    // releasing the choice is enough to release the reader.
    EXPECT_EQ(reader->refs(), 1);
    // Set after the reader was made, so a true answer means that it asks the object at the moment
    // of reading.
    object.notifyTag("t", "set");
    EXPECT_TRUE(reader->readValue());
    choice->decRef();
    EXPECT_FALSE(kestrel::FreeList<FXTagReader>::isLive(reader));
#if !defined(GEMVALE_ASAN)
    // Releases a reader that is already back in its pool, on purpose, to see the pool's own check
    // raise; this part is left out when GEMVALE_ASAN is defined.
    FXTagReader* again = FXTagReader::Make(object, "u");
    again->incRef();
    again->decRef();
    try {
        again->decRef();
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
#endif
}

// The flight needs a target to be made, but this test looks only at its actions, so any score it
// brings is ignored.
class NoTarget final : public IPickupScoreTarget {
public:
    void addScoreFromPickup(PickupInstance*, int32_t) override {}
};

// The pickup transform's builders read their words when called; their actions act on the
// live flight and on nothing once it went back to its pool.
TEST_F(FieldActionsTest, PickupBuildersReadTheirWordsAndTheirActionsActOnTheLiveFlight) {
    NoTarget target;
    // Only the field is filled in; the other members keep their defaults, as the test never reads
    // a result of the flight itself.
    PickupInstance::Request request;
    request.field = &field();
    kestrel::DisplayRef<PickupController> layer =
        kestrel::DisplayObject::Make<PickupController>(harness.resources());
    PickupConfig config;
    config.parseData(
        harness.resources().gameConstants,
        kestrel::Record{{"ScoreMinOverflow", 1}, {"ScoreMinCut", 1},     {"ScorePow", 1},
                        {"ScoreSpeedConst", 1},  {"ScoreSpeedMult", 1},  {"AlphaPow", 1},
                        {"GlowStartTime", 1},    {"GlowTime", 1},        {"GlowMax", 1},
                        {"ShineStartTime", 1},   {"ShineTime", 1},       {"PickupFX", "Move"},
                        {"ParticleFX", "Move"},  {"PickupName", "Star"}, {"ParticleName", "Trail"},
                        {"FlySpeed", 100},       {"FlyExtraTime", 1},    {"FlyPowIn", 1},
                        {"FlyPowOut", 1},        {"FlyOffset", 0},       {"FlyDelay", 0},
                        {"PreferLarger", 0}});
    std::unique_ptr<PickupTemplate> generic = PickupTemplate::Parse(
        harness.resources().gameConstants, kestrel::Record{{"id", "Generic"}});
    PickupInstance* pickup = PickupInstance::Make(request, config, *generic, target, *layer);
    // Puts the flight's transform in a global, as keep() does for an object, so that the chunks
    // below can call its builders.
    LuaFieldActions::PushPickupTransform(lua(), &pickup->pickupTransform());
    lua().setGlobal("pickup");
    struct Case {
        const char* call;
        const char* error;
        int32_t attach;
        int32_t order;
    };
    const std::string wrongSelf =
        "expected self to be PickupTransform2D (method call with '.' instead of ':'?)";
    // The first case shows the defaults: align and back. With both words unknown the error names
    // the attach word, so it is read before the order. The last two cases call with '.' and a
    // wrong first argument, nil or an object's view transform.
    const Case cases[] = {
        {"pickup:particle('Spark')", nullptr, PickupInstance::AttachAlign,
         PickupInstance::OrderBack},
        {"pickup:particle('Spark', 'follow', 'front')", nullptr, PickupInstance::AttachFollow,
         PickupInstance::OrderFront},
        {"pickup:particle('Spark', 'align', 'back')", nullptr, PickupInstance::AttachAlign,
         PickupInstance::OrderBack},
        {"pickup:particle('Spark', 'sideways', 'nowhere')",
         "unknown pickup particle attach mode: sideways", 0, 0},
        {"pickup:particle('Spark', 'follow', 'nowhere')",
         "unknown pickup particle order mode: nowhere", 0, 0},
        {"pickup.particle(nil, 'Spark')", wrongSelf.c_str(), 0, 0},
        {"pickup.replace_effect(view, 'Spark')", wrongSelf.c_str(), 0, 0},
    };
    // One of the cases passes `view` as the wrong self, so the global has to be set before the
    // loop.
    keep(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Assigns to a local because the call is pasted into a function body as a statement; only
        // the error matters here, and the node is built again below to be inspected.
        EXPECT_EQ(errorOf(std::string("local p = ") + c.call), c.error ? c.error : "<no error>");
        if (c.error)
            continue;
        auto* particle = node<FxPickupParticle>(std::string("return ") + c.call);
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->attach(), c.attach);
        EXPECT_EQ(particle->order(), c.order);
    }
    // The object's own transform is no pickup's.
    EXPECT_EQ(errorOf("return view.particle(pickup, 'Spark')"),
              "expected self to be PropTransform2DObject (method call with '.' instead of ':'?)");
    testing_support::LogCapture log;
    kestrel::FXRunContext ctx;
    // Advanced by hand with a context of its own, since the node was only built and is in no
    // animation list.
    node<kestrel::FX>("return pickup:particle('Spark', 'follow')")->advance(ctx, 0.1);
    EXPECT_TRUE(log.at("error").empty());
    EXPECT_EQ(pickup->effects().size(), 1u) << "the bundle's missing object follows the flight";
    // Once the flight went back to its pool, its actions and its transform act on nothing.
    kestrel::FX* late = node<kestrel::FX>("return pickup:particle('Spark')");
    // The action was built while the flight was live, as the builder refuses afterwards. The two
    // then behave differently: an existing action does nothing and logs nothing, but calling a
    // builder on the disposed transform raises.
    pickup->dispose();
    late->advance(ctx, 0.1);
    EXPECT_TRUE(log.at("error").empty());
    EXPECT_EQ(errorOf("return pickup:particle('Spark')"), "PickupTransform2D is disposed");
}

// The same fixture on a field that is not the player's; everything else stays equal, so a
// different result comes from that flag.
class SecondaryFieldActionsTest : public FieldActionsTest {
protected:
    SecondaryFieldActionsTest() : FieldActionsTest(false) {}
};

TEST_F(FieldActionsTest, SoundPlaysOnThePlayersField) {
    // Drops the calls recorded while the field was starting, so that the comparison holds the
    // sound alone.
    harness.takeCalls();
    run(object, "return v:sound('Pop', 'pops')");
    harness.step(0.1);
    EXPECT_EQ(harness.takeCalls(), std::vector<std::string>({"play_sound(Pop)"}));
}

TEST_F(SecondaryFieldActionsTest, SoundIsSilentOnTheSecondaryField) {
    harness.takeCalls();
    // Exactly the recipe that plays "Pop" in the test above, so an empty list here comes from the
    // field being secondary and not from a recipe that does nothing.
    run(object, "return v:sound('Pop', 'pops')");
    harness.step(0.1);
    EXPECT_TRUE(harness.takeCalls().empty());
}

}  // namespace
}  // namespace match3
