/*
 * Drives field objects through a real GameField and checks what can be observed from outside:
 * tags, listener calls, soft limits, dead effects, draw order and pooled transforms. A typical
 * test puts a ViewedObject on the fixture's field, changes it, then calls field->update, because
 * limits, effects and removals take effect in that step. An object stays on the field while the
 * engine or its visual side holds a reference, so the removal tests drop these one by one.
 * Distances follow from cells of 114 px, an offset limit of 20 px and a height limit of 0.3.
 */
#include "match3/game/field/object/FieldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXWait.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXZero.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/liquid/LiquidBubbleRenderer.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/level/CellType.h"
#include "math/Transform2D.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using objecttesting::BareFieldTest;
using objecttesting::MultiViewObject;
using objecttesting::Notes;
using objecttesting::NotingListener;
using objecttesting::ViewedObject;

// Gives each test its own resources, token pool and field. They are fixture members, so they
// outlive the locals of a test body, and the objects' destructors can still leave the field.
class FieldObjectTest : public BareFieldTest {};

TEST_F(FieldObjectTest, TagActionsCountAndEveryActionReachesTheViewAndTheListeners) {
    struct Case {
        std::vector<std::string> actions;
        bool isTag;
    };
    // The expected values fit a signed count that makes a tag whenever it is not zero. "set" puts
    // it at 1 instead of adding, so set, set, dec ends at 0. A lone "dec" gives -1 and is still a
    // tag. "unset" returns to 0 from either side, and an unknown action leaves the count as it
    // was.
    const Case cases[] = {
        {{"set"}, true},
        {{"set", "dec"}, false},
        {{"inc", "inc", "dec"}, true},
        {{"dec"}, true},
        {{"dec", "inc"}, false},
        {{"inc", "inc", "unset"}, false},
        {{"dec", "dec", "unset"}, false},
        {{"wobble"}, false},
        {{"set", "wobble"}, true},
        {{"set", "set", "dec"}, false},
    };
    for (const Case& c : cases) {
        // The object is declared after the listener and the notes, so it is destroyed first. Its
        // destructor still disposes it, and whatever that tells must find both alive.
        Notes notes;
        NotingListener listener("l", notes);
        ViewedObject object;
        object.listen(listener);
        Notes expected;
        Notes expectedView;
        for (const std::string& action : c.actions) {
            object.notifyTag("glow", action);
            expected.push_back("l glow " + action);
            expectedView.push_back("glow " + action);
        }
        const std::string label = ::testing::PrintToString(c.actions);
        EXPECT_EQ(object.isTag("glow"), c.isTag) << label;
        EXPECT_FALSE(object.isTag("other")) << label;
        EXPECT_EQ(notes, expected) << label;
        // The view gets the same actions in the same order, "wobble" included: an action that does
        // not move the count is still passed on.
        EXPECT_EQ(object.primary.notes, expectedView) << label;
    }
}

TEST_F(FieldObjectTest, ListenersAreToldInListenOrderAndOneLeavingDuringANotificationIsSkipped) {
    ViewedObject object;
    Notes notes;
    NotingListener a("a", notes), b("b", notes), c("c", notes);
    object.listen(a);
    object.listen(b);
    object.listen(c);
    // Listening a second time neither doubles the calls nor moves a to the end: the notes below
    // hold one "a t set", and it comes first.
    object.listen(a);
    // a makes b leave while the object is being disposed: b is not told, c still is.
    a.onDisposedDo = [&] {
        object.unlisten(b);
        // a also takes itself out while it is being told. The walk must not lose its place then,
        // or c would be missed.
        object.unlisten(a);
    };
    object.notifyTag("t", "set");
    // Disposed by hand while the listeners live. They are declared after the object and so are
    // gone before its destructor runs.
    object.destroy();
    EXPECT_EQ(notes, (Notes{"a t set", "b t set", "c t set", "a disposed", "c disposed"}));
}

