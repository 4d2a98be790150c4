/*
 * Checks when the field background renders its layout into a texture, when it reuses that texture
 * and when the layout is drawn directly. Most tests draw whole frames through the rig, count the
 * recorded GPU commands by prefix and ask the background whether its cache is valid. The rig
 * empties the record before each frame, so a count belongs to that frame alone. Tests of
 * invalidation therefore draw one frame first to fill the cache, change something, and judge the
 * next frame.
 */
#include "match3/game/field/background/FieldBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/render/Render2D.h"
#include "match3/game/field/background/FieldViewRig.h"
#include "render/RenderDevice.h"

namespace match3 {
namespace {

class FieldBackgroundTest : public ::testing::Test, public testsupport::FieldViewRig {
protected:
    FieldBackgroundTest() {
        view->resize(1080, 1920);
        view->setScale(1);
        // The bounds are inclusive, so this makes 9 by 9 normal cells. It also sets the loaded
        // frame and rebuilds the layout, so each test starts with something to draw.
        board(0, 0, 8, 8);
    }
};

TEST(FieldBackgroundSideTest, TextureSidesArePowersOfTwoWithinTheGpuLimit) {
    const double inf = std::numeric_limits<double>::infinity();
    // The size is cut to whole pixels before it is rounded up to a power of two: 1024.9 stays at
    // 1024 while 1025 goes to 2048. Zero, negative and fractional sizes below one give a side of
    // 1. A result of 0 means that no texture fits, as for 4097 under a limit of 4096, for NaN and
    // for infinity.
    const struct {
        double size;
        int32_t limit, side;
    } cases[] = {
        {1080, 4096, 2048},      {1920, 4096, 2048}, {1024, 4096, 1024}, {1024.9, 4096, 1024},
        {1025, 4096, 2048},      {1, 4096, 1},       {1.5, 4096, 1},     {4096, 4096, 4096},
        {4097, 4096, 0},         {0.5, 4096, 1},     {0, 4096, 1},       {-3, 4096, 1},
        {std::nan(""), 4096, 0}, {inf, 4096, 0},     {1e300, 4096, 0},   {300, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldBackground::TextureSide(c.size, c.limit), c.side) << c.size;
}

TEST_F(FieldBackgroundTest, ATallWidgetGetsATwoThousandSquareTargetAndAStillFrameIsOneDraw) {
    const auto first = frame();
    EXPECT_TRUE(background().valid());
    EXPECT_EQ(background().textureWidth(), 2048);
    EXPECT_EQ(background().textureHeight(), 2048);
    EXPECT_EQ(Count(first, "createTexture"), 1u);
    EXPECT_EQ(Count(first, "renderTarget"), 1u);
    // Without a background image the layout lies over an opaque white clear.
    EXPECT_EQ(Count(first, "clear 1 1 1 1 "), 1u);
    // Nothing changed since the first frame, so the cached texture is drawn as one quad and no
    // target is bound.
    const auto still = frame();
    EXPECT_EQ(Count(still, "draw "), 1u);
    EXPECT_EQ(Count(still, "renderTarget"), 0u);
}

TEST_F(FieldBackgroundTest, TheStillQuadCoversTheWidgetAndSamplesItsPartOfTheTarget) {
    frame();
    ASSERT_TRUE(background().valid());
    kestrel::Render2D& render = harness.scene().renderer();
    kestrel::RenderDevice& d = device();
    d.begin();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(0, 0, 1080, 1920);
    background().render(render);
    // The quad's four vertices (x, y, u, v and the colour, 20 bytes each) lie just before the
    // batch a marker polygon opens.
    const int32_t marker = render.beginPolygon(4, 2);
    // Read after the marker polygon is opened but before its vertices are added, so this is the
    // byte position where the background's quad ends.
    const int32_t end = d.streaming.vertex_ptr;
    for (int i = 0; i < 4; ++i)
        render.addVertex(0, 0, 0, 0);
    render.addTriangle(marker, marker + 1, marker + 2);
    render.addTriangle(marker + 1, marker + 2, marker + 3);
    // The target is 2048 square but the widget fills only its corner, so the texture coordinates
    // stop at 1080 / 2048 = 0.527 across and 1920 / 2048 = 0.9375 down.
    const double want[4][4] = {{0, 0, 0, 0},
                               {1080, 0, 1080.0 / 2048, 0},
                               {0, 1920, 0, 1920.0 / 2048},
                               {1080, 1920, 1080.0 / 2048, 1920.0 / 2048}};
    for (int i = 0; i < 4; ++i) {
        // Counts back from the end: vertex 0 starts 80 bytes before it and vertex 3 starts 20
        // bytes before it.
        const int32_t at = end - (4 - i) * 20;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(d.buffer.loadF32(at + 4 * k), want[i][k]) << i << ", " << k;
    }
    render.end();
    d.present();
}

TEST_F(FieldBackgroundTest, AResizeWithinTheSamePowersOfTwoKeepsTheTarget) {
    frame();
    const int32_t texture = background().textureId();
    // 1100 and 1500 both still round up to 2048, so the texture is kept, but its contents are
    // rendered again for the new size.
    view->resize(1100, 1500);
    const auto same = frame();
    EXPECT_EQ(background().textureId(), texture);
    EXPECT_EQ(Count(same, "createTexture"), 0u);
    EXPECT_EQ(Count(same, "renderTarget"), 1u);
    // 1024 is itself a power of two and is not rounded up, so the 2048 texture is deleted and a
    // smaller one created.
    view->resize(1024, 1024);
    const auto smaller = frame();
    EXPECT_EQ(Count(smaller, "deleteTexture"), 1u);
    EXPECT_EQ(Count(smaller, "createTexture"), 1u);
    EXPECT_EQ(background().textureWidth(), 1024);
    EXPECT_EQ(background().textureHeight(), 1024);
}

TEST_F(FieldBackgroundTest, AfterAContextLossTheNextFrameRendersTheCacheAgain) {
    frame();
    background().on_context_lost(device());
    EXPECT_EQ(background().textureId(), 0);
    EXPECT_FALSE(background().valid());
    // Acquiring the context reports no error and leaves the work to the next frame, which creates
    // the texture and fills it.
    EXPECT_EQ(background().on_context_acquired(device()), nullptr);
    const auto again = frame();
    EXPECT_TRUE(background().valid());
    EXPECT_EQ(Count(again, "createTexture"), 1u);
    EXPECT_EQ(Count(again, "renderTarget"), 1u);
}

TEST_F(FieldBackgroundTest, AMovedScreenBackgroundInvalidatesTheCacheAnUnchangedOneDoesNot) {
    // This local hides the rig's member of the same name, which stays empty. Frames therefore
    // still draw the view alone, and the tree only supplies the transforms between image and view.
    kestrel::DisplayObjectRef screen = kestrel::DisplayObject::Make();
    kestrel::DisplayObjectRef image = kestrel::DisplayObject::Make();
    screen->appendChild(image.get());
    screen->appendChild(view.get());
    view->setBackgroundImage(image.get());
    frame();
    EXPECT_EQ(Count(frame(), "renderTarget"), 0u);
    image->transform().setX(5);
    EXPECT_EQ(Count(frame(), "renderTarget"), 1u);
    EXPECT_EQ(Count(frame(), "renderTarget"), 0u);
    // Moving both together keeps the relative transform.
    screen->transform().setY(40);
    EXPECT_EQ(Count(frame(), "renderTarget"), 0u);
    // The rig's destructor looks after the view, so the view leaves the screen before the screen
    // is disposed.
    view->removeFromParent();
    screen->dispose();
}

TEST_F(FieldBackgroundTest, WhileTheCameraMovesTheLayoutIsDrawnDirectly) {
    frame();
    harness.field().window.setMoving(true);
    view->setCenter(3, 0);
    const auto moving = frame();
    EXPECT_FALSE(background().valid());
    EXPECT_EQ(Count(moving, "renderTarget"), 0u);
    // Once the camera rests, the next frame fills the cache again, exactly once.
    harness.field().window.setMoving(false);
    EXPECT_EQ(Count(frame(), "renderTarget"), 1u);
    EXPECT_TRUE(background().valid());
}

TEST_F(FieldBackgroundTest, AWidgetWiderThanTheLargestTextureKeepsNoCacheAndDrawsDirectly) {
    // Both 1080 and 1920 round up past 1024, so no texture can hold the widget and the layout's
    // sprites are drawn straight to the frame.
    gpu().setMaxTextureSize(1024);
    const auto direct = frame();
    EXPECT_FALSE(background().valid());
    EXPECT_EQ(background().textureId(), 0);
    EXPECT_EQ(Count(direct, "createTexture"), 0u);
    EXPECT_EQ(Count(direct, "renderTarget"), 0u);
    EXPECT_GT(Count(direct, "draw "), 0u);
    // A side below one pixel still gets a target, one pixel wide.
    gpu().setMaxTextureSize(4096);
    view->resize(0.5, 300);
    frame();
    EXPECT_TRUE(background().valid());
    EXPECT_NE(background().textureId(), 0);
    EXPECT_EQ(background().textureWidth(), 1);
    EXPECT_EQ(background().textureHeight(), 512);
}

}  // namespace
}  // namespace match3
