/*
 * Checks the view that places a field inside a widget: a size, a scale and a world centre turn
 * cell indices into widget pixels, and viewToWorld goes the other way. The background is
 * prerendered into a cached texture, so the tests also follow when that cache is made, invalidated
 * and freed. Most of them first call resize and setScale, since an unsized view has scale 0 and
 * puts its cells at 0.
 */
#include "match3/game/field/view/GameFieldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "error/KestrelError.h"
#include "match3/game/field/background/FieldViewRig.h"
#include "match3/game/field/view/GameFieldContentView.h"

namespace match3 {
namespace {

class GameFieldViewTest : public ::testing::Test, public testsupport::FieldViewRig {};

TEST_F(GameFieldViewTest, ChildrenAreTheBackgroundTheFieldsContentAndTheCentre) {
    EXPECT_EQ(view->firstChild(), &view->fieldBackground());
    // The content is the field's own node, compared by address, and sits between the background
    // and the centre.
    EXPECT_EQ(view->firstChild()->nextSibling(), &harness.field().content());
    EXPECT_EQ(&view->content(), &harness.field().content());
    EXPECT_EQ(view->lastChild(), &view->center());
}

TEST_F(GameFieldViewTest, BeforeTheFirstResizeNothingIsPlacedOrDrawn) {
    EXPECT_EQ(view->scale(), 0);
    // With width and scale both 0 the formula collapses: 0 / 2 + (456 - 0) * 0 = 0.
    EXPECT_EQ(view->getCellCenterX(3, 4), 0);
    board(0, 0, 2, 2);
    const auto lines = frame();
    // The cache of an unsized widget is one pixel square, and its quad has no area: the
    // one draw covers nothing.
    EXPECT_EQ(background().textureWidth(), 1);
    EXPECT_EQ(background().textureHeight(), 1);
    EXPECT_EQ(Count(lines, "draw "), 1u);
}

TEST_F(GameFieldViewTest, AViewNotYetInitialisedKeepsNoCacheAndDrawsNothing) {
    kestrel::DisplayRef<GameFieldView> bare =
        kestrel::DisplayObject::Make<GameFieldView>(device(), harness.field());
    bare->resize(300, 200);
    bare->setScale(1);
    // The frame is drawn from the rig's view member, so the bare view takes its place for one
    // frame. Swapping back before the checks leaves the rig with its initialised view even if one
    // fails, and bare again holds the view to dispose.
    std::swap(view, bare);
    const auto lines = frame();
    std::swap(view, bare);
    EXPECT_EQ(Count(lines, "draw "), 0u);
    EXPECT_EQ(Count(lines, "createTexture"), 0u);
    bare->dispose();
}

TEST_F(GameFieldViewTest, CellPositionsOnAThousandByEightHundredWidget) {
    view->resize(1000, 800);
    view->setScale(1);
    view->setCenter(0, 0);
    EXPECT_EQ(view->getCellCenterX(0, 0), 500);
    EXPECT_EQ(view->getCellCenterY(0, 0), 400);
    // A cell is 114 pixels high at scale 1, so its edges lie 57 above and below the centre at 400.
    EXPECT_EQ(view->getCellTop(0), 343);
    EXPECT_EQ(view->getCellBottom(0), 457);
    EXPECT_EQ(view->center().transform().x(), 500);
    EXPECT_EQ(view->center().transform().y(), 400);
    view->setScale(0.5);
    view->setCenter(114, -57);
    // World (x, y) is shown at (width / 2 + (x - centerX) * scale, height / 2 + ...).
    EXPECT_EQ(view->getCellCenterX(2, 3), 500 + (342 - 114) * 0.5);
    EXPECT_EQ(view->getCellCenterY(2, 3), 400 + (228 + 57) * 0.5);
    // Row -1 is centred at -114 and its top is at -171, which lands at 343 here.
    EXPECT_EQ(view->getCellTop(-1), 400 + (-171 + 57) * 0.5);
}

TEST_F(GameFieldViewTest, ViewToWorldOfTheMiddleIsTheCentreForAnyScale) {
    view->resize(1000, 800);
    for (const double scale : {0.25, 1.0, 1.7}) {
        view->setScale(scale);
        view->setCenter(123.5, -40);
        kestrel::Point2D p(500, 400);
        // The point is converted in place.
        view->viewToWorld(p);
        EXPECT_DOUBLE_EQ(p.x, 123.5) << scale;
        EXPECT_DOUBLE_EQ(p.y, -40) << scale;
        kestrel::Point2D corner(0, 0);
        view->viewToWorld(corner);
        // At scale 0.25 the 500 pixels left of the middle span 2000 world pixels, so the corner is
        // at -1876.5.
        EXPECT_DOUBLE_EQ(corner.x, 123.5 - 500 / scale) << scale;
    }
}

TEST_F(GameFieldViewTest, EveryPlacementAndClipChangeInvalidatesTheCacheAlsoWithEqualValues) {
    view->resize(400, 300);
    view->setScale(1);
    kestrel::AABB rect;
    rect.setFrom(-10, -10, 10, 10);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"resize", [&] { view->resize(400, 300); }},
        {"setScale", [&] { view->setScale(1); }},
        {"setCenter", [&] { view->setCenter(0, 0); }},
        {"setClipping", [&] { view->setClipping(false); }},
        {"setClipRect", [&] { view->setClipRect(rect); }},
        {"invalidateBackgroundPrerender", [&] { view->invalidateBackgroundPrerender(); }},
    };
    for (const auto& [name, change] : changes) {
        // A frame makes the cache valid again after the previous change. Without it, and the
        // assertion below, a change that invalidates nothing could pass on the leftover state.
        frame();
        ASSERT_TRUE(background().valid()) << name;
        change();
        EXPECT_FALSE(background().valid()) << name;
    }
}