TEST_F(FieldObjectTest, ViewTransformPassesThroughTheSoftLimits) {
    const double m = MaxOffset;
    const double h = MaxHeight;
    struct Case {
        double vx, vy, z;
        double x, y, scale;
    };
    const double small = 0.001;
    // The expected offsets fit limit * 2/pi * atan(value / limit). A value equal to the limit
    // gives half of it: 20 becomes 20 * 2/pi * pi/4 = 10. Near zero the slope is 2/pi, and a huge
    // value comes close to the limit without passing it. The height goes through the same curve
    // and is added to a scale of 1, so z = 0.3 gives 1.15.
    const Case cases[] = {
        {m, 0, 0, m / 2, 0, 1},
        {-m, 0, 0, -m / 2, 0, 1},
        {0, m, 0, 0, m / 2, 1},
        {0, -m, 0, 0, -m / 2, 1},
        {small, 0, 0, small * 2 / std::numbers::pi, 0, 1},
        {1e9, 0, 0, m, 0, 1},
        {0, 0, h, 0, 0, 1 + h / 2},
        {0, 0, -h, 0, 0, 1 - h / 2},
        {0, 0, 0, 0, 0, 1},
    };
    ViewedObject object;
    field->addObject(object);
    kestrel::Transform2D t;
    for (const Case& c : cases) {
        object.viewTransform()->x.setBase(c.vx);
        object.viewTransform()->y.setBase(c.vy);
        object.viewTransform()->z.setBase(c.z);
        // A base scale of 2 on one axis shows that the height multiplies the view's own scale: z =
        // 0.3 gives 2.3 across and 1.15 down.
        object.viewTransform()->scaleX.setBase(2);
        object.getViewTransform(t);
        EXPECT_NEAR(t.x(), c.x, 1e-6) << c.vx << "," << c.vy << "," << c.z;
        EXPECT_NEAR(t.y(), c.y, 1e-6) << c.vx << "," << c.vy << "," << c.z;
        EXPECT_NEAR(t.scaleX(), 2 * c.scale, 1e-9) << c.z;
        EXPECT_NEAR(t.scaleY(), c.scale, 1e-9) << c.z;
    }
    // A limit of 0 pins its axis; the other axis keeps its own limit.
    object.setTargets({0, -m, m, m}, h);
    // One second is ample for the left limit to ease from -20 to 0, which takes about 0.18 s.
    field->update(1);
    object.viewTransform()->x.setBase(-m);
    object.viewTransform()->y.setBase(0);
    object.viewTransform()->z.setBase(0);
    object.getViewTransform(t);
    // Compared exactly: a limit of 0 must yield a plain 0, although the curve divides by the
    // limit.
    EXPECT_EQ(t.x(), 0);
    object.viewTransform()->x.setBase(m);
    // The sign of the offset picks the limit. The right side still has 20, so an offset of 20
    // comes out as 10 while the left side stays pinned.
    object.getViewTransform(t);
    EXPECT_NEAR(t.x(), m / 2, 1e-9);
}

TEST_F(FieldObjectTest, LimitsInForceEaseTowardTheirTargetsByACellPerSecond) {
    ViewedObject object;
    field->addObject(object);
    EXPECT_EQ(object.currentMaxOffset().right, MaxOffset);
    EXPECT_EQ(object.currentMaxHeight(), MaxHeight);
    object.setTargets({0, 0, 0, 0}, 0);
    // With cells of 114 px the offset limits move 11.4 px in 0.1 s, from 20 to 8.6. After 0.17 s
    // they stand at 0.62, and the last 0.0055 s could cover 0.627. That step therefore has to stop
    // at the target, not cross it.
    const double cell = resources.gameConstants.CellSize;
    field->update(0.1);
    EXPECT_NEAR(object.currentMaxOffset().right, MaxOffset - cell * 0.1, 1e-9);
    EXPECT_NEAR(object.currentMaxOffset().left, -MaxOffset + cell * 0.1, 1e-9);
    // The height limit is at its target after this single step, while the offset limits are still
    // on their way.
    EXPECT_EQ(object.currentMaxHeight(), 0);
    // MaxOffset / CellSize seconds in all (0.1754...) bring every offset limit to exactly 0.
    field->update(0.07);
    EXPECT_NEAR(object.currentMaxOffset().right, MaxOffset - cell * 0.17, 1e-9);
    field->update(0.0055);
    for (double limit : {object.currentMaxOffset().left, object.currentMaxOffset().top,
                         object.currentMaxOffset().right, object.currentMaxOffset().bottom})
        EXPECT_EQ(limit, 0);
    object.setTargets({-5, -5, 5, 5}, 0.2);
    field->update(0.01);
    // Growing back is as gradual.
    EXPECT_NEAR(object.currentMaxOffset().bottom, cell * 0.01, 1e-9);
    EXPECT_NEAR(object.currentMaxHeight(), 0.2, 1e-12);
    field->update(1);
    // A full second would allow 114 px, so this shows that growth stops at the target of 5 as
    // well.
    EXPECT_EQ(object.currentMaxOffset().bottom, 5);
}

