// A fortune wheel drawn on llvmpipe from plain shapes, at half size: a blue disc with a spoke to
// each pin, seven white pins, a red arrow hanging from its knob above the rim, and a prize in
// each sector, a box of its own colour holding one white dot per sector number (1 for sector
// 0). Started with k = 3 at 30 radians per second: once a second into the spin (the arrow
// pushed aside by a pin) and once stopped (sector 3's four dots under the arrow). Compared
// with tests/data/render/rendered/fortune-wheel-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew
// (look at them before committing).

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "display/egl/GpuRig.h"
#include "display/shape/RoundRect.h"
#include "display/support/GoldenImage.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/game/wheel/FortuneWheel.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::DisplayObject;
using kestrel::DisplayObjectRef;
using kestrel::RoundRect;

void Box(DisplayObject& parent, double x, double y, double width, double height, double radius,
         uint32_t color) {
    auto box = DisplayObject::Make<RoundRect>(width, height, color);
    box->setRadius(radius);
    box->transform().setPosition(x, y);
    parent.appendChild(box.get());
}

class FortuneWheelGpu : public kestrel::testsupport::GpuRig {
protected:
    FortuneWheelGpu() : GpuRig(340, 340) {}

    void SetUp() override {
        GpuRig::SetUp();
        // The drawn root's own transform is not applied: the scene is placed one level below.
        screen->appendChild(root.get());
        root->transform().setPosition(170, 175);
        root->transform().setUniformScale(0.5);
        root->appendChild(wheelImage.get());
        root->appendChild(container.get());
        root->appendChild(arrow.get());
        Box(*wheelImage, -290, -290, 580, 580, 290, 0x224488);
        for (double angle : FortuneWheel::PinAngles) {
            auto spoke = DisplayObject::Make();
            spoke->transform().setRotation(-angle * std::numbers::pi / 180);
            Box(*spoke, 0, -3, 240, 6, 0, 0x6688CC);
            wheelImage->appendChild(spoke.get());
        }
        Box(*wheelImage, -24, -24, 48, 48, 24, 0xDDDDDD);
        for (int i = 0; i < 7; ++i) {
            auto pin = DisplayObject::Make();
            Box(*pin, -12, -12, 24, 24, 12, 0xFFFFFF);
            container->appendChild(pin.get());
            pins.push_back(pin);
        }
        Box(*arrow, -5, 0, 10, 100, 5, 0xDD3322);
        Box(*arrow, -14, -14, 28, 28, 14, 0xFFCC00);
    }
    void TearDown() override {
        screen->dispose();
        GpuRig::TearDown();
    }

    void addPrizes(FortuneWheel& wheel) {
        const uint32_t colors[] = {0xCC4444, 0xCC8833, 0xBBBB33, 0x44AA44,
                                   0x33AAAA, 0x7755CC, 0xCC55AA};
        for (int32_t i = 0; i < 7; ++i) {
            auto icon = DisplayObject::Make();
            Box(*icon, -34, -20, 68, 40, 8, colors[i]);
            for (int32_t dot = 0; dot <= i; ++dot)
                Box(*icon, -4 * (i + 1) + 8 * dot + 1, -3, 6, 6, 0, 0xFFFFFF);
            container->appendChild(icon.get());
            wheel.setReward(i, *icon);
        }
    }
    void frames(int count) {
        for (int n = 0; n < count; ++n)
            kestrel::DisplayObjectUpdateList::Update(root.get(), 1.0 / 60);
    }

    DisplayObjectRef screen = DisplayObject::Make();
    DisplayObjectRef root = DisplayObject::Make();
    DisplayObjectRef wheelImage = DisplayObject::Make();
    DisplayObjectRef container = DisplayObject::Make();
    DisplayObjectRef arrow = DisplayObject::Make();
    std::vector<DisplayObjectRef> pins;
};

std::vector<DisplayObject*> List(const std::vector<DisplayObjectRef>& pins) {
    std::vector<DisplayObject*> list;
    for (const DisplayObjectRef& pin : pins)
        list.push_back(pin.get());
    return list;
}

TEST_F(FortuneWheelGpu, SpinningAndStopped) {
    kestrel::testing::SequenceRandom random({3.5 / 7, 0.5});
    auto wheel = DisplayObject::Make<FortuneWheel>(*wheelImage, *arrow, *container, List(pins));
    addPrizes(*wheel);
    wheel->spin();
    frames(30);
    ASSERT_GT(wheel->spinData().getArrowRotation(), 0.3);
    scene([&](kestrel::Render2D& r) { r.render(screen.get()); });
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(shot, "rendered/fortune-wheel-spinning"));

    frames(500);
    ASSERT_TRUE(wheel->isFinished());
    ASSERT_EQ(wheel->getFinalSector(), 3);
    scene([&](kestrel::Render2D& r) { r.render(screen.get()); });
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(shot, "rendered/fortune-wheel-stopped"));
}

}  // namespace
}  // namespace match3
