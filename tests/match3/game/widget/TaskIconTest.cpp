/*
 * Steps the icon of a level goal through its life with fixed time steps and compares its scale,
 * place, count and check mark with worked or golden values. An icon scales in during Appear,
 * counts in Stay, shrinks in Die and ends Dead. Progress comes in as a total, is split into steps
 * that wait out a delay, and each step adds a wobble when the count moves. Most tests start from
 * an icon already in Stay, because steps do not land before that. The last tests cover resource
 * requests and the preview engine shared through the screen.
 */
#include "match3/game/widget/TaskIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TaskIconGolden.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "fx/easing/Spline.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineConstants.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/play/PlayFiles.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = task_icon_golden;

// Slot i of n at (100 i, 10 n), scale 1 + i / 10.
class RowLayout final : public ITaskInfoLayout {
public:
    // Slot 2 of 3, for example, lies at (200, 30) with the scale 1.2. The place goes out through
    // `out` and the scale is returned.
    double getPosition(int32_t order, int32_t total, kestrel::Point2D& out) override {
        ++calls;
        out.setXY(100.0 * order, 10.0 * total);
        return 1 + order / 10.0;
    }
    void dispose() override {}
    int calls = 0;
};

class TaskIconTest : public ::testing::Test {
protected:
    void SetUp() override { harness.load(); }

    // An icon of the task type with the count and target.
    std::unique_ptr<TaskIcon> icon(int32_t current, int32_t target, bool needRemove = true,
                                   bool completable = true, const char* type = "ice",
                                   ITaskInfoLayout* layout = nullptr) {
        // Without a layout of its own the icon uses the shared null one. The icon asks its layout
        // again on later calls, so a layout passed in must outlive it.
        auto made = std::make_unique<TaskIcon>(harness.context(),
                                               layout ? *layout : NullTaskInfoLayout::Instance);
        made->initialize(colors, type, current, target, needRemove, completable);
        return made;
    }
    // Shown at full size at once, in Stay.
    std::unique_ptr<TaskIcon> shown(int32_t current, int32_t target, bool needRemove = true,
                                    bool completable = true) {
        auto made = icon(current, target, needRemove, completable);
        // Skips the scale-in. The update of 0 seconds that follows applies the state without using
        // up any time.
        made->setCompleted();
        made->update(0);
        return made;
    }
    static void run(TaskIcon& on, double seconds, double dt = 1.0 / 60) {
        // The margin keeps rounding in the summed time from adding a frame: one second at 1/60 is
        // meant to be 60 updates.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            on.update(dt);
    }

    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    ColorSet colors;
};

TEST(TaskIconCurves, FollowTheGoldenSplines) {
    for (const auto& p : golden::Wobble)
        EXPECT_NEAR(TaskIcon::WobbleCurve().getSample(p[0]), p[1], 1e-9) << p[0];
    for (const auto& p : golden::Pop)
        EXPECT_NEAR(TaskIcon::PopCurve().getSample(p[0]), p[1], 1e-9) << p[0];
}

TEST_F(TaskIconTest, OneWobbleAndTwoBlendAsTheGoldenValues) {
    auto one = shown(0, 10);
    one->onProgress(1, 0);
    one->update(0.1);
    EXPECT_NEAR(one->root()->transform().scaleX(), golden::BlendOneScaleX, 1e-9);
    EXPECT_NEAR(one->root()->transform().scaleY(), golden::BlendOneScaleY, 1e-9);

    auto two = shown(0, 10);
    two->onProgress(1, 0);
    // The second wobble starts 0.2 s after the first, so at the reading one is 0.3 s old and the
    // other 0.1 s. The height is the inverse of the width, which keeps the icon's area constant.
    two->update(0.2);
    two->onProgress(2, 0);
    two->update(0.1);
    EXPECT_NEAR(two->root()->transform().scaleX(), 1 + golden::BlendTwo, 1e-9);
    EXPECT_NEAR(two->root()->transform().scaleY(), 1 / (1 + golden::BlendTwo), 1e-9);
}