// limitChanges rises by one for a frame in which limits move, however many of them do, and stays
// put in settled frames. Code that caches a placement can compare it to learn whether the limits
// have moved.
TEST_F(FieldObjectTest, SettledLimitsEaseAgainOnNewTargetsAndCountOnlyTheirChanges) {
    ViewedObject object;
    field->addObject(object);
    // Taken as the starting point because adding the object to the field may already have counted.
    const uint64_t start = object.limitChanges();
    for (int i = 0; i < 3; ++i)
        field->update(1);
    EXPECT_EQ(object.limitChanges(), start);
    object.setTargets({0, 0, 0, 0}, 0);
    field->update(1);
    EXPECT_EQ(object.currentMaxOffset().right, 0);
    // Four offset limits and the height went to 0 in this frame, yet the count rose by one.
    EXPECT_EQ(object.limitChanges(), start + 1);
    // Settled for a few frames, then new targets: the easing starts again from where it is.
    for (int i = 0; i < 3; ++i)
        field->update(1);
    EXPECT_EQ(object.limitChanges(), start + 1);
    const double cell = resources.gameConstants.CellSize;
    object.setTargets({-5, -5, 5, 5}, 0.2);
    field->update(0.01);
    EXPECT_NEAR(object.currentMaxOffset().bottom, cell * 0.01, 1e-9);
    EXPECT_EQ(object.limitChanges(), start + 2);
    field->update(1);
    // Targets set to what is in force change nothing.
    object.setTargets({-5, -5, 5, 5}, 0.2);
    field->update(1);
    EXPECT_EQ(object.currentMaxOffset().bottom, 5);
    // Two frames moved limits since the second setTargets: the one of 0.01 s and the one of 1 s
    // that finished the way to 5. The repeated targets add nothing.
    EXPECT_EQ(object.limitChanges(), start + 3);
}

// An anchor has nothing to animate, but once the engine has let go it must still be stepped so
// that its dead time runs. Here it passes the ten second mark, logs one error, and leaves only
// when its visual reference goes too.
TEST_F(FieldObjectTest, AnAnchorAtRestStillCountsItsDeadTimeAndLeavesWithItsReferences) {
    testing_support::LogCapture log;
    CellObject* anchor = CellObject::Make(1, 2, CellType::Normal);
    field->addObject(*anchor);
    for (int i = 0; i < 5; ++i)
        field->update(0.1);
    // Dead time does not run while the engine still holds its reference, however many frames pass.
    EXPECT_EQ(anchor->liveInDeadState(), 0);
    anchor->onEngineDropsRef();
    // 99 steps make 9.9 s, just short of the error. The next 50 reach 14.9 s and must log it once,
    // not once a frame.
    for (int i = 0; i < 99; ++i)
        field->update(0.1);
    EXPECT_TRUE(log.at("error").empty());
    for (int i = 0; i < 50; ++i)
        field->update(0.1);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text,
              "lost_object_reference: Field Object outlives engine object for too long "
              "(match3::CellObject at 228, 114)");
    ASSERT_TRUE(field->hasObject(*anchor));
    const size_t objects = field->objectCount();
    // This was the last reference, so the next frame removes the anchor. The pointer must not be
    // used after that, which is why the count was taken beforehand.
    anchor->onVisualDropsRef();
    field->update(0.1);
    // Gone from the field and back in its pool, so only the count can tell.
    EXPECT_EQ(field->objectCount(), objects - 1);
}

