/*
 * Checks that sprite display objects draw, hit-test and bound themselves from their template's
 * symbol rectangle, and that they take and release templates, textures and resource tags
 * correctly. The fixture adds a one-region atlas to the drawing rig. The tests render through
 * frame(), which hands back the vertices, or through Box(), which hands back the precomputed box,
 * and compare them with numbers worked out by hand. The lifetime tests rely on scopes and reset()
 * calls, so where a reference is dropped is part of what they check.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "display/atlas/SpriteSlice9Template.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/sprite/LoaderObject.h"
#include "display/sprite/SpriteInstance.h"
#include "display/sprite/SpritePanel.h"
#include "display/sprite/SpriteSlice.h"
#include "display/sprite/SpriteSlice9Instance.h"
#include "display/sprite/TextureSprite.h"
#include "display/support/AtlasRig.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using testsupport::Drawn;
using Positions = std::vector<std::array<double, 2>>;

class SpriteObjectsTest : public testsupport::AtlasRig {
protected:
    // A sprite over the whole image of a 100 × 50 atlas, its symbol (−50, −25) to (50, 25)
    // and bounds (−10, −10) to (10, 10).
    std::shared_ptr<SpriteTemplate> sprite(const ResourceRegistry& registry) {
        // The single region covers the whole image, so texture coordinates run from 0 to 1 over
        // the symbol and a cut at a fraction shows up as that same fraction.
        addAtlas(100, 50, {{"all", 0, 0, 100, 50}});
        // Waits until the reads and promises have settled, so a template built on this atlas can
        // draw in the very next frame.
        atlas = loadedAtlas(registry);
        return std::make_shared<SpriteTemplate>(SymbolRect{-50, -25, 50, 25},
                                                SymbolRect{-10, -10, 10, 10}, atlas, "all");
    }
    // The box is only current after precomputeTree(), so this runs it on each call. An empty box
    // becomes an empty vector, which keeps it distinct from a box of zeros.
    static std::vector<double> Box(DisplayObject& object) {
        object.precomputeTree();
        const AABB& box = object.getPrecomputedAABB();
        if (box.empty())
            return {};
        return {box.left(), box.top(), box.right(), box.bottom()};
    }

    // Left null until sprite() or the test itself loads one. It is kept here so that a test can
    // build a further template on the same atlas.
    std::shared_ptr<Atlas> atlas;
};

// Geometry comes from the template's rectangles alone, so hit tests and boxes must work while
// there is no image to draw.
TEST_F(SpriteObjectsTest, SpriteInstancesHitAndBoundTheirSymbolLoadedOrNot) {
    // No load request is made on this atlas, so both kinds of instance meet it unloaded.
    auto released = std::make_shared<Atlas>(device, fs, keeps, "none");
    auto symbol = std::make_shared<SpriteTemplate>(SymbolRect{-50, -25, 50, 25},
                                                   SymbolRect{-10, -10, 10, 10}, released, "all");
    auto nine = std::make_shared<SpriteSlice9Template>(
        SymbolRect{-50, -25, 50, 25}, SymbolRect{-10, -10, 10, 10}, SymbolRect{-40, -15, 40, 15},
        released, "all");
    for (DisplayObjectRef object : {symbol->createInstance(), nine->createInstance()}) {
        EXPECT_EQ(Box(*object), (std::vector<double>{-50, -25, 50, 25}));
        // A point exactly on the corner counts as inside; half a unit past the right edge at 50
        // does not.
        EXPECT_EQ(object->hitTest(-50, 25), object.get());
        EXPECT_EQ(object->hitTest(50.5, 0), nullptr);
        EXPECT_TRUE(frame([&] { render.render(object.get()); }).vertices.empty());
    }
    // getSpriteBounds reports the template's second rectangle, (−10, −10) to (10, 10), whereas the
    // display box above comes from the first.
    AABB bounds;
    static_cast<SpriteInstance&>(*symbol->createInstance()).getSpriteBounds(bounds);
    EXPECT_EQ((std::vector<double>{bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}),
              (std::vector<double>{-10, -10, 10, 10}));
}

// Scaled by 2 across, a nine-slice's borders (10 wide in the symbol) stay 10 wide on screen
// and its middle (80) becomes 180: twice its width plus the borders'.
TEST_F(SpriteObjectsTest, AScaledNineSliceKeepsItsBordersOnScreen) {
    sprite(keeps);
    auto nine = std::make_shared<SpriteSlice9Template>(SymbolRect{-50, -25, 50, 25},
                                                       SymbolRect{-50, -25, 50, 25},
                                                       SymbolRect{-40, -15, 40, 15}, atlas, "all");
    auto scene = DisplayObject::Make();
    DisplayObjectRef instance = nine->createInstance();
    instance->transform().setScaleX(2);
    scene->appendChild(instance.get());
    Drawn drawn = frame([&] { render.render(scene.get()); });
    // Three columns by three rows need a grid of 4 × 4 vertices. The first four are one row of it
    // from left to right, which is why comparing their x alone is enough.
    ASSERT_EQ(drawn.vertices.size(), 16u);
    // The outer edges scale, −50 × 2 = −100 and 50 × 2 = 100, and the inner ones lie an unscaled
    // 10 inside them, at −90 and 90.
    const double want[] = {-100, -90, 90, 100};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(drawn.vertices[i][0], want[i], 1e-4) << i;
}

TEST_F(SpriteObjectsTest, ASliceDrawsHitsAndBoundsItsPart) {
    auto symbol = sprite(keeps);
    DisplayRef<SpriteSlice> slice = symbol->createSlice();
    EXPECT_EQ(slice->getTemplate(), symbol);
    // Slice edges are fractions of the symbol: its width is 100 from −50, so 0.5 puts the right
    // edge at −50 + 0.5 × 100 = 0.
    slice->sliceRight = 0.5;
    Drawn drawn = frame([&] { render.render(slice.get()); });
    EXPECT_EQ(drawn.positions(), (Positions{{-50, -25}, {0, -25}, {-50, 25}, {0, 25}}));
    // Index 2 is u and 3 is v. The image is cut at the same fraction as the shape, so the picture
    // is cropped and not squeezed, while v still reaches 1 at the bottom.
    EXPECT_EQ(drawn.vertices[1][2], 0.5);
    EXPECT_EQ(drawn.vertices[3][3], 1);
    EXPECT_EQ(Box(*slice), (std::vector<double>{-50, -25, 0, 25}));
    EXPECT_EQ(slice->hitTest(-1, 0), slice.get());
    EXPECT_EQ(slice->hitTest(1, 0), nullptr);
    // Right below left: nothing drawn, hit or bounded; back again when restored.
    slice->sliceRight = -0.5;
    // The value is stored as given and not clamped; the inverted range only takes effect when
    // drawing, hitting and bounding.
    EXPECT_EQ(slice->sliceRight, -0.5);
    EXPECT_TRUE(frame([&] { render.render(slice.get()); }).vertices.empty());
    EXPECT_EQ(Box(*slice), std::vector<double>{});
    // Asks the slice itself, at a point on its left edge that is a hit again once the range is
    // restored below.
    EXPECT_FALSE(slice->doOwnHitTest(-50, 0));
    slice->sliceRight = 0.5;
    EXPECT_EQ(frame([&] { render.render(slice.get()); }).vertices.size(), 4u);
    EXPECT_TRUE(slice->doOwnHitTest(-50, 0));
}

TEST_F(SpriteObjectsTest, APanelMapsTheBoundsRectangleOntoItsBox) {
    auto symbol = sprite(keeps);
    DisplayRef<SpritePanel> panel = symbol->createPanel();
    // A new panel has no size, so it draws nothing and has no box until resize().
    EXPECT_TRUE(frame([&] { render.render(panel.get()); }).vertices.empty());
    EXPECT_EQ(Box(*panel), std::vector<double>{});
    panel->resize(200, 100);
    const Matrix2D& m = panel->content();
    // The bounds are 20 × 20 and the box 200 × 100, so the scales are 200 / 20 = 10 and 100 / 20 =
    // 5. The offsets move the corner (−10, −10) to the origin: 10 × 10 = 100 and 10 × 5 = 50.
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.tx, m.c, m.d, m.ty}),
              (std::vector<double>{10, 0, 100, 0, 5, 50}));
    Drawn drawn = frame([&] { render.render(panel.get()); });
    // The whole symbol goes through that matrix, so it reaches beyond the box: x runs from −50 ×
    // 10 + 100 = −400 to 600, and y from −25 × 5 + 50 = −75 to 175.
    EXPECT_EQ(drawn.positions(), (Positions{{-400, -75}, {600, -75}, {-400, 175}, {600, 175}}));
    // Drawing must leave the matrix stack as it found it, or whatever is drawn next would inherit
    // the panel's content matrix.
    EXPECT_EQ(render.matrixDepth(), 0);
    // Box and hit area follow the size given to resize(), not the larger area drawn, and include
    // the far corner.
    EXPECT_EQ(Box(*panel), (std::vector<double>{0, 0, 200, 100}));
    EXPECT_EQ(panel->hitTest(200, 100), panel.get());
    EXPECT_EQ(panel->hitTest(-1, 0), nullptr);
}

// Bounds from 4 to 4 would mean dividing 200 by zero. The matrix takes scale and offset 0 on that
// axis instead, so every x becomes 0 while y maps as usual.
TEST_F(SpriteObjectsTest, APanelOverBoundsOfNoWidthDrawsFlatAlongThatAxis) {
    addAtlas(100, 50, {{"all", 0, 0, 100, 50}});
    atlas = loadedAtlas(keeps);
    auto symbol = std::make_shared<SpriteTemplate>(SymbolRect{-50, -25, 50, 25},
                                                   SymbolRect{4, -10, 4, 10}, atlas, "all");
    DisplayRef<SpritePanel> panel = symbol->createPanel();
    panel->resize(200, 100);
    const Matrix2D& m = panel->content();
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.tx, m.c, m.d, m.ty}),
              (std::vector<double>{0, 0, 0, 0, 5, 50}));
    Drawn drawn = frame([&] { render.render(panel.get()); });
    EXPECT_EQ(drawn.positions(), (Positions{{0, -75}, {0, -75}, {0, 175}, {0, 175}}));
}

TEST_F(SpriteObjectsTest, TextureSpritesHoldOneRequestEachUntilDisposed) {
    addAtlas(4, 2, {});
    auto texture = std::make_shared<TextureResource>(device, fs, keeps, "ui",
                                                     Path::FromString("/bundle/ui"), 1, false);
    auto first = DisplayObject::Make<TextureSprite>(texture);
    auto second = DisplayObject::Make<TextureSprite>(texture);
    // Each sprite adds its own request when made, even though both share one texture resource.
    EXPECT_EQ(texture->requests(), 2);
    Promise::ProcessAll();
    // The sprite has no size yet. The same sprite draws after resize() with no promises run in
    // between, so the size was all it lacked.
    EXPECT_TRUE(frame([&] { render.render(first.get()); }).vertices.empty());
    first->resize(30, 20);
    Drawn drawn = frame([&] { render.render(first.get()); });
    EXPECT_EQ(drawn.positions(), (Positions{{0, 0}, {30, 0}, {0, 20}, {30, 20}}));
    EXPECT_EQ(drawn.vertices[3][2], 1);
    EXPECT_EQ(drawn.texture, texture->getTexture()->texture_id());
    // The point lies inside the drawn 30 × 20 rectangle, yet a texture sprite does not take hits
    // itself.
    EXPECT_EQ(first->hitTest(1, 1), nullptr);
    first->dispose();
    EXPECT_EQ(texture->requests(), 1);
    // A second dispose() throws and must not release again, or it would take away the request that
    // the other sprite still holds.
    EXPECT_THROW(first->dispose(), Error);
    EXPECT_EQ(texture->requests(), 1);
    second.reset();  // dropped without dispose
    EXPECT_EQ(texture->requests(), 0);
}

TEST_F(SpriteObjectsTest, LoaderObjectsKeepTheirTagRequested) {
    auto tag = std::make_shared<ResourceTag>("level");
    auto loader = DisplayObject::Make<LoaderObject>(tag);
    EXPECT_EQ(tag->requests(), 1);
    auto child = DisplayObject::Make();
    loader->appendChild(child.get());
    loader->dispose();
    EXPECT_EQ(tag->requests(), 0);
    // Disposing the loader disposes its children too. The test's own reference keeps the child
    // alive to be asked.
    EXPECT_TRUE(child->disposed());
    // A loader without a tag is allowed and has nothing to release when disposed.
    auto none = DisplayObject::Make<LoaderObject>(nullptr);
    EXPECT_NO_THROW(none->dispose());
    {
        auto dropped = DisplayObject::Make<LoaderObject>(tag);
        EXPECT_EQ(tag->requests(), 1);
    }
    EXPECT_EQ(tag->requests(), 0);
}

// A kind of its own: made with new, freed as other nodes are, never handed to the pool.
class CountedSprite final : public SpriteInstance {
public:
    CountedSprite(SpriteTemplatePtr symbol, int& freed)
        : SpriteInstance(std::move(symbol)), freed_(freed) {}
    ~CountedSprite() override { ++freed_; }

private:
    // Refers to the test's counter, which has to outlive the sprite because the destructor writes
    // to it.
    int& freed_;
};

TEST_F(SpriteObjectsTest, AnInstanceHandedBackComesOutAgainAsNew) {
    const auto first =
        std::make_shared<SpriteTemplate>(SymbolRect{-50, -25, 50, 25}, SymbolRect{-10, -10, 10, 10},
                                         std::make_shared<Atlas>(device, fs, keeps, "none"), "all");
    const auto second = std::make_shared<SpriteTemplate>(
        SymbolRect{-5, -5, 5, 5}, SymbolRect{-1, -1, 1, 1}, first->atlas, "all");
    const long templateHolders = first.use_count();
    auto child = DisplayObject::Make();
    // Kept only to compare addresses later; it holds no reference, so the instance can go back to
    // the pool.
    DisplayObject* used = nullptr;
    int destructorsRun = 0;
    {
        DisplayObjectRef instance = first->createInstance();
        used = instance.get();
        // The state set from here on differs from what a new instance has, so anything the pool
        // failed to reset would show in the checks below.
        instance->setName("leaving book");
        instance->transform().setPosition(30, 40);
        instance->transform().setUniformScale(2);
        instance->setColor(0x80102030);
        instance->setBlend(0.5);
        instance->setVisible(false);
        instance->setHitEnabled(false);
        instance->setUpdateRate(3);
        instance->setOwnPrescale(4);
        instance->appendChild(child.get());
        instance->addListener("touch_begin", EventListener::Make([](UIEvent&) {}));
        instance->addDestructor([&](DisplayObject&) { ++destructorsRun; });
        instance->precomputeTree();
        EXPECT_EQ(first.use_count(), templateHolders + 1);
    }
    // Dropped undisposed: its destructors never ran, its child and template are let go.
    EXPECT_EQ(destructorsRun, 0);
    EXPECT_EQ(first.use_count(), templateHolders);
    EXPECT_EQ(child->parent(), nullptr);
    // Only the test's own handle is left, so the returned instance no longer holds its child.
    EXPECT_EQ(child->refs(), 1);

    // Made from another template on purpose: the pool is shared between templates, so the new
    // symbol must replace the old one.
    DisplayObjectRef again = second->createInstance();
    ASSERT_EQ(again.get(), used) << "the pool hands out the instance it took back last";
    auto& sprite = static_cast<SpriteInstance&>(*again);
    EXPECT_EQ(sprite.getTemplate(), second);
    EXPECT_EQ(again->refs(), 1);
    EXPECT_EQ(again->name(), "");
    EXPECT_EQ(again->transform().x(), 0);
    EXPECT_EQ(again->transform().y(), 0);
    EXPECT_EQ(again->transform().scaleX(), 1);
    EXPECT_EQ(again->transform().scaleY(), 1);
    EXPECT_EQ((std::vector<double>{again->red(), again->green(), again->blue(), again->alpha(),
                                   again->blend()}),
              (std::vector<double>{1, 1, 1, 1, 1}));
    EXPECT_EQ(again->flags(), DisplayObject::FLAG_VISIBLE_BIT | DisplayObject::FLAG_HITABLE_BIT |
                                  DisplayObject::FLAG_HIT_CHIDREN_BIT);
    EXPECT_EQ(again->updateRate(), 1);
    EXPECT_EQ(again->ownPrescale(), 1);
    EXPECT_EQ(again->prescale(), 1);
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_EQ(again->firstChild(), nullptr);
    // The box of the earlier use must be gone before anything is precomputed; the next check then
    // computes it from the second symbol.
    EXPECT_TRUE(again->getPrecomputedAABB().empty());
    EXPECT_EQ(Box(*again), (std::vector<double>{-5, -5, 5, 5}));
    again->dispose();
    EXPECT_EQ(destructorsRun, 0) << "the first use's destructors went with it";

    // A disposed instance goes back too and comes out undisposed, with a transform again.
    again.reset();
    DisplayObjectRef third = first->createInstance();
    ASSERT_EQ(third.get(), used);
    EXPECT_FALSE(third->disposed());
    EXPECT_EQ(third->transform().x(), 0);
    EXPECT_EQ(Box(*third), (std::vector<double>{-50, -25, 50, 25}));
}

TEST_F(SpriteObjectsTest, KindsOfTheirOwnAreFreedNotPooled) {
    const auto symbol =
        std::make_shared<SpriteTemplate>(SymbolRect{-5, -5, 5, 5}, SymbolRect{-1, -1, 1, 1},
                                         std::make_shared<Atlas>(device, fs, keeps, "none"), "all");
    int freed = 0;
    DisplayObject* own = nullptr;
    {
        DisplayRef<CountedSprite> counted = DisplayObject::Make<CountedSprite>(symbol, freed);
        // Only compared afterwards, since the node it points to is freed at the end of this scope.
        own = counted.get();
    }
    EXPECT_EQ(freed, 1);
    // The pool's next instance is never the freed node (the pool has idle ones of its own).
    const DisplayObjectRef idle = symbol->createInstance();
    // The first instance is still held, so this one has to be a different node and two handed-out
    // addresses are checked.
    const DisplayObjectRef pooled = symbol->createInstance();
    EXPECT_NE(idle.get(), own);
    EXPECT_NE(pooled.get(), own);
    EXPECT_THROW(SpriteInstance::Make(nullptr), Error);
}

}  // namespace
}  // namespace kestrel
