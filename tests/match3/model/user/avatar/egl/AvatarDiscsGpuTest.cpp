// Three avatar discs on OpenGL ES over EGL (llvmpipe here) through a loss of the GPU context:
// the storages drop their pictures with the context, so the first frame on the new context
// shows the three spinning placeholders while the pictures load again, and the frame after
// the loads shows the three pictures in their discs, as before the loss.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "async/Async.h"
#include "display/egl/GpuRig.h"
#include "display/support/GoldenImage.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/Avatars.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

// A load that waits until the test hands out its picture: a square of one colour (opaque
// BGRA) with a white quarter at its top left, so a turned or shifted picture shows.
class HeldLoad : public IAvatarProviderRequest {
public:
    HeldLoad(uint32_t colour, std::shared_ptr<IAvatarListener> l)
        : colour_(colour), listener_(std::move(l)) {}
    void cancel() override { listener_.reset(); }
    void deliver() {
        if (auto l = std::move(listener_)) {
            kestrel::Bitmap picture = kestrel::makeFilledBitmap(64, 64, colour_);
            for (int32_t y = 0; y < 32; ++y)
                for (int32_t x = 0; x < 32; ++x)
                    for (int c = 0; c < 4; ++c)
                        picture.pixels[static_cast<size_t>((y * 64 + x) * 4 + c)] = 255;
            l->onAvatarImageReady(std::make_shared<kestrel::BitmapValue>(std::move(picture)));
            l->onAvatarRequestCompleted();
        }
    }

private:
    uint32_t colour_;
    std::shared_ptr<IAvatarListener> listener_;
};

// Pictures by reference: "red", "green" or "blue".
class HeldProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener, const AvatarSize&,
                                     std::string_view, std::string_view reference) override {
        const uint32_t colour = reference == "red"     ? 0xFFD02020
                                : reference == "green" ? 0xFF20B040
                                                       : 0xFF2040D0;
        loads.push_back(std::make_shared<HeldLoad>(colour, std::move(listener)));
        return loads.back();
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "t:*"; }
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view a, std::string_view b) const override { return a == b; }
    bool needUsercontentLink() const override { return false; }

    // Hands out every load made so far; returns how many there were.
    size_t deliverAll() {
        const size_t count = loads.size();
        for (const auto& load : loads)
            load->deliver();
        loads.clear();
        return count;
    }
    std::vector<std::shared_ptr<HeldLoad>> loads;
};

class AvatarDiscsGpuTest : public kestrel::testsupport::GpuRig {
protected:
    AvatarDiscsGpuTest() : GpuRig(192, 64) {}

    void frame(kestrel::DisplayObject* root) {
        scene([&](kestrel::Render2D& r) { r.render(root); });
        // The frame's end: the storages count their frame.
        kestrel::Async::Instance().process();
    }
};

TEST_F(AvatarDiscsGpuTest, AfterAContextLossThePlaceholdersShowThenThePictures) {
    kestrel::Async::Instance().resetForTesting();
    kestrel::testing::SequenceRandom random{{0.5}};
    {
        Avatars avatars(random, device);
        auto owned = std::make_unique<HeldProvider>();
        HeldProvider& provider = *owned;
        avatars.registerProvider("t", std::move(owned));
        kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
        std::vector<kestrel::DisplayRef<AvatarObject>> discs;
        for (const char* id : {"t:red", "t:green", "t:blue"}) {
            discs.push_back(
                kestrel::DisplayObject::Make<AvatarObject>(avatars, AvatarSize::Normal, id));
            discs.back()->setRadius(30);
            discs.back()->transform().setPosition(32 + 64.0 * (discs.size() - 1), 32);
            root->appendChild(discs.back().get());
        }
        ASSERT_EQ(provider.deliverAll(), 3u);
        frame(root.get());
        const kestrel::Bitmap before = shot;
        for (const auto& disc : discs)
            EXPECT_EQ(disc->placeholder(), nullptr);

        host.lose();
        ASSERT_FALSE(device.is_active());
        host.deliverDue();
        kestrel::Promise::ProcessAll();
        ASSERT_TRUE(device.check_context());

        // The pictures went with the context: their loads start again with this frame.
        frame(root.get());
        for (const auto& disc : discs)
            EXPECT_NE(disc->placeholder(), nullptr);
        EXPECT_TRUE(
            kestrel::testsupport::MatchesGolden(shot, "rendered/avatar-discs-placeholders"));

        ASSERT_EQ(provider.deliverAll(), 3u);
        frame(root.get());
        for (const auto& disc : discs)
            EXPECT_EQ(disc->placeholder(), nullptr);
        EXPECT_TRUE(kestrel::testsupport::MatchesGolden(shot, "rendered/avatar-discs-pictures"));
        // The same drawing on the new context: the same pixels.
        EXPECT_EQ(kestrel::testsupport::CompareImages(shot, before).worst, 0);
        root->dispose();
    }
    kestrel::Async::Instance().resetForTesting();
}

}  // namespace
}  // namespace match3