// An object with frame steps of its own whose update runs a hook.
class HookedObject final : public FieldObject {
public:
    HookedObject() { initializeFieldObject(); }
    ~HookedObject() override {
        // Leaves the field first, so the field keeps no pointer to a dead object. The check on the
        // container transform skips destroy when the object has already been torn down.
        if (GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    void update(double dt) override {
        // The object's own step comes first, so the hook runs in the middle of the field's walk,
        // with the objects added earlier already passed and the later ones still to come.
        FieldObject::update(dt);
        if (hook)
            hook();
    }
    std::function<void()> hook;
};

// Each part drops references at a chosen moment and reads the order of removal from the notes.
// Objects are stepped in the order they were added, and those found without references are then
// removed last first.
TEST_F(FieldObjectTest, AnchorsTakeTheirFrameStepsInAddOrderAmongTheOtherObjects) {
    Notes notes;
    std::vector<std::unique_ptr<NotingListener>> listeners;
    // Makes an anchor in its own column with a listener that carries its name. The listeners are
    // held by pointer so that their addresses stay valid as the vector grows, since the anchors
    // keep hold of them.
    const auto anchor = [&](const std::string& name) {
        CellObject* made =
            CellObject::Make(0, static_cast<int32_t>(listeners.size()), CellType::Normal);
        listeners.push_back(std::make_unique<NotingListener>(name, notes));
        made->listen(*listeners.back());
        field->addObject(*made);
        return made;
    };
    // Both references have to go: with one left the anchor would stay on the field.
    const auto drop = [](CellObject* a) {
        a->onEngineDropsRef();
        a->onVisualDropsRef();
    };
    CellObject* a0 = anchor("a0");
    HookedObject s1;
    field->addObject(s1);
    CellObject* a2 = anchor("a2");
    CellObject* a3 = anchor("a3");
    CellObject* late = nullptr;
    s1.hook = [&] {
        drop(a0);
        drop(a3);
        drop(a2);
        // Added during the walk with its references gone: it waits for the next frame.
        late = anchor("late");
        drop(late);
        s1.hook = nullptr;
    };
    field->update(0.1);
    // a2 and a3 come after s1 in add order: reached in this walk and removed last first;
    // a0 was passed before s1 dropped it.
    EXPECT_EQ(notes, (Notes{"a3 disposed", "a2 disposed"}));
    notes.clear();
    field->update(0.1);
    // a0 was added before late, so the walk meets a0 first and the reversed removal disposes it
    // second.
    EXPECT_EQ(notes, (Notes{"late disposed", "a0 disposed"}));
    notes.clear();

    // Dropped between frames against add order: the walk still takes them in add order.
    CellObject* c0 = anchor("c0");
    CellObject* c1 = anchor("c1");
    CellObject* c2 = anchor("c2");
    // The drop order is mixed on purpose. Going by drop order, last first would give c1, c0, c2,
    // while add order gives c2, c1, c0.
    drop(c2);
    drop(c0);
    drop(c1);
    field->update(0.1);
    EXPECT_EQ(notes, (Notes{"c2 disposed", "c1 disposed", "c0 disposed"}));

    // The dead time counts from the frame the walk reaches the anchor.
    CellObject* b0 = anchor("b0");
    HookedObject s2;
    field->addObject(s2);
    CellObject* b2 = anchor("b2");
    s2.hook = [&] {
        b2->onEngineDropsRef();
        b0->onEngineDropsRef();
        s2.hook = nullptr;
    };
    field->update(0.25);
    // b0 was already passed when s2 dropped its reference, so this frame does not count for it. b2
    // was still to come and gets the full 0.25 s. The lead of one frame stays: 0.25 against 0.5
    // after the next.
    EXPECT_EQ(b0->liveInDeadState(), 0);
    EXPECT_EQ(b2->liveInDeadState(), 0.25);
    field->update(0.25);
    EXPECT_EQ(b0->liveInDeadState(), 0.25);
    EXPECT_EQ(b2->liveInDeadState(), 0.5);
    // Both anchors still have their visual reference and would stay on the field after their
    // listeners, which are locals here. Taking b0 out first also shows that b2 keeps counting
    // without it.
    field->removeObject(*b0);
    field->update(0.25);
    EXPECT_EQ(b2->liveInDeadState(), 0.75);
    field->removeObject(*b2);
}

TEST_F(FieldObjectTest, ConcatenatedMatrixAppliesTheViewInsideTheContainer) {
    ViewedObject object;
    field->addObject(object);
    // Row 2, column 1: x is 1 * 114 = 114 and y is 2 * 114 = 228.
    object.placeAtCellPosition(2, 1);
    object.containerTransform()->angle.setBase(90);
    object.containerTransform()->scaleX.setBase(2);
    object.containerTransform()->alpha.setBase(0.5);
    object.viewTransform()->x.setBase(MaxOffset);
    object.viewTransform()->alpha.setBase(0.5);
    kestrel::Matrix2D m;
    object.getConcatenatedMatrix(m);
    // The view offset (M/2, 0) is scaled by 2 and turned by 90 degrees: (0, M).
    EXPECT_NEAR(m.tx, 114, 1e-9);
    EXPECT_NEAR(m.ty, 228 + MaxOffset, 1e-9);
    EXPECT_NEAR(m.a, 0, 1e-12);
    // The x axis, scaled by 2 and turned by 90 degrees, points along y, so its length shows up in
    // c and a is 0. The angle is set in degrees, while rotation() below answers in radians.
    EXPECT_NEAR(m.c, 2, 1e-12);
    EXPECT_DOUBLE_EQ(object.concatenatedAlpha(), 0.25);
    EXPECT_DOUBLE_EQ(object.rotation(), std::numbers::pi / 2);
}

TEST_F(FieldObjectTest, SecondDeadEffectInterruptsTheFirstAndTheObjectGoesWhenTheSecondEnds) {
    ViewedObject object;
    field->addObject(object);
    int interrupted = 0;
    kestrel::FXWrap* first = object.runCustomFX(kestrel::FXWait::Make(10));
    first->append(
        kestrel::FXRun::Make([&](bool wasInterrupted) { interrupted += wasInterrupted; }));
    object.setDeadFX(first);
    // Setting a second dead effect ends the first, so one effect is left in the list. If the ten
    // second wait stayed in force, the object would still be there after the 0.6 s stepped below.
    object.setDeadFX(object.runCustomFX(kestrel::FXWait::Make(0.5)));
    EXPECT_EQ(object.fxes().size(), 1u);
    EXPECT_TRUE(object.visualHoldsRef());
    object.onEngineDropsRef();
    field->update(0.4);
    EXPECT_TRUE(field->hasObject(object));
    field->update(0.2);
    EXPECT_FALSE(field->hasObject(object));
}

TEST_F(FieldObjectTest, AllowRemoveDuringADeadEffectInterruptsItAndTheObjectGoesThatFrame) {
    ViewedObject object;
    field->addObject(object);
    object.setDeadFX(object.runCustomFX(kestrel::FXWait::Make(10)));
    object.onEngineDropsRef();
    object.allowRemove();
    // allowRemove ends the effect and lets the visual reference go at once. The engine's is gone
    // already, so the object is no longer alive, but it stays on the field until the next step. A
    // step of 0 is enough.
    EXPECT_EQ(object.deadFX(), nullptr);
    EXPECT_TRUE(object.fxes().empty());
    EXPECT_FALSE(object.alive());
    field->update(0);
    EXPECT_FALSE(field->hasObject(object));
}

TEST_F(FieldObjectTest, EmptyDeadEffectReleasesTheObjectAtTheNextAdvance) {
    ViewedObject object;
    field->addObject(object);
    object.onEngineDropsRef();
    object.setDeadFX(object.runCustomFX(&kestrel::FXZero::Instance));
    // An effect without length does not end inside setDeadFX. It holds the object until the list
    // next advances, even by 0.
    EXPECT_TRUE(object.alive());
    field->update(0);
    EXPECT_FALSE(field->hasObject(object));
}

TEST_F(FieldObjectTest, EffectInterruptsInsideTheListsAdvanceAreRefusedAndWorkAfterIt) {
    ViewedObject object;
    field->addObject(object);
    object.setDeadFX(object.runCustomFX(kestrel::FXWait::Make(10)));
    std::vector<std::string> refused;
    // Runs one call and notes how it was refused. Catching the error here keeps it from leaving
    // the callback in the middle of the list's advance.
    const auto attempt = [&](const char* what, const std::function<void()>& write) {
        try {
            write();
        } catch (const kestrel::KestrelError& e) {
            refused.push_back(std::string(what) + ": " + e.code() + ": " + e.toString());
        }
    };
    field->fxList.run(kestrel::FXRun::Make([&](bool) {
        attempt("allowRemove", [&] { object.allowRemove(); });
        attempt("deadFX", [&] { object.setDeadFX(nullptr); });
        attempt("destroy", [&] { object.destroy(); });
    }));
    field->update(0.1);
    ASSERT_EQ(refused.size(), 3u);
    // The code appears twice because toString() starts with it as well. The message names deadFX
    // although allowRemove was called, since that call has to end the dead effect.
    EXPECT_EQ(refused[0],
              "allowRemove: fx_list_updating: fx_list_updating: FieldObject.deadFX interrupts "
              "effects, which is refused while the field's animation list advances");
    EXPECT_NE(refused[2].find("FieldObject.destroy"), std::string::npos);
    // Nothing was half done.
    EXPECT_NE(object.deadFX(), nullptr);
    EXPECT_TRUE(object.alive());
    EXPECT_EQ(object.field(), field.get());
    object.onEngineDropsRef();
    // The same call that was refused inside the advance now goes through.
    object.allowRemove();
    EXPECT_EQ(object.deadFX(), nullptr);
    field->update(0);
    EXPECT_FALSE(field->hasObject(object));
}

TEST_F(FieldObjectTest, DeadEffectMustBeOneOfTheObjectsOwnEffects) {
    ViewedObject object, other;
    field->addObject(object);
    field->addObject(other);
    // The effect is started by other, so it runs in that object's list. Waiting for it would tie
    // one object's removal to another's effects, hence the error, and deadFX stays empty.
    kestrel::FXWrap* foreign = other.runCustomFX(kestrel::FXWait::Make(1));
    try {
        object.setDeadFX(foreign);
        ADD_FAILURE() << "accepted";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "foreign_dead_fx");
    }
    EXPECT_EQ(object.deadFX(), nullptr);
}

TEST_F(FieldObjectTest, OutlivingTheEngineReferenceLogsOneErrorAndTheFramesGoOn) {
    testing_support::LogCapture log;
    ViewedObject object;
    field->addObject(object);
    object.placeAtCellPosition(1, 2);
    object.onEngineDropsRef();
    for (int i = 0; i < 99; ++i)
        field->update(0.1);
    EXPECT_TRUE(log.at("error").empty());
    // Adding 0.1 a hundred times does not give exactly 10, so two steps are taken to be past the
    // mark. A hundred more, to about 20 s, must not log again.
    field->update(0.1);
    field->update(0.1);
    for (int i = 0; i < 100; ++i)
        field->update(0.1);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "field-object");
    EXPECT_EQ(errors[0].text,
              "lost_object_reference: Field Object outlives engine object for too long "
              "(match3::FieldObject at 228, 114)");
    EXPECT_TRUE(field->hasObject(object));
}