TEST_F(TaskIconTest, AStepLandsAfterItsDelayAndWobblesFrameByFrameAsTheGolden) {
    auto made = shown(0, 10);
    made->onProgress(1, 0.1);
    int frame = 0;
    // The delay of 0.1 s is six of these frames, so the golden list covers the wait as well as the
    // wobble.
    for (const auto& expected : golden::StepFrames) {
        made->update(1.0 / 60);
        EXPECT_NEAR(made->root()->transform().scaleX(), expected[0], 1e-9) << frame;
        EXPECT_NEAR(made->root()->transform().scaleY(), expected[1], 1e-9) << frame;
        ++frame;
    }
    EXPECT_EQ(made->currentValue(), 1);
    EXPECT_EQ(made->labelText(), "9");
    // A wobble that has run out is dropped from the list, not kept at rest.
    EXPECT_EQ(made->wobbles(), 0u);
}

TEST_F(TaskIconTest, GlidesToItsSlotWithTheEasingAndJumpsBeforeItsFirstUpdate) {
    RowLayout layout;
    auto made = icon(0, 5, true, true, "ice", &layout);
    // Before the first update there is no place to glide from, so the icon is put straight at slot
    // 0 of 3, which is (0, 30).
    made->setTarget(0, 3);
    EXPECT_EQ(made->x(), 0);
    EXPECT_EQ(made->y(), 30);
    made->update(0);
    made->setTarget(1, 3);
    // After an update, setTarget only sets the goal of the glide: slot 1 is at x = 100, but the
    // icon has not moved yet.
    EXPECT_EQ(made->x(), 0);
    for (const auto& e : golden::Easing) {
        auto glide = icon(0, 5, true, true, "ice", &layout);
        glide->setTarget(0, 1);
        glide->update(0);
        // From slot 0 to slot 2 the x runs from 0 to 200 and the scale from 1 to 1.2. Both follow
        // the same eased fraction e[1] at the time e[0].
        glide->setTarget(2, 1);
        glide->update(e[0]);
        EXPECT_NEAR(glide->x(), 200 * e[1], 1e-9) << e[0];
        EXPECT_NEAR(glide->currentScale(), 1 + 0.2 * e[1], 1e-9) << e[0];
    }
    // updateLayout jumps to the slot's place again.
    made->updateLayout();
    EXPECT_EQ(made->x(), 100);
    EXPECT_EQ(made->currentScale(), 1.1);
}

TEST_F(TaskIconTest, AGoalWithoutTargetShowsInfinityNeverAChecAndStillWobbles) {
    // A target of 0 means that there is no end to count down to, so the infinity sign takes the
    // place of the number and reaching 3 completes nothing.
    auto made = shown(0, 0, false, true);
    EXPECT_TRUE(made->infinityShown());
    EXPECT_FALSE(made->textShown());
    made->onProgress(3, 0);
    made->update(0.1);
    EXPECT_NE(made->root()->transform().scaleX(), 1);
    run(*made, 1);
    EXPECT_EQ(made->currentValue(), 3);
    EXPECT_FALSE(made->checkShown());
    EXPECT_FALSE(made->textShown());
    EXPECT_TRUE(made->infinityShown());
}

TEST_F(TaskIconTest, ThreeDelayedStepsLandTogetherAndTheCountNeverGoesBack) {
    auto made = shown(0, 10);
    for (int32_t count : {1, 2, 3})
        made->onProgress(count, 0.5);
    // Progress is a total, not an amount to add. Neither 2 nor a second 3 exceeds the 3 already
    // requested, so no step joins the queue, though these come without a delay.
    made->onProgress(2, 0);
    made->onProgress(3, 0);
    EXPECT_EQ(made->pendingSteps(), 3u);
    EXPECT_EQ(made->targetValue(), 3);
    // 0.125 is exact in binary, so three updates make exactly 0.375 s and the fourth lands on the
    // 0.5 s delay without rounding.
    for (int i = 0; i < 3; ++i)
        made->update(0.125);
    EXPECT_EQ(made->currentValue(), 0);
    EXPECT_EQ(made->labelText(), "10");
    made->update(0.125);
    EXPECT_EQ(made->currentValue(), 3);
    EXPECT_EQ(made->labelText(), "7");
    EXPECT_EQ(made->wobbles(), 3u);
}

TEST_F(TaskIconTest, StepsWaitWhileTheIconAppears) {
    auto made = icon(0, 10);
    made->onProgress(1, 0);
    made->update(0.2);
    EXPECT_EQ(made->state(), TaskIcon::State::Appear);
    // The scale-in is linear over 0.4 s, so 0.2 s gives one half. The step has no delay, yet it is
    // held until the icon is in Stay.
    EXPECT_NEAR(made->root()->transform().scaleX(), 0.5, 1e-12);
    EXPECT_EQ(made->currentValue(), 0);
    made->update(0.2);
    EXPECT_EQ(made->state(), TaskIcon::State::Stay);
    made->update(0);
    EXPECT_EQ(made->currentValue(), 1);
}

