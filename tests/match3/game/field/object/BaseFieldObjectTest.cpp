/*
 * Checks how field objects ride on one another: attaching to a target's container or view,
 * snapping, detaching, losing the target, coming back from the pool and being removed. The attach
 * tests place a target and a rider, attach them, change transforms and compare what the rider's
 * views draw with worked numbers or with an earlier frame. Drawn values are read after a field
 * update followed by the container's prepare, which the frame helper runs in that order. The last
 * two tests compare each view with a full computation instead, to show that the numbers a resting
 * object keeps are renewed once an input changes.
 */
#include "match3/game/field/object/BaseFieldObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "fx/combinators/FXWait.h"
#include "fx/props/NumberLayer.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/object/SpriteObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using objecttesting::BareFieldTest;
using objecttesting::HoldsFullNumbers;
using objecttesting::MultiViewObject;
using objecttesting::ViewedObject;

// What the container will draw for a view: its concatenated matrix and alpha.
struct Drawn {
    // The order is a, b, c, d, tx, ty, so elements 4 and 5 are the drawn position. Under a quarter
    // turn with scale 2, element 0 is 0 and element 2 is 2: a step of 10 along x becomes 20 along
    // y.
    double m[6];
    double alpha;
};

class BaseFieldObjectTest : public BareFieldTest {
protected:
    // One frame, then the container's pass, then what each view of the rider draws.
    std::vector<Drawn> frame(MultiViewObject& rider) {
        // Zero seconds pass, so no timed change advances between two frames. The update comes
        // first because prepare concatenates what the views hold at that moment.
        field->update(0);
        field->viewContainer.prepare();
        std::vector<Drawn> out;
        for (int32_t i = 0; i < rider.viewCount(); ++i) {
            const ObjectView& v = *rider.getViewByIndex(i);
            const kestrel::Matrix2D& m = v.concatenatedMatrix();
            // The numbers are copied out, so a result kept from before a detach is not altered by
            // later frames.
            out.push_back(Drawn{{m.a, m.b, m.c, m.d, m.tx, m.ty}, v.concatenatedAlpha()});
        }
        return out;
    }
    static void ExpectSame(const std::vector<Drawn>& a, const std::vector<Drawn>& b,
                           const std::string& label) {
        // A fatal check leaves only this helper, not the calling test. It keeps the loop from
        // reading past the shorter list.
        ASSERT_EQ(a.size(), b.size()) << label;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(a[i].m[k], b[i].m[k], 1e-9) << label << " view " << i << " el " << k;
            EXPECT_NEAR(a[i].alpha, b[i].alpha, 1e-12) << label << " view " << i;
        }
    }
    // The target at (100, 50), the rider 10 px to its right in its own container.
    void place(ViewedObject& target, MultiViewObject& rider) {
        field->addObject(target);
        field->addObject(rider);
        target.placeAtPosition(100, 50);
        // Once the rider is attached, this same (10, 0) counts from the target's container instead
        // of the field's origin.
        rider.placeAtPosition(10, 0);
    }
    // Moves, scales, turns and fades the target, and wobbles its view by the full limit.
    static void animate(ViewedObject& target) {
        target.placeAtPosition(200, 80);
        // Both scales are equal, so scaling and turning give the same result in either order.
        target.containerTransform()->scaleX.setBase(2);
        target.containerTransform()->scaleY.setBase(2);
        target.containerTransform()->angle.setBase(90);
        target.containerTransform()->alpha.setBase(0.5);
        // The soft limits bring a base of M down to M/2 when drawn, the figure the expected
        // positions start from.
        target.viewTransform()->x.setBase(MaxOffset);
        target.viewTransform()->alpha.setBase(0.8);
    }
};