TEST_F(FieldObjectTest, OrderMovesWithoutTokensDoNothing) {
    ViewedObject loose, placed;
    loose.bringToFront();
    loose.bringToBackground();
    field->addObject(placed);
    OrderToken* token = placed.orderToken();
    // loose was never added to a field and so has no token. A move relative to another object
    // needs a token on both sides, and here either the mover or the reference lacks one.
    loose.putBefore(placed);
    placed.putAfter(loose);
    EXPECT_EQ(loose.orderToken(), nullptr);
    EXPECT_EQ(placed.orderToken(), token);
    EXPECT_EQ(field->ordering.lastToken(), token);
    EXPECT_EQ(loose.getColor(), nullptr);
}

// Two objects with a view at each of two layers; the order moves re-sort every view.
TEST_F(FieldObjectTest, OrderMovesResortEveryViewOfAMultiViewObject) {
    // Drawing goes by layer first and by the object's token within a layer. Both views at 300
    // therefore come before those at 600, and a move swaps the pair in both layers at once.
    MultiViewObject back({300, 600}), front({300, 600});
    field->addObject(back);
    field->addObject(front);
    const auto order = [&] {
        // The list is sorted in prepare(), so it has to run after each move before the draw list
        // is read.
        field->viewContainer.prepare();
        std::vector<const ObjectView*> drawn;
        // The objects' views only, not the field's ground and liquid renderers.
        for (const ObjectView* v : field->viewContainer.drawList())
            if (v && dynamic_cast<const TileRenderer*>(v) == nullptr &&
                dynamic_cast<const BorderTileRenderer*>(v) == nullptr &&
                dynamic_cast<const LiquidRenderer*>(v) == nullptr &&
                dynamic_cast<const LiquidBubbleRenderer*>(v) == nullptr)
                drawn.push_back(v);
        return drawn;
    };
    const auto views = [](MultiViewObject& o, int i) { return o.getViewByIndex(i); };
    EXPECT_EQ(order(), (std::vector<const ObjectView*>{views(back, 0), views(front, 0),
                                                       views(back, 1), views(front, 1)}));
    back.bringToFront();
    EXPECT_EQ(order(), (std::vector<const ObjectView*>{views(front, 0), views(back, 0),
                                                       views(front, 1), views(back, 1)}));
    back.putBefore(front);
    EXPECT_EQ(order(), (std::vector<const ObjectView*>{views(back, 0), views(front, 0),
                                                       views(back, 1), views(front, 1)}));
    front.bringToBackground();
    EXPECT_EQ(order(), (std::vector<const ObjectView*>{views(front, 0), views(back, 0),
                                                       views(front, 1), views(back, 1)}));
}

