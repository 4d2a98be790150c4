// The liquid shader on the GPU (llvmpipe over EGL, WebGL 2 in the browser page): a column of
// liquid records drawn by the liquid renderer with the test's own textures, two-column
// gradients whose rows step evenly and a flat refraction texture, so that linear filtering is
// a plain interpolation that the model of the fragment stage in tests/tools/liquid_golden.py
// reproduces. The pixels match that model within 2 per channel, for alpha 1 and 0.5; pixels
// above the surface and outside the records stay the black of the clear.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "display/egl/GpuRig.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/liquid/LiquidGolden.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/liquid/LiquidRig.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "render/Bitmap.h"
#include "render/RenderProgram.h"

namespace match3 {
namespace {

namespace golden = liquid_golden;
using kestrel::RenderDevice;

class LiquidShaderGpu : public kestrel::testsupport::GpuRig {
protected:
    LiquidShaderGpu() : GpuRig(128, 256) {}

    int32_t texture(int width, const std::vector<std::array<int, 4>>& rgba) {
        const int height = static_cast<int>(rgba.size()) / width;
        kestrel::Bitmap bitmap{width, height, {}};
        for (const auto& t : rgba)
            for (int k : {2, 1, 0, 3})
                bitmap.pixels.push_back(static_cast<uint8_t>(t[static_cast<size_t>(k)]));
        const int32_t id =
            device.create_texture_2d(width, height, RenderDevice::TEXTURE_FORMAT_BGRA, false);
        device.upload_texture(id, bitmap, 0);
        return id;
    }

    void draw(double alpha, const std::vector<golden::Pixel>& pixels) {
        const golden::Board& b = golden::Boards[golden::PixelBoard];
        testsupport::LiquidRig rig(b.rows);
        for (const auto& l : b.liquid)
            rig.liquid(l.row, l.column, l.type, l.level);
        rig.start();
        kestrel::RenderProgram program(device, LiquidRenderer::VS, LiquidRenderer::FS);
        LiquidRenderer renderer(nullptr, alpha, SortLayer::LiquidLayerBack);
        renderer.initializeFromEngine(rig.field());
        const FieldFrame& frame = rig.field().activeFrame;
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r)
            for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
                renderer.onCellLoaded(r, c);
        for (double dt : golden::PixelSteps)
            renderer.update(dt);
        renderer.setDrawSources(&program, texture(2, golden::Gradient1),
                                texture(2, golden::Gradient2),
                                texture(2, {golden::Refraction, golden::Refraction,
                                            golden::Refraction, golden::Refraction}));
        const double s = golden::PixelCell / GameConstants::DefaultCellSize;
        scene([&](kestrel::Render2D& r) {
            r.pushMatrix(kestrel::Matrix2D(s, 0, golden::PixelOriginX, 0, s, golden::PixelOriginY));
            renderer.render(nullptr, r);
            r.popMatrix();
        });
        for (const golden::Pixel& p : pixels) {
            const size_t i = (static_cast<size_t>(p.y) * 128 + static_cast<size_t>(p.x)) * 4;
            const int got[3] = {shot.pixels[i + 2], shot.pixels[i + 1], shot.pixels[i]};
            for (size_t k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(got[k] - (p.drawn ? p.rgba[k] : 0)), 2)
                    << "pixel " << p.x << "," << p.y << " channel " << k << " got " << got[k];
        }
    }
};

TEST_F(LiquidShaderGpu, OpaqueLayerMatchesTheFragmentModel) {
    draw(1, golden::PixelsOpaque);
}

TEST_F(LiquidShaderGpu, HalfTransparentLayerMatchesTheFragmentModel) {
    draw(0.5, golden::PixelsHalf);
}

}  // namespace
}  // namespace match3
