/*
 * Checks how objects that draw pictures or themselves behave inside a full field harness with a
 * renderer. A shared NotingPicture records the matrix it is drawn with and the time it receives,
 * and from that the tests tell the sprite kinds apart. Drawing has to happen between beginFrame
 * and the renderer's end(). The last two tests cover riders: objects attached to a target follow
 * its primary view and must let go cleanly when either side is destroyed.
 */
#include "match3/game/field/object/SpriteObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "fx/combinators/FXWrap.h"
#include "match3/game/field/object/ObjectRig.h"
#include "match3/game/field/object/SelfRenderObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using objecttesting::ViewedObject;
using testsupport::FieldHarness;

// A picture that notes the renderer's matrix and alpha when it draws, and its updates.
class NotingPicture final : public kestrel::DisplayObject {
public:
    void doOwnRender(kestrel::Render2D& render) override {
        // Copies the matrix, since the renderer goes on changing its current one after the draw.
        seen.copyFrom(render.getCurrentMatrix());
        ++draws;
    }
    // Sums the time, so a picture updated twice in one step would show double the value.
    void update(double dt) override { updated += dt; }

    kestrel::Matrix2D seen;
    int draws = 0;
    double updated = 0;
};

// Draws its parts as numbers into a list.
class PartsObject final : public SelfRenderObject {
public:
    // The numbers 7 and 9 are handed back to renderSelf, while 100 and 800 are the layers of the
    // two views.
    PartsObject() {
        initializeBaseObject();
        createSelfView(7, 100);
        createSelfView(9, 800);
    }
    // Does not leave the field by itself, so a test has to remove the object before it goes out of
    // scope.
    ~PartsObject() override {
        if (containerTransform())
            BaseFieldObject::destroy();
    }
    void renderSelf(int32_t id, GameField*, kestrel::Render2D&) override { parts.push_back(id); }
    std::vector<int32_t> parts;
};

class SpriteObjectTest : public ::testing::Test {
protected:
    void SetUp() override { harness.start(); }
    // Inside a frame of the renderer, as the container's drawing is.
    void beginFrame() {
        // The device's frame has to be open before the renderer's. Each test that calls this
        // closes the renderer's part with render().end().
        harness.context().render_device().begin();
        ASSERT_TRUE(render().begin());
        render().setOrtho2D(0, 0, 64, 64);
    }
    kestrel::Render2D& render() { return harness.scene().renderer(); }

    FieldHarness harness;
};

TEST_F(SpriteObjectTest, SpriteObjectIgnoresAndSpriteFieldObjectAppliesThePicturesTransform) {
    auto picture = kestrel::DisplayObject::Make<NotingPicture>();
    picture->transform().setPosition(5, 7);
    picture->setAlpha(0.5);
    beginFrame();
    // Kept as a copy to compare with: the plain sprite must draw at exactly this matrix, the field
    // sprite at this one moved by (5, 7).
    const kestrel::Matrix2D base = render().getCurrentMatrix();

    SpriteObject* sprite = SpriteObject::Make(picture.get(), 300);
    sprite->render(*sprite->view(), &harness.field(), render());
    EXPECT_TRUE(picture->seen.isElementwiseEqual(base)) << picture->seen.toString();

    SpriteFieldObject* fieldSprite = SpriteFieldObject::Make(picture.get(), 300);
    fieldSprite->render(*fieldSprite->view(), &harness.field(), render());
    kestrel::Matrix2D moved;
    base.append(kestrel::Matrix2D(1, 0, 5, 0, 1, 7), moved);
    EXPECT_TRUE(picture->seen.isElementwiseEqual(moved)) << picture->seen.toString();
    EXPECT_EQ(picture->draws, 2);
    // The field sprite put its picture's transform on top of the renderer's matrix and has to take
    // it off again, or whatever is drawn next would be shifted.
    EXPECT_TRUE(render().getCurrentMatrix().isElementwiseEqual(base));

    // The field sprite advances its picture with the field; a sprite without a picture draws
    // nothing.
    harness.field().addObject(*fieldSprite);
    harness.step(0.25);
    // Both sprites share the picture, but only the field sprite is on the field, so the picture
    // advances once.
    EXPECT_DOUBLE_EQ(picture->updated, 0.25);
    sprite->setDisplayObject(nullptr);
    sprite->render(*sprite->view(), &harness.field(), render());
    EXPECT_EQ(picture->draws, 2);
    render().end();
    harness.field().removeObject(*fieldSprite);
    // This sprite was never added to the field, so nothing else disposes it.
    sprite->dispose();
}