TEST_F(FieldObjectTest, PooledTransformsComeBackResetAndUnbound) {
    PropTransform2DObject* view = nullptr;
    {
        // The inner block destroys the first object, which gives its transform back to the pool.
        // Height 3 and alpha 0 are left in it so that the next user would notice a missing reset.
        ViewedObject object;
        view = object.viewTransform();
        EXPECT_EQ(view->owner(), &object);
        view->z.setBase(3);
        object.hideWaveSpawn();
        EXPECT_EQ(view->alpha.base(), 0);
    }
    ViewedObject next;
    // The pool hands out the same transform again, now bound to the new object and back at its
    // defaults: height 0 and alpha 1.
    EXPECT_EQ(next.viewTransform(), view);
    EXPECT_EQ(view->owner(), &next);
    EXPECT_EQ(view->z.base(), 0);
    EXPECT_EQ(view->alpha.base(), 1);
}

// A change of any property of either transform, the view's height too, moves the count.
TEST_F(FieldObjectTest, PlacementChangesCountEveryPropertyOfBothTransforms) {
    ViewedObject object;
    kestrel::PropTransform2D& c = *object.containerTransform();
    PropTransform2DObject& v = *object.viewTransform();
    uint64_t last = object.placementChanges();
    for (kestrel::NumberProperty* p : {&c.x, &c.y, &c.angle, &c.scaleX, &c.scaleY, &c.alpha, &v.x,
                                       &v.y, &v.z, &v.angle, &v.scaleX, &v.scaleY, &v.alpha}) {
        // Adding 1 makes sure that the value really differs, whatever the property started at.
        p->setBase(p->base() + 1);
        EXPECT_NE(object.placementChanges(), last);
        last = object.placementChanges();
        p->render();
        // Rendering a property is no change of placement. If it counted, each drawn frame would
        // look like a move.
        EXPECT_EQ(object.placementChanges(), last);
    }
}

}  // namespace
}  // namespace match3
