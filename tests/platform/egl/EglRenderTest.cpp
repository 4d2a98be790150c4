// Frames through the render device on OpenGL ES 3 over EGL (llvmpipe on machines without a
// GPU), read back and compared with the image tests/tools/render_frame_golden.py computes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "error/KestrelError.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"
#include "render/scene/Matrix3D.h"
#include "render/support/QuadShaders.h"

namespace kestrel {
namespace {

using D = RenderDevice;

const VertexShader& kVertex = rendertest::QuadVertex;
const FragmentShader& kTextured = rendertest::QuadTextured;
const FragmentShader& kColour = rendertest::QuadColour;
const VertexDescriptor& kLayout = rendertest::QuadLayout;

// The expected image, four bytes per pixel in the order blue, green, red, alpha, like the
// screenshot it is compared with.
struct Golden {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

// Skips the file's first line, then reads the width, the height and one word of eight hex digits
// per pixel: "0000ffff" becomes 0, 0, 255, 255, an opaque red. A file that cannot be opened gives
// an empty image of size 0, which the size checks in ExpectGolden report.
Golden ReadGolden() {
    std::ifstream in(GEMVALE_TEST_DATA "/render/frame.txt");
    std::string line;
    std::getline(in, line);
    Golden g;
    in >> g.width >> g.height;
    std::string pixel;
    while (in >> pixel)
        for (int i = 0; i < 4; ++i)
            g.bgra.push_back(static_cast<uint8_t>(std::stoi(pixel.substr(i * 2, 2), nullptr, 16)));
    return g;
}

class EglRender : public ::testing::Test {
protected:
    void SetUp() override {
        // Mesa reads this variable when it chooses a driver, so it is set before the device gets a
        // context.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // Must come before initialize(), which needs a render host to ask for its context. The
        // previous host is kept for TearDown.
        previous_ = platform::IRenderHost::install(&host);
        device.initialize(16, 16, 0, true);
        try {
            // The context arrives here, not in initialize(). A fatal failure in SetUp keeps the
            // test body from running without one.
            host.deliverDue();
        } catch (const KestrelError& e) {
            FAIL() << e.toString();
        }
        Promise::ProcessAll();
        ASSERT_TRUE(device.check_context());
    }
    void TearDown() override { platform::IRenderHost::install(previous_); }