TEST_F(BaseFieldObjectTest, AttachedObjectFollowsItsTargetInBothModes) {
    struct Case {
        int32_t request;
        double x, y, alpha;
    };
    // Container: (200, 80) plus the rider's (10, 0) scaled by 2 and turned: (0, 20). View: the
    // target's wobble (M/2, 0) is carried the same way to (0, M) on top.
    const Case cases[] = {
        {BaseFieldObject::ATTACH_TO_CONTAINER, 200, 100, 0.5},
        {BaseFieldObject::ATTACH_TO_VIEW, 200, 100 + MaxOffset, 0.4},
    };
    for (const Case& c : cases) {
        ViewedObject target;
        MultiViewObject rider({300, 700});
        place(target, rider);
        // The rider is attached before the target is animated, so the expected numbers can come
        // only from following the target, not from a copy taken at this moment.
        rider.attachToObject(target, c.request);
        animate(target);
        const std::vector<Drawn> drawn = frame(rider);
        for (const Drawn& d : drawn) {
            EXPECT_NEAR(d.m[4], c.x, 1e-9) << c.request;
            EXPECT_NEAR(d.m[5], c.y, 1e-9) << c.request;
            EXPECT_NEAR(d.m[0], 0, 1e-12) << c.request;
            EXPECT_NEAR(d.m[2], 2, 1e-12) << c.request;
            // Riding on the container takes only its fade, 0.5. Riding on the view multiplies in
            // the view's fade as well: 0.5 * 0.8 = 0.4.
            EXPECT_NEAR(d.alpha, c.alpha, 1e-12) << c.request;
        }
        // Its sort keeps its own layers.
        EXPECT_EQ(rider.getViewByIndex(1)->sortLayer(), 700);
    }
}

