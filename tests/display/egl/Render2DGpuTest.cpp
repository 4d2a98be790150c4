// The 2D renderer on OpenGL ES 3 over EGL (llvmpipe on machines without a GPU): each scene is
// read back and compared with the golden image drawn once on llvmpipe (rendered/), and its
// telling pixels with the values the renderer's rules give (channels within 2). The scenes
// simple enough to compute are in GoldenSceneGpuTest.cpp.

#include <gtest/gtest.h>

#include <cmath>

#include "display/egl/GpuRig.h"
#include "display/support/GoldenImage.h"

namespace kestrel {
namespace {

constexpr int kSize = 64;

struct Rgb {
    int r, g, b;
};

class Render2DGpu : public testsupport::GpuRig {
protected:
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * kSize + x) * 4;
        return {shot.pixels[i + 2], shot.pixels[i + 1], shot.pixels[i]};
    }
    void expectPixel(int x, int y, Rgb want) const {
        const Rgb got = at(x, y);
        EXPECT_LE(std::abs(got.r - want.r), 2) << x << "," << y << " r=" << got.r;
        EXPECT_LE(std::abs(got.g - want.g), 2) << x << "," << y << " g=" << got.g;
        EXPECT_LE(std::abs(got.b - want.b), 2) << x << "," << y << " b=" << got.b;
    }
    void fill(Render2D& r, double x1, double y1, double x2, double y2) {
        r.setTexture(0, r.empty_texture());
        r.drawQuad(x1, y1, x2, y2, 0, 0, 1, 1);
    }
};

TEST_F(Render2DGpu, PremultipliedColourAndAdditiveBlend) {
    scene([&](Render2D& r) {
        r.pushColor(1, 0, 0, 0.5, 1);
        fill(r, 0, 0, 32, 64);
        r.popColor();
        r.pushColor(1, 0, 0, 1, 1);
        fill(r, 32, 0, 64, 64);
        r.popColor();
        // Blend 0 adds: green over red gives yellow.
        r.pushColor(0, 1, 0, 1, 0);
        fill(r, 32, 32, 64, 64);
        r.popColor();
    });
    expectPixel(10, 10, {127, 0, 0});
    expectPixel(40, 10, {255, 0, 0});
    expectPixel(40, 40, {255, 255, 0});
}

