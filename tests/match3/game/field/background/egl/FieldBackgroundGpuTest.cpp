// The board background drawn on llvmpipe from the board store's numbered pictures: a board
// with blocked cells (mirrored inner corners) and pipes, through the cache and directly (equal
// within the tolerance), the unlocked camera's window frame, and the content view's clip. The
// frames are compared with images checked in under tests/data/field-background/;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include "display/support/GoldenImage.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/background/FieldViewRig.h"
#include "match3/game/field/view/GameFieldContentView.h"

namespace match3 {
namespace {

// A flat rectangle of one colour.
class Rect : public kestrel::DisplayObject {
public:
    Rect(double left, double top, double right, double bottom, double red, double green,
         double blue)
        : box_{left, top, right, bottom}, rgb_{red, green, blue} {}
    void doOwnRender(kestrel::Render2D& render) override {
        render.setTexture(0, render.empty_texture());
        render.pushColor(rgb_[0], rgb_[1], rgb_[2], 1, 1);
        render.drawQuad(box_[0], box_[1], box_[2], box_[3], 0, 0, 1, 1);
        render.popColor();
    }

private:
    double box_[4], rgb_[3];
};

class FieldBackgroundGpuTest : public ::testing::Test, public testsupport::FieldViewRig {
protected:
    FieldBackgroundGpuTest() : FieldViewRig(testsupport::FieldHarness::Gpu::Egl) {
        view->resize(harness.host().stage().drawableWidth(),
                     harness.host().stage().drawableHeight());
        // Whole-pixel edges also for the pipes at quarter cells: the target's flipped rows
        // break ties on pixel centres otherwise.
        view->setScale(2);
        view->setCenter(171, 114);
        cell(1, 1, CellType::Blocked);
        cell(0, 3, CellType::Blocked);
        cell(2, 4, CellType::Blocked);
        cell(1, 2, CellType::Fallthrough);
        cell(2, 0, CellType::Fallthrough, &Side::Right);
        board(0, 0, 3, 4);
        screen = kestrel::DisplayObject::Make();
        const double w = view->widgetWidth(), h = view->widgetHeight();
        backdrop = kestrel::DisplayObject::Make<Rect>(0, 0, w, h, 0.2, 0.3, 0.5);
        backdrop->appendChild(
            kestrel::DisplayObject::Make<Rect>(0, h * 0.4, w, h * 0.6, 0.1, 0.15, 0.25).get());
        screen->appendChild(backdrop.get());
        screen->appendChild(view.get());
        view->setBackgroundImage(backdrop.get());
    }
    ~FieldBackgroundGpuTest() override {
        view->removeFromParent();
        screen->dispose();
    }

    kestrel::DisplayObjectRef backdrop;
};

TEST_F(FieldBackgroundGpuTest, TheCachedBoardEqualsTheGoldenAndTheDirectPath) {
    const kestrel::Bitmap cached = picture();
    ASSERT_TRUE(background().valid());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(cached, "field-background/board"));
    // A moving camera whose window holds the whole board: nothing is cut, the frame around
    // the window lies outside the picture.
    harness.field().window.setWindow(228, 171, 4000, 4000);
    harness.field().window.setMoving(true);
    view->invalidateBackgroundPrerender();
    const kestrel::Bitmap direct = picture();
    ASSERT_FALSE(background().valid());
    const kestrel::testsupport::ImageDifference d =
        kestrel::testsupport::CompareImages(direct, cached);
    EXPECT_TRUE(kestrel::testsupport::WithinTolerance(d, int64_t{cached.width} * cached.height))
        << "worst " << d.worst << " at " << d.worstX << "," << d.worstY << ", " << d.beyondTwo
        << " pixels beyond 2";
}

TEST_F(FieldBackgroundGpuTest, TheUnlockedWindowIsFramedAndTheBoardCutToIt) {
    CameraWindow& window = harness.field().window;
    window.setUnlocked(true);
    window.setWindow(171, 114, 228, 171);
    view->setClipRect(window.clipRegion());
    view->setClipping(true);
    const kestrel::Bitmap shot = picture();
    ASSERT_TRUE(background().valid());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(shot, "field-background/unlocked"));
}

TEST_F(FieldBackgroundGpuTest, ClippingCutsTheContentAndItsChildrenButNotTheBackgroundOrCentre) {
    kestrel::AABB rect;
    rect.setFrom(57, 0, 228, 171);
    view->setClipRect(rect);
    view->setClipping(true);
    // A square across the clip rectangle's right edge, in world pixels, and one at the
    // widget's middle under the centre node, outside the rectangle.
    view->content().appendChild(
        kestrel::DisplayObject::Make<Rect>(171, 57, 285, 114, 1, 1, 0).get());
    view->center().appendChild(
        kestrel::DisplayObject::Make<Rect>(-20, 120, 20, 160, 0, 1, 1).get());
    EXPECT_TRUE(testsupport::MatchesFieldGolden(picture(), "field-background/content-clip"));
}

}  // namespace
}  // namespace match3