TEST_F(BaseFieldObjectTest, DetachLeavesWhatIsDrawnUnchanged) {
    for (int32_t request :
         {BaseFieldObject::ATTACH_TO_CONTAINER, BaseFieldObject::ATTACH_TO_VIEW}) {
        ViewedObject target;
        MultiViewObject rider({300, 700});
        place(target, rider);
        rider.attachToObject(target, request);
        // The rider gets a turn, an offset and a fade of its own, so detach has to combine them
        // with the target's values and can't just replace one set by the other.
        rider.viewTransform()->angle.setBase(30);
        rider.viewTransform()->y.setBase(5);
        rider.containerTransform()->alpha.setBase(0.9);
        animate(target);
        const std::vector<Drawn> before = frame(rider);
        // The target stays moved, turned and faded. An equal frame afterwards therefore means that
        // the target's share has been carried over into the rider itself.
        rider.detach();
        EXPECT_EQ(rider.getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
        EXPECT_EQ(rider.target(), nullptr);
        for (int32_t i = 0; i < rider.viewCount(); ++i)
            EXPECT_EQ(rider.getViewByIndex(i)->getParent(), nullptr) << request;
        ExpectSame(before, frame(rider), "request " + std::to_string(request));
        // Detaching again changes nothing.
        rider.detach();
        // A repeated detach must not apply the target's share again, which would scale by 2 and
        // fade by 0.5 once more.
        ExpectSame(before, frame(rider), "again " + std::to_string(request));
    }
}

TEST_F(BaseFieldObjectTest, TargetDisposalHidesAViewRiderAndKeepsAContainerRider) {
    ViewedObject target;
    MultiViewObject onView({300, 700}), onContainer({300});
    place(target, onView);
    field->addObject(onContainer);
    onView.attachToObject(target, BaseFieldObject::ATTACH_TO_VIEW);
    onContainer.attachToObject(target, BaseFieldObject::ATTACH_TO_CONTAINER);
    animate(target);
    // Taken while the target is still on the field, because this is the picture the container
    // rider has to keep after the removal.
    const std::vector<Drawn> before = frame(onContainer);
    field->removeObject(target);
    for (int32_t i = 0; i < onView.viewCount(); ++i) {
        // The views that hung on the removed target's view lose their parent and go to the hidden
        // layer, while the object itself stays alive.
        EXPECT_EQ(onView.getViewByIndex(i)->sortLayer(), SortLayer::Hide);
        EXPECT_EQ(onView.getViewByIndex(i)->getParent(), nullptr);
    }
    EXPECT_EQ(onView.getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    EXPECT_TRUE(onView.alive());
    EXPECT_EQ(onContainer.getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    EXPECT_EQ(onContainer.getViewByIndex(0)->sortLayer(), 300);
    ExpectSame(before, frame(onContainer), "container rider");
}

TEST_F(BaseFieldObjectTest, SnapPositionCarriesOnlyThePositionThroughTheTargetsContainer) {
    ViewedObject target;
    MultiViewObject rider({300});
    place(target, rider);
    target.containerTransform()->angle.setBase(90);
    target.containerTransform()->scaleX.setBase(2);
    target.containerTransform()->scaleY.setBase(2);
    target.containerTransform()->alpha.setBase(0.5);
    rider.containerTransform()->scaleX.setBase(3);
    rider.containerTransform()->angle.setBase(15);
    rider.containerTransform()->alpha.setBase(0.7);
    rider.attachToObject(target, BaseFieldObject::SNAP_POS_TO_CONTAINER);
    // A snap is a single move: it leaves the rider detached, with later changes of the target
    // having no effect on it.
    EXPECT_EQ(rider.getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    // (10, 0) scaled by 2 is (20, 0), turned by 90 degrees it is (0, 20), and added to (100, 50)
    // it gives (100, 70).
    EXPECT_NEAR(rider.x(), 100, 1e-9);
    EXPECT_NEAR(rider.y(), 70, 1e-9);
    EXPECT_EQ(rider.containerTransform()->scaleX.base(), 3);
    EXPECT_EQ(rider.containerTransform()->angle.base(), 15);
    EXPECT_EQ(rider.containerTransform()->alpha.base(), 0.7);
    // A full snap to the container takes scale, angle and fade along.
    rider.attachToObject(target, BaseFieldObject::SNAP_TO_CONTAINER);
    // Scale 3 * 2 = 6, angle 15 + 90 = 105, fade 0.7 * 0.5 = 0.35. The first snap left these three
    // values alone, so the target's share enters them only once.
    EXPECT_NEAR(rider.containerTransform()->scaleX.base(), 6, 1e-9);
    EXPECT_NEAR(rider.containerTransform()->angle.base(), 105, 1e-9);
    EXPECT_NEAR(rider.containerTransform()->alpha.base(), 0.35, 1e-12);
}

TEST_F(BaseFieldObjectTest, AttachesThatWouldTieAnObjectToItselfAreRefused) {
    testing_support::LogCapture log;
    ViewedObject viewed;
    // The object named free is never put on the field, which leaves it without a primary view for
    // the last attach below.
    MultiViewObject a({300}), b({300}), c({300}), free({300});
    field->addObject(viewed);
    field->addObject(a);
    field->addObject(b);
    field->addObject(c);
    // Of these five requests two are accepted and build the chain c on b on a. Putting a on itself
    // or on c would close a ring, and the last one fails for want of a view.
    a.attachToObject(a);
    b.attachToObject(a);
    c.attachToObject(b);
    a.attachToObject(c);
    a.attachToObject(free, BaseFieldObject::ATTACH_TO_VIEW);
    EXPECT_EQ(free.primaryView(), nullptr);
    // The chain has to end at a. In a ring, a walk from target to target would never stop.
    EXPECT_EQ(a.getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    EXPECT_EQ(b.target(), &a);
    EXPECT_EQ(c.target(), &b);
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].sender, "field-object");
    EXPECT_EQ(errors[0].text,
              "match3::FieldObject can't be attached to itself or to an object riding on it");
    EXPECT_EQ(errors[2].text,
              "match3::FieldObject can't be attached to the view of match3::FieldObject, which "
              "has none");
    // The frame pass still ends.
    field->update(0.1);
    field->viewContainer.prepare();
}

TEST_F(BaseFieldObjectTest, DetachOfAnUnknownStateIsRefused) {
    MultiViewObject rider({300});
    rider.forceAttachType(7);
    try {
        rider.detach();
        // Reached only if detach returns normally, so silently accepting the state fails the test
        // too.
        ADD_FAILURE() << "accepted";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "can`t detach unknown attachType");
    }
    // Puts back a known state before the rider goes out of scope, so nothing run at its
    // destruction meets the 7.
    rider.forceAttachType(BaseFieldObject::ATTACH_TYPE_DETACHED);
}

TEST_F(BaseFieldObjectTest, MarkForRemovalWaitsForARunningDeadEffectOrGoesAtTheNextFrame) {
    MultiViewObject waiting({300}), bare({300});
    field->addObject(waiting);
    field->addObject(bare);
    // The wait is already running when it is set as the dead effect and the mark is made. After
    // 0.1 s it has 0.4 s left and the object stays; the next 0.5 s carries it past its end, and
    // the object goes in that same update.
    waiting.setDeadFX(waiting.runCustomFX(kestrel::FXWait::Make(0.5)));
    waiting.markForRemovalAfterFX();
    bare.markForRemovalAfterFX();
    field->update(0.1);
    EXPECT_FALSE(field->hasObject(bare));
    EXPECT_TRUE(field->hasObject(waiting));
    field->update(0.5);
    EXPECT_FALSE(field->hasObject(waiting));
}

TEST_F(BaseFieldObjectTest, PooledSpriteObjectDisposedWhileAttachedComesBackDetached) {
    ViewedObject target;
    field->addObject(target);
    SpriteObject* first = SpriteObject::Make(nullptr, 300);
    field->addObject(*first);
    first->attachToObject(target, BaseFieldObject::ATTACH_TO_VIEW);
    ASSERT_EQ(first->view()->getParent(), &target.primary);
    // Removal has to unlink the view from the target's view before the object is reused, or its
    // next life would begin as a child of this target.
    field->removeObject(*first);
    EXPECT_EQ(target.primary.firstChild(), nullptr);
    SpriteObject* again = SpriteObject::Make(nullptr, 400);
    // The same address proves that the object was reused and not built anew, which gives the state
    // checks below their meaning.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->getAttachType(), BaseFieldObject::ATTACH_TYPE_DETACHED);
    EXPECT_EQ(again->target(), nullptr);
    EXPECT_EQ(again->viewCount(), 1);
    EXPECT_EQ(again->getViewByIndex(0), again->view());
    EXPECT_EQ(again->view()->getParent(), nullptr);
    EXPECT_EQ(again->view()->sortLayer(), 400);
    EXPECT_EQ(again->getViewByIndex(1), nullptr);
    EXPECT_EQ(again->getViewByIndex(-1), nullptr);
    // This second life was never put on the field, so no removal will end it and the test does so
    // itself.
    again->dispose();
}

// An object at rest keeps what its views hold from frame to frame; whatever changes an input of
// them (its own transforms or limits, a view written by another hand, its attach state, or any
// link of the chain of containers it rides on) is drawn at the next frame as a full prerender
// draws it.
TEST_F(BaseFieldObjectTest, AChangedInputIsDrawnAtTheNextFrame) {
    // Passed to the changes by reference, because they are plain function pointers and can't
    // capture the test's objects.
    struct Chain {
        MultiViewObject& rider;
        MultiViewObject& middle;
        MultiViewObject& top;
        MultiViewObject& other;
        ViewedObject& carrier;
        kestrel::NumberLayer* layer;
    };
    struct Case {
        const char* name;
        // The rider rides on the middle's container, or on the carrier's view.
        bool onView;
        void (*change)(Chain& c);
    };
    const Case cases[] = {
        {"own container moved", false, [](Chain& c) { c.rider.placeAtPosition(12, 3); }},
        {"own view turned", false, [](Chain& c) { c.rider.viewTransform()->angle.setBase(30); }},
        {"own limits eased", false,
         [](Chain& c) {
             c.rider.setTargets(FieldObject::Limits{-5, -5, 5, 5}, 0.1);
             // The frame helper passes zero seconds, so the easing is advanced here: 0.01 s of its
             // 0.1 s takes the limits partway.
             c.rider.update(0.01);
         }},
        {"middle faded", false,
         [](Chain& c) { c.middle.containerTransform()->alpha.setBase(0.5); }},
        {"top's fade layer moved", false, [](Chain& c) { c.layer->setValue(0.25); }},
        {"top turned", false, [](Chain& c) { c.top.containerTransform()->angle.setBase(90); }},
        {"middle put on another carrier", false,
         [](Chain& c) { c.middle.attachToObject(c.other); }},
        {"rider put on another carrier", false, [](Chain& c) { c.rider.attachToObject(c.other); }},
        {"first view's matrix overwritten", false,
         [](Chain& c) {
             // Written straight into the view with no transform touched, so the object can notice
             // it only from the view's own numbers.
             c.rider.getViewByIndex(0)->matrix() = kestrel::Matrix2D(3, 0, 0, 0, 3, 0);
         }},
        {"second view's alpha overwritten", false,
         [](Chain& c) { c.rider.getViewByIndex(1)->setAlpha(0.125); }},
        {"on a view, own container moved", true, [](Chain& c) { c.rider.placeAtPosition(12, 3); }},
        {"on a view, second view overwritten", true,
         [](Chain& c) {
             c.rider.getViewByIndex(1)->matrix() = kestrel::Matrix2D(3, 0, 0, 0, 3, 0);
         }},
        {"moved from the view to a container", true,
         [](Chain& c) { c.rider.attachToObject(c.middle); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MultiViewObject top({300});
        MultiViewObject middle({310});
        MultiViewObject other({320});
        ViewedObject carrier;
        // Two views, so that overwriting just one shows whether the second is checked as well as
        // the first.
        MultiViewObject rider({330, 340});
        for (FieldObject* object :
             std::initializer_list<FieldObject*>{&top, &middle, &other, &carrier, &rider})
            field->addObject(*object);
        top.placeAtPosition(100, 50);
        top.containerTransform()->scaleX.setBase(2);
        middle.placeAtPosition(10, 0);
        other.placeAtPosition(-40, 30);
        carrier.placeAtPosition(60, 70);
        rider.placeAtPosition(5, 5);
        // An offset the soft limits act on.
        rider.viewTransform()->x.setBase(7);
        middle.attachToObject(top);
        if (k.onView)
            rider.attachToObject(carrier, BaseFieldObject::ATTACH_TO_VIEW);
        else
            rider.attachToObject(middle);
        // The layer is made before the resting frames, so the case that moves it changes only its
        // value, not the set of layers.
        Chain chain{
            rider,
            middle,
            top,
            other,
            carrier,
            top.containerTransform()->alpha.makeLayer(kestrel::NumberLayer::OP_MUL, 0.5, 1)};
        // The first frame takes in the setup; the second runs with nothing changed and leaves the
        // chain at rest.
        frame(rider);
        frame(rider);
        for (int32_t i = 0; i < rider.viewCount(); ++i)
            ASSERT_TRUE(HoldsFullNumbers(rider, *rider.getViewByIndex(i))) << "at rest, view " << i;
        k.change(chain);
        // No frame has run since the change, so at least one view must now differ from a full
        // computation. Otherwise the case would pass without testing anything.
        bool changed = false;
        for (int32_t i = 0; i < rider.viewCount(); ++i)
            changed = changed || !HoldsFullNumbers(rider, *rider.getViewByIndex(i));
        EXPECT_TRUE(changed) << "the case changes nothing drawn";
        frame(rider);
        for (int32_t i = 0; i < rider.viewCount(); ++i)
            EXPECT_TRUE(HoldsFullNumbers(rider, *rider.getViewByIndex(i))) << "view " << i;
        chain.layer->freeze();
        top.containerTransform()->alpha.reset(1);
    }
}

// A pooled object that comes back at the same address with the same counts draws its new life.
TEST_F(BaseFieldObjectTest, APooledObjectDrawsItsNewLifeAtRest) {
    SpriteObject* first = SpriteObject::Make(nullptr, 300);
    field->addObject(*first);
    first->placeAtPosition(30, 40);
    // Two updates bring the first life to rest, the state in which kept numbers are reused.
    field->update(0);
    field->update(0);
    field->removeObject(*first);
    SpriteObject* again = SpriteObject::Make(nullptr, 300);
    ASSERT_EQ(again, first);
    field->addObject(*again);
    // Position and layer repeat the first life exactly, so equal inputs alone must not make the
    // old numbers count as current.
    again->placeAtPosition(30, 40);
    field->update(0);
    EXPECT_TRUE(HoldsFullNumbers(*again, *again->view()));
    EXPECT_EQ(again->view()->matrix().tx, 30);
    field->removeObject(*again);
}

}  // namespace
}  // namespace match3
