// The nuke's palette program on OpenGL ES 3 over EGL (llvmpipe): a quad drawn through it takes,
// pixel by pixel, the palette colour of its column at phase + Mul d^(1 / Exp), d the pixel's
// distance in cells from the centre, wrapping down the palette; the same with the drawing
// matrix's inverse moving the centre.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "error/KestrelError.h"
#include "match3/game/field/effect/NukePaletteProgram.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"
#include "render/scene/Matrix3D.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

using D = kestrel::RenderDevice;
constexpr int32_t Size = 16;
constexpr int32_t Rows = 4;

const kestrel::VertexDescriptor Layout(5, {{0, 0, D::VBO_FORMAT_FLOAT2},
                                           {1, 2, D::VBO_FORMAT_FLOAT2},
                                           {2, 4, D::VBO_FORMAT_BYTES4}});

// Palette pixel (column, row) as B, G, R, A.
uint8_t Channel(int32_t column, int32_t row, int32_t channel) {
    const uint8_t bgra[4] = {200, static_cast<uint8_t>(row * 60 + 20),
                             static_cast<uint8_t>(column * 30), 255};
    return bgra[channel];
}

class NukePaletteProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(GEMVALE_ASAN)
        // A process that made and dropped its own EGL context ends with the software driver's
        // threads still about, and the leak checker then fails at exit instead of surveying it.
        GTEST_SKIP() << "an EGL context of its own is not leak-checked";