TEST_F(Render2DGpu, AMirroredQuadAndNearestAndLinearTextures) {
    // Two texels: red on the left, blue on the right.
    int32_t texture =
        device.create_texture_rectangle(2, 1, RenderDevice::TEXTURE_FORMAT_BGRA, false);
    device.upload_texture(texture, Bitmap{2, 1, {0, 0, 255, 255, 255, 0, 0, 255}}, 0);
    scene([&](Render2D& r) {
        r.setTexture(0, texture);
        r.drawQuad(0, 0, 64, 32, 1, 0, 0, 1);  // mirrored: blue on the left
        device.set_sampler_state(0, RenderDevice::WRAP_CLAMP, RenderDevice::FILTER_NEAREST,
                                 RenderDevice::MIPFILTER_NONE);
        r.drawQuad(0, 32, 64, 64, 0, 0, 1, 1);
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/mirrored-linear-and-nearest"));
    expectPixel(2, 10, {0, 0, 255});
    expectPixel(61, 10, {255, 0, 0});
    // Linear filtering blends at the middle; nearest does not.
    const Rgb middle = at(32, 10);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
    expectPixel(30, 48, {255, 0, 0});
    expectPixel(33, 48, {0, 0, 255});
}

TEST_F(Render2DGpu, NestedAndRotatedClipRectangles) {
    scene([&](Render2D& r) {
        r.pushClipRect(8, 8, 40, 40);
        r.pushClipRect(24, 24, 56, 56);
        fill(r, 0, 0, 64, 64);
        r.popClipRect();
        r.popClipRect();
    });
    expectPixel(30, 30, {255, 255, 255});
    expectPixel(12, 12, {0, 0, 0});
    expectPixel(50, 50, {0, 0, 0});
    expectPixel(45, 30, {0, 0, 0});

    scene([&](Render2D& r) {
        Matrix2D turn;
        turn.translate(-32, -32);
        turn.rotate(M_PI / 4);
        turn.translate(32, 32);
        r.pushMatrix(turn);
        r.pushClipRect(16, 16, 48, 48);  // a diamond about the centre
        r.popMatrix();
        fill(r, 0, 0, 64, 64);
        r.popClipRect();
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/rotated-clip"));
    expectPixel(32, 32, {255, 255, 255});
    expectPixel(32, 12, {255, 255, 255});  // the diamond reaches 22.6 px up from the centre
    expectPixel(18, 18, {0, 0, 0});        // a corner of the unturned square is outside
}

TEST_F(Render2DGpu, ARotatedClipInsideAnAxisAlignedOne) {
    scene([&](Render2D& r) {
        r.pushClipRect(0, 0, 40, 64);
        Matrix2D turn;
        turn.translate(-32, -32);
        turn.rotate(M_PI / 4);
        turn.translate(32, 32);
        r.pushMatrix(turn);
        r.pushClipRect(16, 16, 48, 48);
        r.popMatrix();
        fill(r, 0, 0, 64, 64);
        r.popClipRect();
        // Only the outer clip is left.
        r.pushColor(1, 0, 0, 0.5, 1);
        fill(r, 0, 0, 64, 64);
        r.popColor();
        r.popClipRect();
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/rotated-clip-in-a-clip"));
    expectPixel(32, 32, {255, 128, 128});
    expectPixel(10, 10, {127, 0, 0});
    expectPixel(45, 32, {0, 0, 0});
}

TEST_F(Render2DGpu, ThreeHundredClipValidationsInAFrameKeepClippingRight) {
    scene([&](Render2D& r) {
        for (int i = 0; i < 300; ++i) {
            r.pushClipRect(i % kSize, 0, i % kSize + 1, 32);
            fill(r, 0, 0, kSize, kSize);
            r.popClipRect();
        }
        // After the stencil was cleared and values started again, a clip still holds.
        r.pushClipRect(0, 40, 8, 48);
        r.pushColor(1, 0, 0, 1, 1);
        fill(r, 0, 0, kSize, kSize);
        r.popColor();
        r.popClipRect();
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/clip-validations-300"));
    EXPECT_EQ(render->stencil_reference(), 301 - 255);
    for (int x = 0; x < kSize; x += 7)
        expectPixel(x, 10, {255, 255, 255});
    expectPixel(30, 36, {0, 0, 0});
    expectPixel(4, 44, {255, 0, 0});
    expectPixel(12, 44, {0, 0, 0});
}

TEST_F(Render2DGpu, ACustomMaskLimitsItsContent) {
    scene([&](Render2D& r) {
        r.set_custom_stencil(true);
        const int32_t ref = r.takeNextUnusedReferenceValue();
        device.set_stencil_reference(ref);
        device.set_stencil_actions(RenderDevice::COMPARE_NEVER, RenderDevice::STENCIL_SET,
                                   RenderDevice::STENCIL_SET, RenderDevice::STENCIL_SET);
        fill(r, 0, 0, 16, 64);
        device.set_stencil_actions(RenderDevice::COMPARE_EQUAL, RenderDevice::STENCIL_KEEP,
                                   RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
        fill(r, 0, 0, 64, 64);
        r.set_custom_stencil(false);
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/custom-mask"));
    expectPixel(8, 8, {255, 255, 255});
    expectPixel(30, 8, {0, 0, 0});
}

TEST_F(Render2DGpu, RenderToTexture) {
    int32_t target =
        device.create_texture_rectangle(16, 16, RenderDevice::TEXTURE_FORMAT_BGRA, true);
    scene([&](Render2D& r) {
        device.begin_render_to_texture(target, true);
        device.clear(0, 0, 0, 0, 1, 0, RenderDevice::CLEAR_MASK_ALL);
        r.push_projection();
        r.setOrtho2D(0, 0, 16, 16);
        r.pushColor(0, 0, 1, 1, 1);
        fill(r, 0, 0, 16, 8);  // the top half blue
        r.popColor();
        r.pop_projection();
        device.end_render_to_texture();
        r.setTexture(0, target);
        r.drawQuad(0, 0, 64, 64, 0, 0, 1, 1);
    });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/render-to-texture"));
    expectPixel(32, 10, {0, 0, 255});
    expectPixel(32, 50, {0, 0, 0});
}

}  // namespace
}  // namespace kestrel
