// A level's board through the field harness on the recording GPU context: a still board is
// drawn from its background cache with one draw call a frame (its chips add one batch), and while
// the camera flies the layout is drawn directly, with no render target.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/RecordingGpuContext.h"
#include "support/CameraKeys.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

struct Commands {
    int draws = 0;
    int targets = 0;
};

Commands Count(const std::vector<std::string>& lines) {
    Commands out;
    for (const std::string& line : lines) {
        out.draws += line.starts_with("draw ") ? 1 : 0;
        out.targets += line.starts_with("renderTarget") ? 1 : 0;
    }
    return out;
}

class FieldLevelFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_.setStageSize(540, 960);
        harness_.start();
        harness_.loadLevel(GEMVALE_TEST_DATA "/levels/field-zones.match3");
        gpu_ = harness_.host().render().context();
        ASSERT_NE(gpu_, nullptr);
    }
    Commands frame() {
        gpu_->take();
        harness_.renderView();
        return Count(gpu_->take());
    }

    testsupport::FieldHarness harness_;
    kestrel::platform::RecordingGpuContext* gpu_ = nullptr;
};

TEST_F(FieldLevelFrameTest, StillBoardIsOneDrawCallAFrame) {
    const Commands first = frame();
    EXPECT_EQ(first.targets, 1);
    EXPECT_GT(first.draws, 1);
    for (int i = 0; i < 3; ++i) {
        const Commands still = frame();
        EXPECT_EQ(still.draws, 2) << i << ": the background cache, then the chips in one batch";
        EXPECT_EQ(still.targets, 0) << i;
    }
}

TEST_F(FieldLevelFrameTest, FlyingCameraDrawsTheLayoutDirectly) {
    frame();
    testsupport::CameraKeys keys(harness_);
    ASSERT_TRUE(keys.press('n'));
    harness_.step(1.0 / 60);
    ASSERT_TRUE(harness_.camera().isMoving());
    const Commands moving = frame();
    EXPECT_EQ(moving.targets, 0);
    EXPECT_GT(moving.draws, 1);
    ASSERT_TRUE(keys.settle());
    // The chips of the cells left behind go at the next object pass.
    harness_.step(0);
    EXPECT_EQ(frame().targets, 1);
    // The camera clips now: the chips are drawn through the clip's stencil mask.
    EXPECT_EQ(frame().draws, 3) << "the background cache, the clip mask and the chips";
}

}  // namespace
}  // namespace match3
