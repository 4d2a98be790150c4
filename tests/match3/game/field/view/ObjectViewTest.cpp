/*
 * Checks a view's own behaviour through the rig: its place in the view tree, the matrix and alpha
 * it inherits, its moving count, cloning and slicing. The tree tests call addChild and removeChild
 * directly, while the matrix and slice tests register views with the rig's container, whose
 * prepare() or render() does the work. A cut view is read back from the frame's vertices: four for
 * the stencilled box, then four for its own quad.
 */
#include "match3/game/field/view/ObjectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "error/KestrelError.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewRig.h"
#include "match3/level/Side.h"
#include "math/AABB.h"

namespace match3 {
namespace {

using testsupport::NumberedView;

// A view whose content is its 10 × 10 quad, so its slice box is that quad in field space.
class BoxedView : public NumberedView {
public:
    using NumberedView::NumberedView;
    void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const override {
        box.extendTransformed(matrix, 0, 0);
        box.extendTransformed(matrix, 10, 10);
    }
};

class MovingView : public NumberedView {
public:
    using NumberedView::NumberedView;
    void onMovingChanged(bool isMoving) override { told.push_back(isMoving); }
    std::vector<bool> told;
};

class ObjectViewTest : public testsupport::ViewRig {
protected:
    BoxedView& boxed(double x, double y) {
        // Held by unique_ptr so that a returned reference stays valid when a later call grows the
        // vector, as when a parent and then a child are made.
        boxes.push_back(std::make_unique<BoxedView>(100 + static_cast<int>(boxes.size()), nullptr));
        BoxedView& v = *boxes.back();
        v.setSortLayer(400);
        v.setToken(&issuer.take());
        v.matrix().translate(x, y);
        return v;
    }
    // left, top, right, bottom of four vertices from `from`.
    static std::array<double, 4> Box(const kestrel::testsupport::Drawn& drawn, size_t from) {
        // Starts inside out so that the first vertex replaces all four bounds; with no vertex at
        // or after `from` it stays inside out and equals no expected box.
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        for (size_t i = from; i < from + 4 && i < drawn.vertices.size(); ++i) {
            box[0] = std::min(box[0], drawn.vertices[i][0]);
            box[1] = std::min(box[1], drawn.vertices[i][1]);
            box[2] = std::max(box[2], drawn.vertices[i][0]);
            box[3] = std::max(box[3], drawn.vertices[i][1]);
        }
        return box;
    }
    // As a member of the derived fixture this is destroyed before the rig's container, so a box
    // still registered at the end of a test can leave a container that still exists.
    std::vector<std::unique_ptr<BoxedView>> boxes;
};

TEST_F(ObjectViewTest, AddChildRefusesCyclesAndKeepsTheTree) {
    NumberedView& root = view(400);
    NumberedView& middle = view(400);
    NumberedView& leaf = view(400);
    root.addChild(middle);
    middle.addChild(leaf);
    const std::pair<NumberedView*, NumberedView*> cycles[] = {
        {&middle, &middle}, {&leaf, &middle}, {&leaf, &root}};
    for (const auto& [under, child] : cycles) {
        SCOPED_TRACE(std::to_string(child->number()) + " under " + std::to_string(under->number()));
        try {
            under->addChild(*child);
            FAIL() << "accepted";
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), "view_cycle");
            EXPECT_STREQ(e.what(), "a view cannot be added under itself or one of its descendants");
        }
    }
    // The refusals must come before any relinking, so the links of the chain root, middle, leaf
    // are still those made above.
    EXPECT_EQ(root.getParent(), nullptr);
    EXPECT_EQ(middle.getParent(), &root);
    EXPECT_EQ(leaf.getParent(), &middle);
    EXPECT_EQ(root.firstChild(), &middle);
    EXPECT_EQ(middle.firstChild(), &leaf);
}

