// The storages' textures on OpenGL ES over EGL (llvmpipe here): an entry's picture, cut and
// uploaded at each size, drawn 1:1 over black and read back, is the slicer's cut to within 2 per
// channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "async/Async.h"
#include "display/egl/GpuRig.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "match3/model/user/avatar/Avatars.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

// A picture whose pixels differ, with a translucent corner.
kestrel::Bitmap Picture() {
    // Wider than tall, so the slicer cannot simply scale it to a square size.
    kestrel::Bitmap picture = kestrel::makeFilledBitmap(300, 200, 0xFF000000);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.pixels[static_cast<size_t>((y * picture.width + x) * 4)];
            const uint8_t alpha = x < 40 && y < 40 ? 128 : 255;
            // Colours are premultiplied, so none may exceed its alpha. At x = 299 the blue byte is
            // 299 * 255 / 300 = 254 under alpha 255; at x = 39 in the translucent corner it is 39
            // * 128 / 300 = 16 under 128.
            p[0] = static_cast<uint8_t>(x * alpha / 300);
            p[1] = static_cast<uint8_t>(y * alpha / 200);
            p[2] = static_cast<uint8_t>((x + y) % 128 * alpha / 255);
            p[3] = alpha;
        }
    return picture;
}

// Answers inside request() itself, so the picture has been delivered before the call returns, and
// there is no pending load to hand back.
class PictureProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view) override {
        listener->onAvatarImageReady(std::make_shared<kestrel::BitmapValue>(Picture()));
        listener->onAvatarRequestCompleted();
        return nullptr;
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "t:*"; }
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view, std::string_view) const override { return true; }
    bool needUsercontentLink() const override { return false; }
};

class AvatarTextureGpuTest : public kestrel::testsupport::GpuRig {
protected:
    AvatarTextureGpuTest() : GpuRig(256, 256) {}
};

TEST_F(AvatarTextureGpuTest, TheTexturesOfBothSizesReadBackAsTheSlicesWithinTwo) {
    // The Async instance is shared by the whole process, so it is reset on both sides of the test.
    // The inner block destroys the avatars before the second reset.
    kestrel::Async::Instance().resetForTesting();
    kestrel::testing::SequenceRandom random{{0.5}};
    {
        Avatars avatars(random, device);
        avatars.registerProvider("t", std::make_unique<PictureProvider>());
        AvatarSlicer slicer;
        for (const AvatarSize* size : {&AvatarSize::Normal, &AvatarSize::Small}) {
            SCOPED_TRACE(size->id);
            AvatarRequest* request = avatars.request("t:picture", *size);
            AvatarImage* image = request->query();
            ASSERT_TRUE(image->isReady());
            const int32_t texture = image->getTexture();
            ASSERT_NE(texture, 0);
            const int32_t side = size->side();
            scene([&](kestrel::Render2D& r) {
                // The source factor is one because the colours already carry their alpha.
                // Multiplying by alpha again would darken the corner: 16 at alpha 128 would be
                // drawn as about 8.
                r.setBlendMode(kestrel::RenderDevice::BLEND_ONE,
                               kestrel::RenderDevice::BLEND_ONE_MINUS_SRC_ALPHA);
                r.setTexture(0, texture);
                r.drawQuad(0, 0, side, side, 0, 0, 1, 1);
            });
            // Released only after the drawing, because the texture comes from this request's
            // image.
            request->dispose();
            // Picture() gives the same pixels on every call, so this cut can stand as the
            // reference for the uploaded one.
            const kestrel::Bitmap cut = slicer.slice(Picture(), size->pixels);
            // The comparison steps through the shot in rows of 256 but through the cut in rows of
            // side. With a side of 64, pixel (10, 1) starts at byte 1064 in the shot and at 296 in
            // the cut.
            ASSERT_EQ(shot.width, 256);
            int worst = 0;
            for (int32_t y = 0; y < side; ++y)
                for (int32_t x = 0; x < side; ++x)
                    for (int c = 0; c < 3; ++c) {
                        // Premultiplied over black: the colour bytes as they are.
                        const int drawn = shot.pixels[static_cast<size_t>((y * 256 + x) * 4 + c)];
                        const int sliced = cut.pixels[static_cast<size_t>((y * side + x) * 4 + c)];
                        // Keeps the largest difference over the three colour channels, so one bad
                        // pixel fails the size; alpha is not compared.
                        worst = std::max(worst, std::abs(drawn - sliced));
                    }
            EXPECT_LE(worst, 2);
        }
    }
    kestrel::Async::Instance().resetForTesting();
}

}  // namespace
}  // namespace match3