    // Adds a rectangle as four vertices of four floats each, x, y, u and v, and two triangles that
    // share the diagonal from corner 0 to corner 2. Texture coordinate (0, 0) lies at (x0, y0).
    void quad(double x0, double y0, double x1, double y1) {
        // Reserves the space and returns the number of the batch's first vertex, which has to be
        // added to each index: with a base of 4 the indices are 4, 5, 6, 4, 6, 7.
        const int32_t base = device.streaming.add_batch(4, 6);
        const double corners[4][4] = {
            {x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        // A byte offset into the device's buffer, read after the space is reserved; each float
        // moves it by 4.
        int32_t at = device.streaming.vertex_ptr;
        for (const auto& c : corners)
            for (double v : c) {
                device.buffer.storeF32(at, static_cast<float>(v));
                at += 4;
            }
        const int32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            device.buffer.storeU16(device.streaming.index_ptr + 2 * i,
                                   static_cast<uint16_t>(base + order[i]));
    }

    // Draws a fixed frame in two passes, first into the 8 by 8 target and then to the 16 by 16
    // screen, which samples that target. The golden image belongs to exactly these calls, so a
    // change here needs a new image.
    Bitmap frame(RenderProgram& textured, RenderProgram& colour, int32_t picture, int32_t target) {
        Matrix3D screen, inTarget;
        screen.build_ortho2d(0, 16, 0, 16, -1, 1);
        inTarget.build_ortho2d(0, 8, 0, 8, -1, 1);
        device.begin();
        device.streaming.set_enabled(true);
        device.streaming.set_vertex_descriptor(&kLayout);
        // Blending for premultiplied colours: an opaque source replaces what is there, a fully
        // transparent black one leaves it unchanged.
        device.set_blend(D::BLEND_ONE, D::BLEND_ONE_MINUS_SRC_ALPHA);
        device.set_depth(false, D::COMPARE_ALWAYS);
        // Nearest filtering keeps hard edges: each texel of the 2 by 2 picture fills a block of 4
        // by 4 pixels.
        device.set_sampler_state(0, D::WRAP_CLAMP, D::FILTER_NEAREST, D::MIPFILTER_NONE);

        device.begin_render_to_texture(target, true);
        device.clear(0, 0, 0, 0, 1, 0, D::CLEAR_MASK_ALL);
        device.set_vertex_matrix(0, inTarget);
        device.set_program(colour.program_id());
        device.set_fragment_constant(0, 1, 0, 0, 1);
        quad(0, 0, 8, 4);
        device.set_scissors(0, 0, 8, 2);
        device.set_fragment_constant(0, 0, 1, 0, 1);
        // The quad covers the whole target, but the scissors keep it to y 0 to 2. The target ends
        // up green for 0 to 2, red for 2 to 4 and transparent for 4 to 8, which is not
        // symmetrical, so a target drawn upside down cannot match.
        quad(0, 0, 8, 8);
        device.set_scissors_disabled();
        device.end_render_to_texture();

        device.clear(0, 0, 1, 1, 1, 0, D::CLEAR_MASK_ALL);
        device.set_vertex_matrix(0, screen);
        device.set_program(textured.program_id());
        device.set_texture(0, picture);
        quad(0, 0, 8, 8);
        device.set_texture(0, target);
        quad(8, 0, 16, 8);
        // Takes the target out of the slot, so the next frame does not render into a texture that
        // is still bound for sampling.
        device.set_texture(0, 0);
        device.set_program(colour.program_id());
        device.set_fragment_constant(0, 0, 1, 0, 1);
        device.set_scissors(0, 12, 16, 14);
        quad(0, 8, 16, 16);
        device.set_scissors_disabled();
        return device.present_for_screenshot();
    }

    int32_t picture() {
        const int32_t id = device.create_texture_rectangle(2, 2, D::TEXTURE_FORMAT_BGRA, false);
        // In BGRA order the first row is red and green, the second white and black. Four different
        // texels reveal a flip in either direction.
        device.upload_texture(id,
                              Bitmap{2,
                                     2,
                                     {0, 0, 255, 255, 0, 255, 0, 255,  //
                                      255, 255, 255, 255, 0, 0, 0, 255}},
                              0);
        return id;
    }

    // Compares the sizes first, since the loop indexes both images with one counter. A channel may
    // differ by 1 to allow for rounding.
    static void ExpectGolden(const Bitmap& shot) {
        const Golden golden = ReadGolden();
        ASSERT_EQ(shot.width, golden.width);
        ASSERT_EQ(shot.height, golden.height);
        ASSERT_EQ(shot.pixels.size(), golden.bgra.size());
        int wrong = 0;
        for (size_t i = 0; i < golden.bgra.size(); ++i) {
            // The count grows with each wrong byte, but only the first eight are printed. A row
            // has 16 pixels of 4 bytes, so byte 70 is reported as pixel 1,1, channel 2.
            if (std::abs(shot.pixels[i] - golden.bgra[i]) > 1 && wrong++ < 8) {
                ADD_FAILURE() << "pixel " << (i / 4) % 16 << "," << i / 64 << " channel " << i % 4
                              << ": " << int(shot.pixels[i]) << " instead of "
                              << int(golden.bgra[i]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Declared before the device and therefore destroyed after it.
    platform::EglRenderHost host;
    platform::IRenderHost* previous_ = nullptr;
    RenderDevice device;
};

// Confirms that the request for software rendering in SetUp took effect.
TEST_F(EglRender, TheDriverIsGlesThreeOnTheSoftwareRasteriser) {
    const std::string driver = device.driverInfo();
    EXPECT_EQ(driver.rfind("OpenGL ES 3.", 0), 0u) << driver;
    EXPECT_NE(driver.find("llvmpipe"), std::string::npos) << driver;
}

TEST_F(EglRender, AFrameReadsBackAsComputedWithAnUprightRenderTarget) {
    RenderProgram textured(device, kVertex, kTextured);
    RenderProgram colour(device, kVertex, kColour);
    const int32_t target = device.create_texture_rectangle(8, 8, D::TEXTURE_FORMAT_BGRA, true);
    ExpectGolden(frame(textured, colour, picture(), target));
    // The second frame draws from pooled buffers and cached state alike.
    ExpectGolden(frame(textured, colour, picture(), target));
}

TEST_F(EglRender, AnUploadBetweenFramesLeavesTheBoundTextureInPlace) {
    // Slot 7 is the texture unit the replay selected last, where an upload would bind.
    const FragmentShader lastSlot("tex oc, v0, fs7",
                                  "#version 300 es\nprecision mediump float;\n"
                                  "uniform sampler2D fs7;\nin vec2 uv;\nout vec4 color;\n"
                                  "void main() { color = texture(fs7, uv); }\n");
    RenderProgram textured(device, kVertex, lastSlot);
    const int32_t shown = picture();
    Matrix3D screen;
    screen.build_ortho2d(0, 16, 0, 16, -1, 1);
    const auto draw = [&] {
        device.begin();
        device.streaming.set_enabled(true);
        device.streaming.set_vertex_descriptor(&kLayout);
        device.set_depth(false, D::COMPARE_ALWAYS);
        device.set_sampler_state(7, D::WRAP_CLAMP, D::FILTER_NEAREST, D::MIPFILTER_NONE);
        device.set_vertex_matrix(0, screen);
        device.set_program(textured.program_id());
        device.set_texture(7, shown);
        quad(0, 0, 16, 16);
        const Bitmap shot = device.present_for_screenshot();
        // Returns the first pixel only; the picture is enlarged eight times, so that pixel lies
        // well inside its red texel.
        return std::vector<uint8_t>(shot.pixels.begin(), shot.pixels.begin() + 4);
    };
    const std::vector<uint8_t> red = {0, 0, 255, 255};
    EXPECT_EQ(draw(), red);
    // The device still holds the picture as bound in slot 7 and records no binding.
    const int32_t other = device.create_texture_rectangle(2, 2, D::TEXTURE_FORMAT_BGRA, false);
    // The second texture is all white: if its upload stayed bound in slot 7, the next draw would
    // return white instead of red.
    device.upload_texture(other, Bitmap{2, 2, std::vector<uint8_t>(16, 255)}, 0);
    EXPECT_EQ(draw(), red);
}

TEST_F(EglRender, ALossRebuildsProgramsAndTheNextContextDrawsTheSameFrame) {
    RenderProgram textured(device, kVertex, kTextured);
    RenderProgram colour(device, kVertex, kColour);
    // Drops the context. Until the host delivers another one, the device has none and the programs
    // have lost theirs.
    device.debug_reset();
    EXPECT_EQ(device.context()->driverInfo(), "Disposed");
    EXPECT_FALSE(device.check_context());
    EXPECT_FALSE(textured.has_program());
    host.deliverDue();
    Promise::ProcessAll();
    ASSERT_TRUE(device.check_context());
    // The same RenderProgram objects work again without being constructed anew, while the textures
    // for the next frame are created afresh.
    EXPECT_TRUE(textured.has_program());
    EXPECT_TRUE(colour.has_program());
    const int32_t target = device.create_texture_rectangle(8, 8, D::TEXTURE_FORMAT_BGRA, true);
    ExpectGolden(frame(textured, colour, picture(), target));
}

TEST_F(EglRender, ARefusedShaderCarriesTheCompilerLog) {
    const FragmentShader broken("mov oc, fc0", "#version 300 es\nvoid main() { oops; }\n");
    try {
        RenderProgram program(device, kVertex, broken);
        FAIL() << "no error";
    } catch (const ShaderCompilationError& e) {
        // The error stands on the second line of the source, which the log's "0:2" points to. Only
        // the beginning is compared, because the rest of the log is the driver's wording.
        EXPECT_EQ(e.toString().rfind("shader_compilation: fragment shader: 0:2", 0), 0u)
            << e.toString();
    }
}

}  // namespace
}  // namespace kestrel