TEST_F(TaskIconTest, AJumpOfMillionsMakesAtMostSixtyFourStepsAndShowsTheSameCount) {
    auto made = shown(0, 2000000000);
    made->onProgress(1999999990, 0.2);
    // One step per unit would queue almost two billion entries. The jump is spread over 64
    // instead, and the last must still land exactly on 1999999990, leaving 2000000000 - 1999999990
    // = 10 on the label.
    EXPECT_EQ(made->pendingSteps(), 64u);
    EXPECT_EQ(made->wobbles(), 64u);
    EXPECT_EQ(made->targetValue(), 1999999990);
    run(*made, 0.3);
    EXPECT_EQ(made->currentValue(), 1999999990);
    EXPECT_EQ(made->labelText(), "10");
    // A jump below the bound keeps one step per unit.
    made->onProgress(1999999995, 0);
    EXPECT_EQ(made->pendingSteps(), 5u);
}

TEST_F(TaskIconTest, TheCheckMarkPopsWhenAKeptGoalIsReached) {
    const struct {
        const char* name;
        bool completable;
        bool popsAtOnce;
    } cases[] = {{"completable", true, true}, {"not completable", false, false}};
    for (const auto& c : cases) {
        auto made = shown(0, 2, false, c.completable);
        made->onProgress(2, 0);
        made->update(0);
        EXPECT_EQ(made->checkShown(), c.popsAtOnce) << c.name;
        // A goal that is reached but not yet completable keeps its label at 2 - 2 = 0. The mark
        // appears once the goal becomes completable, with no further progress.
        if (!c.popsAtOnce) {
            EXPECT_TRUE(made->labelShown()) << c.name;
            EXPECT_EQ(made->labelText(), "0") << c.name;
            made->onCompletableChanged(true);
            made->update(0);
            EXPECT_TRUE(made->checkShown()) << c.name;
        }
        EXPECT_FALSE(made->labelShown()) << c.name;
        EXPECT_FALSE(made->textShown()) << c.name;
        // Over 0.2 s the mark's scale follows the pop curve, ending at 1.
        made->update(0.05);
        EXPECT_NEAR(made->checkScale(), TaskIcon::PopCurve().getSample(0.25), 1e-9) << c.name;
        made->update(0.2);
        EXPECT_NEAR(made->checkScale(), 1, 1e-9) << c.name;
        // Once shown it stays, also when the target grows.
        made->onTargetChanged(5);
        made->update(0.1);
        EXPECT_TRUE(made->checkShown()) << c.name;
    }
}

TEST_F(TaskIconTest, AnIconMadeCompleteShowsTheCheckWithoutAPop) {
    auto made = icon(4, 4, false, true);
    EXPECT_TRUE(made->checkShown());
    EXPECT_FALSE(made->labelShown());
    EXPECT_NEAR(made->checkScale(), 1, 1e-12);
    // With the same count, an icon that is to be removed on completion shows no check mark.
    auto removed = icon(4, 4, true, true);
    EXPECT_FALSE(removed->checkShown());
}

TEST_F(TaskIconTest, CompletedItShrinksOnlyAfterItsStepsAndItsAppearHaveEnded) {
    auto pending = shown(0, 5);
    pending->onProgress(2, 0.3);
    pending->onCompleted();
    pending->update(0.1);
    EXPECT_EQ(pending->state(), TaskIcon::State::Stay);
    // The total of 0.35 s passes the 0.3 s delay. Both steps land in this update, giving 5 - 2 =
    // 3, and with none left the icon goes on to Die in the same call.
    pending->update(0.25);
    EXPECT_EQ(pending->currentValue(), 2);
    EXPECT_EQ(pending->labelText(), "3");
    EXPECT_EQ(pending->state(), TaskIcon::State::Die);
    // Shrinking takes 0.4 s as well, so half of it leaves a scale of one half.
    pending->update(0.2);
    EXPECT_NEAR(pending->root()->transform().scaleX(), 0.5, 1e-9);
    pending->update(0.2);
    EXPECT_EQ(pending->state(), TaskIcon::State::Dead);
    // Dead has two stages: the slot can be taken over at once, while isDead() turns true only
    // after some further time.
    EXPECT_TRUE(pending->isReplacable());
    EXPECT_FALSE(pending->isDead());
    EXPECT_FALSE(pending->root()->visible());
    pending->update(1);
    EXPECT_TRUE(pending->isDead());

    // In Appear the timer starts again from 0: the scale-in restarts.
    auto appearing = icon(0, 5);
    appearing->update(0.3);
    appearing->onCompleted();
    // 0.1 / 0.4 gives 0.25. Had the timer run on from 0.3 s, the scale-in would have ended here.
    appearing->update(0.1);
    EXPECT_EQ(appearing->state(), TaskIcon::State::Appear);
    EXPECT_NEAR(appearing->root()->transform().scaleX(), 0.25, 1e-12);
    appearing->update(0.3);
    EXPECT_EQ(appearing->state(), TaskIcon::State::Stay);
    // The completion was remembered during Appear and takes effect on the first update in Stay.
    appearing->update(0);
    EXPECT_EQ(appearing->state(), TaskIcon::State::Die);
}

