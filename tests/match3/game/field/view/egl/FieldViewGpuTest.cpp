// Field views drawn on llvmpipe. Slicing through the view container's stencil: each straight
// side and a diagonal one, a view cut away wholly followed by a view that the renderer's own
// clip rectangle still cuts, the 200 × 200 square of a view without a box, and a clipping
// camera drawing sliced views whole; and a wrapper drawing a view in its own space. The frames
// are compared with images drawn once and checked in under tests/data/field-views/;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/egl/GpuRig.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/game/field/view/GameObjectView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/Side.h"
#include "math/AABB.h"

namespace match3 {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 64;

// A flat square of the given colour from (from, from) to (from + size, from + size), with that
// square as its box unless `boxless`.
class SquareView : public ObjectView {
public:
    SquareView(uint32_t rgb, double from, double size, bool boxless)
        : rgb_(rgb), from_(from), size_(size), boxless_(boxless) {
        initializeObjectView();
        setSortLayer(SortLayer::Chip);
    }
    void doOwnRender(GameField*, kestrel::Render2D& render) override {
        render.pushColor(((rgb_ >> 16) & 255) / 255.0, ((rgb_ >> 8) & 255) / 255.0,
                         (rgb_ & 255) / 255.0, 1, 1);
        render.setTexture(0, render.empty_texture());
        render.drawQuad(from_, from_, from_ + size_, from_ + size_, 0, 0, 1, 1);
        render.popColor();
    }
    void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const override {
        if (boxless_)
            return;
        box.extendTransformed(matrix, from_, from_);
        box.extendTransformed(matrix, from_ + size_, from_ + size_);
    }

private:
    uint32_t rgb_;
    double from_;
    double size_;
    bool boxless_;
};

class FieldViewGpuTest : public kestrel::testsupport::GpuRig {
protected:
    FieldViewGpuTest() : GpuRig(kWidth, kHeight) {}

    SquareView& square(uint32_t rgb, double x, double y, double from = 0, double size = 20,
                       bool boxless = false) {
        views.push_back(std::make_unique<SquareView>(rgb, from, size, boxless));
        SquareView& v = *views.back();
        v.setToken(&issuer.take());
        v.matrix().translate(x, y);
        container.addView(v);
        return v;
    }
    // Five squares in a row, each sliced through its centre: left, right, top, bottom and the
    // diagonal right-bottom side cut away.
    void slicedRow() {
        const char* sides[] = {"left", "right", "top", "bottom", "rightbottom"};
        const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x3060FF, 0xFFFF00, 0xFF00FF};
        for (int i = 0; i < 5; ++i) {
            const double x = 8 + i * 30;
            square(colours[i], x, 20).startSlice(x + 10, 30, *Side::Find(sides[i]));
        }
    }
    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(shot, "field-views/" + name);
    }

    OrderTokenPool pool;
    OrderTokenIssuer issuer{pool};
    CameraWindow camera;
    ViewContainer container{nullptr, issuer, camera};
    std::vector<std::unique_ptr<SquareView>> views;
};

TEST_F(FieldViewGpuTest, SlicesByEachStraightSideAndADiagonal) {
    slicedRow();
    scene([&](kestrel::Render2D& r) { container.render(r); });
    EXPECT_TRUE(matches("sides"));
}

TEST_F(FieldViewGpuTest, AClippingCameraDrawsSlicedViewsWhole) {
    slicedRow();
    camera.setMoving(true);
    scene([&](kestrel::Render2D& r) { container.render(r); });
    EXPECT_TRUE(matches("camera-clips"));
}

// The first square lies wholly beyond its slice line; the second is cut by the clip rectangle
// at x = 80 as if nothing had been sliced before it.
TEST_F(FieldViewGpuTest, AnEmptyBoxDrawsNothingAndLaterViewsAreClippedNormally) {
    square(0xFF0000, 20, 20).startSlice(50, 0, Side::Left);
    square(0x00FF00, 70, 20);
    scene([&](kestrel::Render2D& r) {
        r.pushClipRect(0, 0, 80, kHeight);
        container.render(r);
        r.popClipRect();
    });
    EXPECT_TRUE(matches("empty-then-clipped"));
}

// A view without a box covering far more than its 200 × 200 square around the origin, scaled
// by a quarter and sliced through its origin: what shows is the square's right half, 25 × 50
// pixels.
TEST_F(FieldViewGpuTest, AViewWithoutABoxIsCutToTheDefaultSquare) {
    SquareView& big = square(0x00C0FF, 0, 0, -400, 800, true);
    big.matrix().scale(0.25, 0.25);
    big.matrix().translate(80, 32);
    big.startSlice(80, 0, Side::Left);
    scene([&](kestrel::Render2D& r) { container.render(r); });
    EXPECT_TRUE(matches("default-square"));
}

// A wrapper shows its view at the wrapper's own place and at half opacity, whatever the field
// transform the view had: a half-bright red square at (40, 20), nothing at (500, 500).
TEST_F(FieldViewGpuTest, AWrapperDrawsItsViewInItsOwnSpace) {
    views.push_back(std::make_unique<SquareView>(0xFF0000, 0, 20, false));
    SquareView& loose = *views.back();
    loose.matrix().translate(500, 500);
    loose.prerender();
    auto root = kestrel::DisplayObject::Make<GameObjectView>();
    auto wrapper = kestrel::DisplayObject::Make<FieldObjectViewWrapper>(nullptr, &loose);
    root->appendChild(wrapper.get());
    wrapper->transform().setX(40);
    wrapper->transform().setY(20);
    wrapper->setAlpha(0.5);
    scene([&](kestrel::Render2D& r) { r.render(root.get()); });
    root->dispose();
    EXPECT_TRUE(matches("wrapper"));
}

}  // namespace
}  // namespace match3
