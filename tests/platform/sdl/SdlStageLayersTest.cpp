// The desktop stage's painted layers drawn over a finished frame in a real SDL window with an
// OpenGL ES context: under a display when there is one, else on SDL's offscreen driver; the
// test is skipped where neither gives a context.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/posix/PosixServices.h"
#include "platform/sdl/SdlStage.h"
#include "support/SdlTestWindow.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace kestrel::platform {
namespace {

constexpr int Width = 64, Height = 48;

// Paints the whole drawable: the left half clear, the right half red at half coverage
// (premultiplied BGRA 0, 0, 128, 128), with the top-right pixel in `corner`, opaque.
struct Layer : IPaintedStageObject {
    uint64_t revision() const override { return revision_; }
    std::vector<uint8_t> paint(int32_t& width, int32_t& height) override {
        width = Width;
        height = Height;
        std::vector<uint8_t> px(static_cast<size_t>(Width) * Height * 4, 0);
        for (int y = 0; y < Height; ++y)
            for (int x = Width / 2; x < Width; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * Width + x) * 4];
                p[2] = 128;
                p[3] = 128;
            }
        uint8_t* p = &px[(Width - 1) * 4];
        p[0] = static_cast<uint8_t>(corner & 255);
        p[1] = static_cast<uint8_t>((corner >> 8) & 255);
        p[2] = static_cast<uint8_t>((corner >> 16) & 255);
        p[3] = 255;
        return px;
    }
    uint64_t revision_ = 1;
    uint32_t corner = 0x00ff00;
};

class SdlStageLayers : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(GEMVALE_ASAN)
        // SDL unloads the GL driver it loaded when it quits, and the leak checker can then
        // neither name nor suppress what the driver kept for the life of the process.
        GTEST_SKIP() << "the GL driver SDL loads and unloads is not leak-checked";
#endif
        if (const std::optional<std::string> why = sdl_.open("layers", Width, Height))
            GTEST_SKIP() << *why;
        stage_ = std::make_unique<SdlStage>(sdl_.window(), clock_);
    }
    void TearDown() override {
        stage_.reset();
        sdl_.close();
    }
    // The finished frame: the back buffer cleared to an opaque colour, with the GL state the
    // scene leaves (a scissor box) that the layers must not inherit.
    void frame(float r, float g, float b) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    // The RGB of a pixel, (x, y) from the top left.
    std::string pixel(int x, int y) {
        uint8_t rgba[4] = {};
        glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," +
               std::to_string(rgba[2]);
    }

    SteadyClock clock_;
    kestrel::testsupport::SdlTestWindow sdl_;
    std::unique_ptr<SdlStage> stage_;
};

TEST_F(SdlStageLayers, ALayerIsBlendedOverTheFrameAndRepaintedOnlyWhenItChanges) {
    Layer layer;
    stage_->addNative(layer);
    frame(0, 0, 1);
    stage_->drawLayers();
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    // Clear keeps the frame; half-covered red over blue: 128 + 0, 0, 0 + 255 × 127 / 255.
    EXPECT_EQ(pixel(0, 0), "0,0,255");
    EXPECT_EQ(pixel(Width / 2, Height - 1), "128,0,127");
    EXPECT_EQ(pixel(Width - 1, 0), "0,255,0");
    EXPECT_EQ(stage_->paintCount(layer), 1);

    // The next frame draws the kept picture again without painting it.
    frame(1, 1, 1);
    stage_->drawLayers();
    EXPECT_EQ(stage_->paintCount(layer), 1);
    EXPECT_EQ(pixel(Width / 2, 0), "255,127,127");
    EXPECT_EQ(pixel(Width - 1, 0), "0,255,0");

    // A new revision is painted once.
    layer.corner = 0x0000ff;
    ++layer.revision_;
    frame(0, 0, 0);
    stage_->drawLayers();
    stage_->drawLayers();
    EXPECT_EQ(stage_->paintCount(layer), 2);
    EXPECT_EQ(pixel(Width - 1, 0), "0,0,255");

    // Taken off the stage, it is no longer drawn.
    stage_->removeNative(layer);
    frame(0, 0, 0);
    stage_->drawLayers();
    EXPECT_EQ(pixel(Width - 1, 0), "0,0,0");
}

TEST_F(SdlStageLayers, TheLayerPlacedLastIsOnTop) {
    Layer below, above;
    above.corner = 0xff0000;
    stage_->addNative(above);
    stage_->addNative(below);
    stage_->addNative(above);
    frame(0, 0, 0);
    stage_->drawLayers();
    EXPECT_EQ(pixel(Width - 1, 0), "255,0,0");
    // Two half-covered reds: 128 + 128 × 127 / 255.
    EXPECT_EQ(pixel(Width / 2, 0), "192,0,0");
}

// The text-entry field is drawn above the layers on a box that contrasts with its text, so a
// console's white input shows on black and a dark text on white.
TEST_F(SdlStageLayers, TheTextEntryBoxContrastsWithItsText) {
    struct Case {
        uint32_t ink;
        const char* box;
    };
    for (const Case& c : {Case{0xffffff, "0,0,0"}, Case{0x000000, "255,255,255"}}) {
        struct : ITextEntryListener {
            bool onEntryKey(const KeyEvent&) override { return false; }
            void onEntryChanged() override {}
            void onEntryFocusLost() override {}
        } listener;
        TextEntryField field;
        TextFormat format;
        format.size = 20;
        format.color = c.ink;
        field.field.setDefaultTextFormat(format);
        field.field.setWidth(Width);
        field.field.setHeight(26);
        field.field.setText("WWWW");
        frame(0.5f, 0.5f, 0.5f);
        stage_->textEntry().show(field, listener);
        stage_->textEntry().draw();
        EXPECT_EQ(pixel(Width - 1, 20), c.box) << c.ink;
        // Some pixel of the text is in the text's colour.
        bool inked = false;
        for (int x = 0; x < Width / 2 && !inked; ++x)
            for (int y = 0; y < 26 && !inked; ++y)
                inked = pixel(x, y) == (c.ink ? "255,255,255" : "0,0,0");
        EXPECT_TRUE(inked) << c.ink;
        EXPECT_EQ(pixel(0, Height - 1), "128,128,128");
        stage_->textEntry().hide();
    }
}

TEST(SdlStage, AnObjectThatDoesNotPaintItselfIsRefused) {
    SteadyClock clock;
    SdlStage stage(nullptr, clock);
    INativeStageObject plain;
    try {
        stage.addNative(plain);
        FAIL() << "placed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "the desktop stage has no native widgets: only an object that paints itself "
                     "can be placed on it");
    }
    // Taking off what is not there is no error; a painted layer is taken without a window.
    stage.removeNative(plain);
    Layer layer;
    stage.addNative(layer);
    stage.drawLayers();
    EXPECT_EQ(stage.paintCount(layer), 0);
}

}  // namespace
}  // namespace kestrel::platform
