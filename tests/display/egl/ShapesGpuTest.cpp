// Round rectangles and image sprites drawn through the 2D renderer on llvmpipe and compared
// with golden images drawn once there (rendered/): corners at prescale 1 and 2, the 10 x 10
// box whose radius 20 makes a disc, and an image file scaled over its box.

#include <gtest/gtest.h>

#include <vector>

#include "display/egl/GpuRig.h"
#include "display/shape/ImageSprite.h"
#include "display/shape/RoundRect.h"
#include "display/support/GoldenImage.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace kestrel {
namespace {

DisplayRef<RoundRect> Box(DisplayObject& parent, double x, double y, double width, double height,
                          double radius, uint32_t color, double alpha = 1) {
    auto box = DisplayObject::Make<RoundRect>(width, height, color);
    box->setRadius(radius);
    box->setFillAlpha(alpha);
    box->transform().setPosition(x, y);
    parent.appendChild(box.get());
    return box;
}

// Corners of radius 4 to 40 (8 to 10 segments at prescale 1, 8 to 20 at prescale 2), one box
// at half alpha over a white bar, on a 200 x 100 layout.
DisplayRef<DisplayObject> RoundRects(std::vector<DisplayRef<RoundRect>>& boxes) {
    auto root = DisplayObject::Make<DisplayObject>();
    boxes.push_back(Box(*root, 0, 20, 200, 10, 0, 0xFFFFFF));
    boxes.push_back(Box(*root, 5, 5, 40, 40, 4, 0xFF0000));
    boxes.push_back(Box(*root, 50, 5, 40, 40, 10, 0x00FF00, 0.5));
    boxes.push_back(Box(*root, 95, 5, 100, 90, 40, 0x336699));
    boxes.push_back(Box(*root, 5, 50, 85, 45, 24, 0xFFCC00));
    return root;
}

class RoundRectsGpu : public testsupport::GpuRig {
protected:
    RoundRectsGpu() : GpuRig(200, 100) {}
};

class RoundRectsAtPrescale2Gpu : public testsupport::GpuRig {
protected:
    RoundRectsAtPrescale2Gpu() : GpuRig(400, 200) {}
};

class ShapesGpu : public testsupport::GpuRig {
protected:
    void SetUp() override {
        GpuRig::SetUp();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
    }
};

TEST_F(RoundRectsGpu, CornersAtPrescale1) {
    std::vector<DisplayRef<RoundRect>> boxes;
    auto root = RoundRects(boxes);
    scene([&](Render2D& r) { r.render(root.get()); });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/round-rects-prescale-1"));
}

TEST_F(RoundRectsAtPrescale2Gpu, CornersAtPrescale2) {
    std::vector<DisplayRef<RoundRect>> boxes;
    auto content = RoundRects(boxes);
    // A screen of twice the density: the layout scaled 2, with prescale 2, under the root.
    auto screen = DisplayObject::Make<DisplayObject>();
    auto dense = DisplayObject::Make<DisplayObject>();
    dense->setOwnPrescale(2);
    dense->transform().setUniformScale(2);
    screen->appendChild(dense.get());
    dense->appendChild(content.get());
    ASSERT_EQ(boxes[3]->prescale(), 2);
    scene([&](Render2D& r) { r.render(screen.get()); });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/round-rects-prescale-2"));
}

TEST_F(ShapesGpu, TenByTenWithRadiusTwentyIsADisc) {
    auto root = DisplayObject::Make<DisplayObject>();
    auto small = Box(*root, 3, 3, 10, 10, 20, 0xFFFFFF);
    // The same disc four times as large shows its 32 sides.
    auto large = Box(*root, 18, 18, 10, 10, 20, 0x66CCFF);
    large->transform().setUniformScale(4);
    scene([&](Render2D& r) { r.render(root.get()); });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/disc"));
}

TEST_F(ShapesGpu, AnImageSpriteScalesItsFileOverItsBox) {
    // 4 x 4 straight-alpha texels: a colour ramp with a clear corner and a half-alpha one.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t alpha = x == 3 && y == 0 ? 0 : x == 0 && y == 3 ? 128 : 255;
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 85), static_cast<uint8_t>(y * 85),
                                     static_cast<uint8_t>(255 - x * 85), alpha});
        }
    testsupport::MemoryFileSystem fs;
    fs.namesAddresses = true;
    fs.files["/ui/ramp.png"] = ByteArray(testing_support::WritePng(4, 4, rgba));
    auto root = DisplayObject::Make<DisplayObject>();
    auto big =
        DisplayObject::Make<ImageSprite>(device, fs, Path::FromString("/ui/ramp.png"), 48, 48);
    auto small =
        DisplayObject::Make<ImageSprite>(device, fs, Path::FromString("/ui/ramp.png"), 32, 16);
    small->transform().setPosition(28, 44);
    small->setAlpha(0.5);
    root->appendChild(big.get());
    root->appendChild(small.get());
    Promise::ProcessAll();
    ASSERT_NE(big->texture()->texture_id(), 0);
    ASSERT_NE(small->texture()->texture_id(), 0);
    scene([&](Render2D& r) { r.render(root.get()); });
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/image-sprite"));
}

}  // namespace
}  // namespace kestrel