TEST_F(GameFieldViewTest, ClippingAndTheClipRectReachTheContentView) {
    kestrel::AABB rect;
    // In world pixels this covers columns 0 and 1 of row 0: the first cell spans -57 to 57, the
    // second 57 to 171.
    rect.setFrom(-57, -57, 171, 57);
    view->setClipRect(rect);
    view->setClipping(true);
    EXPECT_TRUE(view->content().isClipping());
    EXPECT_EQ(view->content().clipRect().right(), 171);
    EXPECT_EQ(view->clipRect().left(), -57);
    EXPECT_TRUE(view->clipping());
}

TEST_F(GameFieldViewTest, ATouchOnAnEmptyCornerStillHitsTheView) {
    view->resize(1000, 800);
    view->setScale(1);
    view->precomputeTree();
    // No board is set up, so the view itself has to answer for the whole 1000 x 800 area; x = 1001
    // is already outside.
    EXPECT_EQ(view->hitTest(999, 799), view.get());
    EXPECT_EQ(view->hitTest(1, 1), view.get());
    EXPECT_EQ(view->hitTest(1001, 10), nullptr);
}

TEST_F(GameFieldViewTest, ValuesThatAreNotFiniteAreRefused) {
    const double nan = std::nan("");
    EXPECT_THROW(view->resize(nan, 10), kestrel::KestrelError);
    // A negative height is finite but refused too. The width must not be stored before the height
    // is checked, or the 10 would show in widgetWidth below.
    EXPECT_THROW(view->resize(10, -1), kestrel::KestrelError);
    EXPECT_THROW(view->setScale(INFINITY), kestrel::KestrelError);
    EXPECT_THROW(view->setCenter(0, nan), kestrel::KestrelError);
    EXPECT_EQ(view->widgetWidth(), 0);
    EXPECT_EQ(view->centerY(), 0);
}

TEST_F(GameFieldViewTest, DisposeFreesTheCacheAndLeavesTheDevicesResourceList) {
    view->resize(300, 200);
    // Counted before the first frame, yet the total drops by one on dispose: the cache is on the
    // device's list before it has been drawn.
    const size_t resources = device().resourceCount();
    frame();
    ASSERT_NE(background().textureId(), 0);
    view->dispose();
    EXPECT_EQ(device().resourceCount(), resources - 1);
    EXPECT_EQ(Count(gpu().take(), "deleteTexture"), 1u);
}

}  // namespace
}  // namespace match3