TEST_F(SpriteObjectTest, SelfRenderObjectDrawsEachPartByItsNumber) {
    PartsObject parts;
    harness.field().addObject(parts);
    beginFrame();
    for (int32_t i = 0; i < parts.viewCount(); ++i) {
        // The views made by createSelfView are proxies, which makes this cast valid. Each one
        // leads back to renderSelf with its own number.
        auto& proxy = static_cast<ObjectViewProxy&>(*parts.getViewByIndex(i));
        parts.render(proxy, &harness.field(), render());
    }
    render().end();
    EXPECT_EQ(parts.parts, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(parts.getViewByIndex(1)->sortLayer(), 800);
    // Both views carry the object's one token, so moving the object in the order moves its parts
    // together.
    EXPECT_EQ(parts.getViewByIndex(0)->token(), parts.orderToken());
    EXPECT_EQ(parts.getViewByIndex(1)->token(), parts.orderToken());
    harness.field().removeObject(parts);
    EXPECT_EQ(parts.viewCount(), 0);
}

TEST_F(SpriteObjectTest, ViewRiderMovesToTheTargetsNewPrimaryView) {
    ViewedObject target;
    objecttesting::NotingView replacement(500);
    auto rider = std::make_unique<objecttesting::MultiViewObject>(std::vector<int32_t>{300, 700});
    harness.field().addObject(target);
    harness.field().addObject(*rider);
    rider->attachToObject(target, BaseFieldObject::ATTACH_TO_VIEW);
    // The target's primaryView() still answers the old view. The notification alone has to carry
    // both of the rider's views over to the replacement.
    target.notifyPrimaryViewChanged(&target.primary, &replacement);
    EXPECT_EQ(rider->getViewByIndex(0)->getParent(), &replacement);
    EXPECT_EQ(rider->getViewByIndex(1)->getParent(), &replacement);
    EXPECT_EQ(target.primary.firstChild(), nullptr);
    // Destroyed before the replacement, which must be left without children that point to a dead
    // rider.
    rider.reset();
    EXPECT_EQ(replacement.firstChild(), nullptr);
}

// Rounds of pooled objects riding on targets that go first, some with dead effects, each round
// taken from what the last gave back: the sanitizer build watches the pools across frames.
TEST_F(SpriteObjectTest, PooledObjectsCycleThroughFramesWhileRidingAndGoing) {
    auto picture = kestrel::DisplayObject::Make<NotingPicture>();
    GameField& field = harness.field();
    for (int round = 0; round < 3; ++round) {
        auto target = std::make_unique<ViewedObject>();
        field.addObject(*target);
        std::vector<SpriteObject*> riders;
        for (int i = 0; i < 12; ++i) {
            SpriteObject* rider = SpriteObject::Make(picture.get(), 300 + i);
            field.addObject(*rider);
            // Odd riders hang on the view, even ones on the container. Numbers 0, 3, 6 and 9 also
            // get a dead effect, so each way of attaching is tried with and without one.
            rider->attachToObject(*target, i % 2 ? BaseFieldObject::ATTACH_TO_VIEW
                                                 : BaseFieldObject::ATTACH_TO_CONTAINER);
            if (i % 3 == 0)
                rider->setDeadFX(rider->runFX("Bounce"));
            rider->markForRemovalAfterFX();
            riders.push_back(rider);
        }
        SpriteFieldObject* sprite = SpriteFieldObject::Make(picture.get(), 200);
        field.addObject(*sprite);
        sprite->onEngineDropsRef();
        sprite->setDeadFX(sprite->runFX("Fade"));
        harness.step(0.1);
        // The target goes while some riders may still be playing their effects, so its destruction
        // has to cope with attached objects.
        target.reset();
        harness.run(1, 0.1);
        harness.frame();
        // An empty field shows that nothing was left behind, so the next round starts from
        // returned objects.
        EXPECT_EQ(field.objectCount(), 0u) << round;
    }
}

}  // namespace
}  // namespace match3