TEST_F(ObjectViewTest, ChildrenGoToTheHeadAndMoveBetweenParents) {
    NumberedView& a = view(400);
    NumberedView& b = view(400);
    NumberedView& c = view(400);
    NumberedView& d = view(400);
    a.addChild(b);
    a.addChild(c);
    EXPECT_EQ(a.firstChild(), &c);
    EXPECT_EQ(c.sibling(), &b);
    d.addChild(c);
    EXPECT_EQ(a.firstChild(), &b);
    EXPECT_EQ(b.sibling(), nullptr);
    EXPECT_EQ(c.getParent(), &d);
    EXPECT_THROW(a.removeChild(c), kestrel::KestrelError);
    a.destroy();
    EXPECT_EQ(b.getParent(), nullptr);
    EXPECT_EQ(a.firstChild(), nullptr);
}

TEST_F(ObjectViewTest, PrerenderConcatenatesParentFirst) {
    NumberedView& parent = view(400);
    NumberedView& child = view(SortLayer::AfterParent);
    parent.addChild(child);
    parent.matrix().scale(2, 3);
    parent.matrix().translate(10, 20);
    parent.setAlpha(0.5);
    child.matrix().translate(1, 1);
    child.setAlpha(0.5);
    container.addView(parent);
    container.addView(child);
    container.prepare();
    // The parent's scale and offset act on the child's offset: x is 2 * 1 + 10 = 12 and y is 3 * 1
    // + 20 = 23. Concatenating the other way round would give 11 and 21. Alpha multiplies to 0.5 *
    // 0.5 = 0.25, which is exact in binary and allows EXPECT_EQ.
    const kestrel::Matrix2D expected(2, 0, 12, 0, 3, 23);
    EXPECT_TRUE(child.concatenatedMatrix().isElementwiseEqual(expected))
        << child.concatenatedMatrix().toString();
    EXPECT_EQ(child.concatenatedAlpha(), 0.25);
}

TEST_F(ObjectViewTest, MovingCountTellsEveryChange) {
    MovingView v(0, nullptr);
    v.addMoving();
    v.addMoving();
    v.removeMoving();
    v.removeMoving();
    // The count runs 1, 2, 1, 0 and each call reports whether it is above zero, so the first
    // removal still tells true.
    EXPECT_EQ(v.told, std::vector<bool>({true, true, true, false}));
    EXPECT_FALSE(v.moving());
}

TEST_F(ObjectViewTest, CloneOfThePlainKindIsRefusedByName) {
    try {
        view(400).clone();
        FAIL() << "cloned";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "view not cloneable: match3::testsupport::NumberedView");
    }
}

// `x` and `y` are the cut in field space. A one-sided cut depends only on its own coordinate, x
// for left and right, y for top and bottom, so the cases leave the other at 0.
struct SliceCase {
    const char* side;
    double x, y;
    std::array<double, 4> box;  // the stencilled box; empty when right < left
};

// The view's quad covers (100, 100) to (110, 110) in field space.
TEST_F(ObjectViewTest, SlicesCutTheStencilBoxOnTheirSide) {
    const SliceCase cases[] = {
        {"left", 105, 0, {105, 100, 110, 110}},
        {"right", 105, 0, {100, 100, 105, 110}},
        {"top", 0, 105, {100, 105, 110, 110}},
        {"bottom", 0, 105, {100, 100, 110, 105}},
        {"rightbottom", 105, 105, {100, 100, 105, 105}},
        {"lefttop", 103, 107, {103, 107, 110, 110}},
        {"left", 120, 0, {0, 0, -1, -1}},
        {"bottom", 0, 90, {0, 0, -1, -1}},
    };
    BoxedView& v = boxed(100, 100);
    container.addView(v);
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
        // A new slice replaces the previous one on the same view; if cuts added up, right at 105
        // after left at 105 would leave no width.
        v.startSlice(c.x, c.y, *Side::Find(c.side));
        int32_t references = -1;
        const kestrel::testsupport::Drawn drawn = frame([&] {
            const int32_t before = render.stencil_reference();
            container.render(render);
            references = render.stencil_reference() - before;
        });
        // Left at 120 lies beyond the quad's right edge 110, and bottom at 90 above its top 100,
        // so nothing remains and neither stencil nor view is drawn.
        if (c.box[2] < c.box[0]) {
            EXPECT_TRUE(drawn.vertices.empty());
            continue;
        }
        ASSERT_EQ(drawn.vertices.size(), 8u);
        EXPECT_EQ(Box(drawn, 0), c.box);
        // The view's own quad is sent whole; the cut comes from the stencil, which takes one new
        // reference value.
        EXPECT_EQ(Box(drawn, 4), (std::array<double, 4>{100, 100, 110, 110}));
        EXPECT_EQ(references, 1);
    }
}

