// The spinner picture's circle program on OpenGL ES 3 over EGL (llvmpipe), drawn with the
// spinner resources' 7-word layout: a quad over the whole target whose circle coordinates run
// from -1 to 1 keeps the texel × colour inside the disc of fragment constant 0's radius and
// leaves every pixel outside it clear. GEMVALE_SHOT_DIR, when set, receives the frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/model/match/opponent/AvatarSpinnerResources.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "render/scene/Matrix3D.h"
#include "support/PngWriter.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

using D = kestrel::RenderDevice;
constexpr int32_t Size = 32;

class AvatarCircleProgramGpuTest : public ::testing::Test {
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

    // Draws the whole target through the program: a 2 × 2 texture (blue, green / red, white,
    // as B, G, R, A rows) under a colour of half alpha, premultiplied.
    kestrel::Bitmap draw(double radius2) {
        AvatarSpinnerResources resources(device);
        const int32_t texture =
            device.create_texture_rectangle(2, 2, D::TEXTURE_FORMAT_BGRA, false);
        device.upload_texture(
            texture,
            kestrel::Bitmap{
                2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}},
            0);
        kestrel::Matrix3D screen;
        screen.build_ortho2d(0, Size, 0, Size, -1, 1);
        device.begin();
        device.streaming.set_enabled(true);
        device.streaming.set_vertex_descriptor(&resources.vertexDescriptor());
        device.set_blend(D::BLEND_ONE, D::BLEND_ONE_MINUS_SRC_ALPHA);
        device.set_depth(false, D::COMPARE_ALWAYS);
        device.clear(0, 0, 0, 0, 1, 0, D::CLEAR_MASK_ALL);
        device.set_vertex_matrix(0, screen);
        device.set_fragment_constant(0, radius2, 0, 0, 0);
        device.set_program(resources.circleProgram().program_id());
        // Sampled as the picture samples it (AvatarSpinnerImage sets this state for its draw).
        device.set_sampler_state(0, D::WRAP_CLAMP, D::FILTER_LINEAR, D::MIPFILTER_NONE);
        device.set_texture(0, texture);
        const int32_t base = device.streaming.add_batch(4, 6);
        // x, y, u, v, colour, circle x, circle y. The colour word is premultiplied half white.
        const float corners[4][6] = {{0, 0, 0, 0, -1, -1},
                                     {Size, 0, 1, 0, 1, -1},
                                     {0, Size, 0, 1, -1, 1},
                                     {Size, Size, 1, 1, 1, 1}};
        int32_t at = device.streaming.vertex_ptr;
        for (const auto& c : corners) {
            for (int k = 0; k < 4; ++k) {
                device.buffer.storeF32(at, c[k]);
                at += 4;
            }
            device.buffer.storeI32(at, static_cast<int32_t>(0x80808080u));
            at += 4;
            for (int k = 4; k < 6; ++k) {
                device.buffer.storeF32(at, c[k]);
                at += 4;
            }
        }
        const int32_t order[6] = {0, 1, 2, 1, 3, 2};
        for (int i = 0; i < 6; ++i)
            device.buffer.storeU16(device.streaming.index_ptr + 2 * i,
                                   static_cast<uint16_t>(base + order[i]));
        device.set_texture(0, 0);
        kestrel::Bitmap shot = device.present_for_screenshot();
        device.destroy_texture(texture);
        return shot;
    }

    // Saves the shot (B, G, R, A) as a PNG when GEMVALE_SHOT_DIR names a folder.
    static void save(const kestrel::Bitmap& shot, const std::string& name) {
        const char* dir = std::getenv("GEMVALE_SHOT_DIR");
        if (!dir)
            return;
        std::vector<uint8_t> rgba(shot.pixels.size());
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = shot.pixels[i + 2];
            rgba[i + 1] = shot.pixels[i + 1];
            rgba[i + 2] = shot.pixels[i];
            rgba[i + 3] = shot.pixels[i + 3];
        }
        const std::vector<uint8_t> png = testing_support::WritePng(
            static_cast<uint32_t>(shot.width), static_cast<uint32_t>(shot.height), rgba);
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    kestrel::platform::EglRenderHost host;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    D device;
};

TEST_F(AvatarCircleProgramGpuTest, OnlyTheDiscOfTheGivenRadiusIsDrawn) {
    for (const double radius2 : {1.0, 0.25}) {
        SCOPED_TRACE("radius² " + std::to_string(radius2));
        const kestrel::Bitmap shot = draw(radius2);
        save(shot, "avatar-circle-" + std::to_string(static_cast<int>(radius2 * 100)) + ".png");
        ASSERT_EQ(shot.width, Size);
        ASSERT_EQ(shot.height, Size);
        int inside = 0, wrong = 0;
        for (int32_t py = 0; py < Size; ++py)
            for (int32_t px = 0; px < Size; ++px) {
                // The pixel's centre in circle coordinates; rows of the shot run either way,
                // which the disc does not see.
                const double cx = (px + 0.5) / Size * 2 - 1, cy = (py + 0.5) / Size * 2 - 1;
                const double d2 = cx * cx + cy * cy;
                if (std::abs(d2 - radius2) < 0.08)
                    continue;
                const uint8_t* p = &shot.pixels[(py * Size + px) * 4];
                const bool drawn = p[3] != 0;
                if (drawn != (d2 < radius2) && wrong++ < 8)
                    ADD_FAILURE() << "pixel " << px << "," << py << " alpha " << int(p[3]);
                if (d2 < radius2) {
                    ++inside;
                    // Half the texel, whichever texel it is: alpha 128, each channel 0 or 128.
                    EXPECT_NEAR(p[3], 128, 2) << px << "," << py;
                    for (int k = 0; k < 3; ++k)
                        EXPECT_LE(p[k], 130) << px << "," << py;
                }
            }
        // The disc covers π r² / 4 of the target; the pixels at its edge are not judged.
        EXPECT_GT(inside, M_PI * radius2 / 4 * Size * Size * 0.6);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace match3