#endif
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previous_ = kestrel::platform::IRenderHost::install(&host);
        device.initialize(Size, Size, 0, true);
        try {
            host.deliverDue();
        } catch (const kestrel::KestrelError& e) {
            FAIL() << e.toString();
        }
        kestrel::Promise::ProcessAll();
        ASSERT_TRUE(device.check_context());
    }
    void TearDown() override {
        kestrel::platform::IRenderHost::install(previous_);
    }

    int32_t texture(int32_t width, int32_t height, std::vector<uint8_t> pixels) {
        const int32_t id =
            device.create_texture_rectangle(width, height, D::TEXTURE_FORMAT_BGRA, false);
        device.upload_texture(id, kestrel::Bitmap{width, height, std::move(pixels)}, 0);
        return id;
    }

    void quad() {
        const int32_t base = device.streaming.add_batch(4, 6);
        const float corners[4][4] = {
            {0, 0, 0, 0}, {Size, 0, 1, 0}, {Size, Size, 1, 1}, {0, Size, 0, 1}};
        int32_t at = device.streaming.vertex_ptr;
        for (const auto& c : corners) {
            for (float v : c) {
                device.buffer.storeF32(at, v);
                at += 4;
            }
            device.buffer.storeI32(at, -1);  // white, opaque
            at += 4;
        }
        const int32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            device.buffer.storeU16(device.streaming.index_ptr + 2 * i,
                                   static_cast<uint16_t>(base + order[i]));
    }

    // Draws the quad with the drawing matrix's inverse moving points by (shiftX, shiftY).
    kestrel::Bitmap draw(double phase, double mul, double exp, int32_t column, double shiftX,
                         double shiftY) {
        kestrel::RenderProgram program(device, NukePaletteProgram::VS, NukePaletteProgram::FS);
        std::vector<uint8_t> palette;
        for (int32_t row = 0; row < Rows; ++row)
            for (int32_t c = 0; c < NukePaletteProgram::PaletteColumns; ++c)
                for (int32_t k = 0; k < 4; ++k)
                    palette.push_back(Channel(c, row, k));
        const int32_t paletteId = texture(NukePaletteProgram::PaletteColumns, Rows, palette);
        const int32_t white = texture(1, 1, {255, 255, 255, 255});
        kestrel::Matrix3D screen;
        screen.build_ortho2d(0, Size, 0, Size, -1, 1);
        device.begin();
        device.streaming.set_enabled(true);
        device.streaming.set_vertex_descriptor(&Layout);
        device.set_blend(D::BLEND_ONE, D::BLEND_ONE_MINUS_SRC_ALPHA);
        device.set_depth(false, D::COMPARE_ALWAYS);
        device.clear(0, 0, 0, 0, 1, 0, D::CLEAR_MASK_ALL);
        device.set_vertex_matrix(0, screen);
        device.set_vertex_constant(4, 1, 0, shiftX, 0);
        device.set_vertex_constant(5, 0, 1, shiftY, 0);
        device.set_vertex_constant(6, 0, 0, 0, 1);
        device.set_vertex_constant(7, 8, 8, 0.25, 0);
        device.set_fragment_constant(0, phase, mul, 1 / (2 * exp), 0);
        device.set_fragment_constant(1, 0, 0, (column + 0.5) / 8, 0);
        device.set_program(program.program_id());
        device.set_sampler_state(0, D::WRAP_CLAMP, D::FILTER_NEAREST, D::MIPFILTER_NONE);
        device.set_sampler_state(NukePaletteProgram::PaletteSlot, D::WRAP_REPEAT, D::FILTER_NEAREST,
                                 D::MIPFILTER_NONE);
        device.set_texture(0, white);
        device.set_texture(NukePaletteProgram::PaletteSlot, paletteId);
        quad();
        device.set_texture(NukePaletteProgram::PaletteSlot, 0);
        device.set_texture(0, 0);
        return device.present_for_screenshot();
    }

    // Every pixel against the formula; those whose palette coordinate lies within a hair of a
    // row's edge are not judged. `upright`: row py of the shot is y = py.
    void expectPalette(const kestrel::Bitmap& shot, double phase, double mul, double exp,
                       int32_t column, double shiftX, double shiftY, bool upright) {
        ASSERT_EQ(shot.width, Size);
        ASSERT_EQ(shot.height, Size);
        int judged = 0;
        int wrong = 0;
        for (int32_t py = 0; py < Size; ++py)
            for (int32_t px = 0; px < Size; ++px) {
                const double x = px + 0.5 + shiftX;
                const double y = (upright ? py : Size - 1 - py) + 0.5 + shiftY;
                const double d = std::hypot(8 - x, 8 - y) / 4;
                const double offset = phase + mul * std::pow(d, 1 / exp);
                const double place = (offset - std::floor(offset)) * Rows;
                if (std::abs(place - std::round(place)) < 0.02)
                    continue;
                const int32_t row = static_cast<int32_t>(std::floor(place)) % Rows;
                ++judged;
                for (int32_t k = 0; k < 4; ++k) {
                    const int got = shot.pixels[(py * Size + px) * 4 + k];
                    if (std::abs(got - Channel(column, row, k)) > 1 && wrong++ < 8)
                        ADD_FAILURE() << "pixel " << px << "," << py << " channel " << k << ": "
                                      << got << " instead of " << int(Channel(column, row, k));
                }
            }
        EXPECT_GT(judged, Size * Size / 2);
        EXPECT_EQ(wrong, 0);
    }

    kestrel::platform::EglRenderHost host;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    D device;
};

TEST_F(NukePaletteProgramTest, PixelsTakeThePaletteRowAtTheirDistanceFromTheCentre) {
    struct Case {
        double phase, mul, exp;
        int32_t column;
    };
    for (const Case& c : {Case{0.1, 0.25, 1, 3}, Case{0.6, 0.5, 2, 0}, Case{2.3, 1, 0.5, 7}}) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + ", exp " + std::to_string(c.exp));
        const kestrel::Bitmap shot = draw(c.phase, c.mul, c.exp, c.column, 0, 0);
        expectPalette(shot, c.phase, c.mul, c.exp, c.column, 0, 0, true);
    }
}

TEST_F(NukePaletteProgramTest, TheInverseRowsMapPointsBackIntoTheNukesSpace) {
    const kestrel::Bitmap shot = draw(0.1, 0.25, 1, 5, 3, -2);
    expectPalette(shot, 0.1, 0.25, 1, 5, 3, -2, true);
}

}  // namespace
}  // namespace match3
