// A text drawn on OpenGL ES 3 over EGL (llvmpipe on machines without a GPU): the read-back
// picture is the text engine's own bitmap of the same field over black (channels within 2),
// so the texture, its upload and the quad carry the rasterised text unchanged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "display/render/Render2D.h"
#include "display/text/Text.h"
#include "error/KestrelError.h"
#include "platform/egl/EglGpuContext.h"
#include "promise/Promise.h"

namespace kestrel {
namespace {

// Device, text and reference field share this size, so the two pixel buffers can be compared index
// by index.
constexpr int kWidth = 96;
constexpr int kHeight = 32;

TEST(TextGpu, TheDrawnTextIsTheEnginesBitmap) {
    // Set before the host is created, because the GL library takes its choice of driver from the
    // environment when it starts up.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Promise::ResetForTesting();
    ColorStack::Instance().clear();
    platform::EglRenderHost host;
    // The host is a local of this test, so the one installed before is kept and put back at the
    // end.
    platform::IRenderHost* previous = platform::IRenderHost::install(&host);
    RenderDevice device;
    device.initialize(kWidth, kHeight, 0, true);
    try {
        host.deliverDue();
    } catch (const KestrelError& e) {
        FAIL() << e.toString();
    }
    Promise::ProcessAll();
    ASSERT_TRUE(device.check_context());
    auto render = std::make_unique<Render2D>(device);
    Promise::ProcessAll();

    auto style = std::make_shared<TextStyle>();
    style->format->size = 20;
    style->format->color = 0xFFC040;
    style->vAlign = &VerticalAlign::Top;
    DisplayRef<DisplayObject> root = DisplayObject::Make<DisplayObject>();
    DisplayRef<Text> text =
        DisplayObject::Make<Text>(style, kWidth, kHeight, std::optional<std::string>("Gem 7"));
    text->setAutoScale(false);
    root->appendChild(text.get());

    device.begin();
    device.clear(0, 0, 0, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
    ASSERT_TRUE(render->begin());
    render->setOrtho2D(0, 0, kWidth, kHeight);
    render->prerender(root.get());
    render->render(root.get());
    render->end();
    const Bitmap shot = device.present_for_screenshot();

    platform::TextField field;
    field.setWidth(kWidth);
    field.setHeight(kHeight);
    field.setWordWrap(true);
    field.setDefaultTextFormat(*style->format);
    field.setText("Gem 7");
    // 96 x 32 texels of 4 bytes, 12288 in all, zeroed so that texels the field does not ink count
    // as black.
    std::vector<uint8_t> expected(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    field.draw(expected.data(), kWidth, kHeight);

    ASSERT_EQ(shot.pixels.size(), expected.size());
    // `inked` counts texels more than half opaque. Without it two blank pictures would agree and
    // the test would pass with no text drawn.
    int inked = 0, off = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
        inked += expected[i + 3] > 128;
        // Alpha is left out of the comparison. The casts to int let the difference go negative
        // before abs; a difference of 2 passes, 3 counts as off.
        for (int c = 0; c < 3; ++c)
            off += std::abs(int(shot.pixels[i + c]) - int(expected[i + c])) > 2;
    }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(off, 0);

    // The text and the renderer are released while this test's host is still installed; only then
    // does the previous host return.
    text->dispose();
    render.reset();
    platform::IRenderHost::install(previous);
    ColorStack::Instance().clear();
    Promise::ResetForTesting();
}

}  // namespace
}  // namespace kestrel