TEST_F(TaskIconTest, LoadRequestsAreTakenPerKnownTagAndGivenBackOnce) {
    auto ui = std::make_shared<kestrel::ResourceTag>("UICommon");
    auto combo = std::make_shared<kestrel::ResourceTag>("GameUI.TaskComboPlus");
    // The tags must be in the set before the icon is made, because requests are taken while it is
    // built.
    harness.context().tags()->addTag("UICommon", ui);
    harness.context().tags()->addTag("GameUI.TaskComboPlus", combo);
    auto made = icon(0, 5, true, true, "line_bomb");
    // Three UI symbols; the combination's plus; its own picture's tag is not in the set and
    // is made without a request.
    EXPECT_EQ(ui->requests(), 3);
    EXPECT_EQ(combo->requests(), 1);
    // A tag is listed once for each request, not once overall, so that dispose can give back as
    // many as were taken.
    EXPECT_EQ(made->loadTags(), (std::vector<std::string>{"UICommon", "UICommon", "UICommon",
                                                          "GameUI.TaskComboPlus"}));
    made->dispose();
    EXPECT_EQ(ui->requests(), 0);
    EXPECT_EQ(combo->requests(), 0);
    // A second dispose must not give the requests back again, which would take the count below 0.
    made->dispose();
    EXPECT_EQ(ui->requests(), 0);
}

// Reads the tree's engine configuration.
class TreeConstants final : public IEngineConstantsSource {
public:
    std::shared_ptr<const EngineConstants> engine_constants() override {
        return PlayFiles::ReadConstants(testsupport::FieldHarness::ConstantsFile);
    }
};

TEST_F(TaskIconTest, PreviewsOfOneLevelAndSeedInitialiseThePreviewEngineOnce) {
    TreeConstants constants;
    // The screen keeps a pointer to `constants`, which is therefore declared before it.
    GameScreenContext screen(harness.context(), &constants);
    std::shared_ptr<Level> level =
        PlayFiles::ReadLevel(GEMVALE_TEST_DATA "/levels/field-play.match3");
    const LevelTask task = LevelTask::Make(*LevelTaskType::Find("ice"), 12);
    const struct {
        int32_t seed;
        int32_t initialisations;
    } steps[] = {{3, 1}, {3, 1}, {4, 2}, {4, 2}, {3, 3}};
    for (const auto& s : steps) {
        auto preview =
            TaskIcon::MakePreview(screen, NullTaskInfoLayout::Instance, level, s.seed, task);
        EXPECT_EQ(screen.previewInitializations(), s.initialisations) << s.seed;
        // A preview is in Stay at full size from the start, so it can be drawn without any update.
        EXPECT_EQ(preview->state(), TaskIcon::State::Stay);
        EXPECT_EQ(preview->root()->transform().scaleX(), 1);
        EXPECT_EQ(preview->labelText(), "12");
    }
    // Another level object, even with the same content, initialises again.
    std::shared_ptr<Level> copy =
        PlayFiles::ReadLevel(GEMVALE_TEST_DATA "/levels/field-play.match3");
    // The seed equals that of the last step, so the different Level object is the only reason for
    // the fourth initialisation.
    TaskIcon::MakePreview(screen, NullTaskInfoLayout::Instance, copy, 3, task);
    EXPECT_EQ(screen.previewInitializations(), 4);
    screen.dispose();
}

}  // namespace
}  // namespace match3