TEST_F(ObjectViewTest, AnAncestorsSliceCutsItsDescendants) {
    BoxedView& parent = boxed(100, 100);
    BoxedView& child = boxed(0, 0);
    // A view on the Hide layer draws nothing itself, so the eight vertices are the child's stencil
    // and quad, cut at the parent's 104.
    parent.setSortLayer(SortLayer::Hide);
    parent.addChild(child);
    parent.startSlice(0, 104, Side::Top);
    container.addView(parent);
    container.addView(child);
    const kestrel::testsupport::Drawn drawn = frame([&] { container.render(render); });
    ASSERT_EQ(drawn.vertices.size(), 8u);
    EXPECT_EQ(Box(drawn, 0), (std::array<double, 4>{100, 104, 110, 110}));
}

TEST_F(ObjectViewTest, AViewWithoutABoxIsStencilledWithTheDefaultSquare) {
    NumberedView& v = view(400);
    v.matrix().translate(300, 200);
    v.startSlice(350, 0, Side::Right);
    container.addView(v);
    const kestrel::testsupport::Drawn drawn = frame([&] { container.render(render); });
    ASSERT_EQ(drawn.vertices.size(), 8u);
    // The left, top and bottom edges lie 100 from the view's position (300, 200), and the cut at
    // 350 replaces the right edge.
    EXPECT_EQ(Box(drawn, 0), (std::array<double, 4>{200, 100, 350, 300}));
}

TEST_F(ObjectViewTest, AClippingCameraDrawsSlicedViewsWhole) {
    BoxedView& v = boxed(100, 100);
    v.startSlice(105, 0, Side::Left);
    container.addView(v);
    // While the camera moves no slice stencil is written, so only the quad's four vertices come
    // out.
    camera.setMoving(true);
    int32_t references = -1;
    const kestrel::testsupport::Drawn drawn = frame([&] {
        const int32_t before = render.stencil_reference();
        container.render(render);
        references = render.stencil_reference() - before;
    });
    ASSERT_EQ(drawn.vertices.size(), 4u);
    EXPECT_EQ(Box(drawn, 0), (std::array<double, 4>{100, 100, 110, 110}));
    EXPECT_EQ(references, 0);
}

// After a sliced view (drawn or cut away wholly) the next view is clipped by the renderer's own
// clip rectangle again: its draw writes the clip stencil afresh.
TEST_F(ObjectViewTest, ViewsAfterASlicedOneSeeTheNormalClipping) {
    for (const double sliceAt : {105.0, 120.0}) {
        SCOPED_TRACE(sliceAt);
        for (auto& b : boxes)
            container.removeView(*b);
        clearViews();
        BoxedView& sliced = boxed(100, 100);
        NumberedView& plain = view(400);
        sliced.startSlice(sliceAt, 0, Side::Left);
        container.addView(sliced);
        container.addView(plain);
        drawLog.clear();
        frame([&] {
            render.pushClipRect(0, 0, 800, 600);
            const int32_t before = render.stencil_reference();
            container.render(render);
            // At 105 the slice takes one reference value and the plain view's clip stencil
            // another, so the value rises by 2. At 120 the sliced view is skipped and only the
            // plain view's clip adds 1.
            EXPECT_EQ(render.stencil_reference(), before + (sliceAt < 110 ? 2 : 1));
            EXPECT_TRUE(render.clipping_valid());
            render.popClipRect();
        });
        EXPECT_EQ(drawLog, std::vector<int>({plain.number()}));
    }
}

}  // namespace
}  // namespace match3
