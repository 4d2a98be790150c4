#include "match3/game/field/liquid/LiquidBubbleRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "match3/game/GameConstants.h"
#include "match3/game/field/liquid/LiquidBubblesGolden.h"
#include "match3/game/field/liquid/LiquidRig.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/FieldFrame.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testsupport::LiquidRig;
namespace golden = liquid_bubbles_golden;

FieldFrame WholeBoard(const Field& field) {
    return field.activeFrame;
}

// Ten seconds of frames under the fixed random sequence: every bubble at each whole second,
// and never more than one above the cap of 4 + N/2 + √N (a spawn is tried below it).
TEST(LiquidBubbleRendererTest, TenSecondsOfBubblesFollowTheGoldenRun) {
    kestrel::testing::SequenceRandom random(
        kestrel::testing::SequenceRandom::Golden(golden::Sequence));
    LiquidRig rig(golden::Rows);
    for (const auto& l : golden::LiquidCells)
        rig.liquid(l.row, l.column, l.type, l.level);
    rig.start();
    for (const auto& l : golden::LiquidCells)
        EXPECT_EQ(std::string(rig.manager().getLiquidDirection(l.row, l.column).id), l.flow)
            << l.row << "," << l.column;
    LiquidBubbleRenderer bubbles(nullptr, SortLayer::LiquidBubbles);
    bubbles.initializeFromEngine(rig.field());
    EXPECT_DOUBLE_EQ(LiquidBubbleRenderer::Cap(golden::LiquidCells.size()), golden::Cap);
    size_t largest = 0;
    for (int frame = 1; frame <= golden::Frames; ++frame) {
        bubbles.update(golden::FrameTime, WholeBoard(rig.field()));
        largest = std::max(largest, bubbles.bubbles().size());
        bubbles.removeDead();
        if (frame % golden::FramesPerSample != 0)
            continue;
        const auto& expected =
            golden::Seconds[static_cast<size_t>(frame / golden::FramesPerSample - 1)];
        SCOPED_TRACE("second " + std::to_string(frame / golden::FramesPerSample));
        ASSERT_EQ(bubbles.bubbles().size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            const LiquidBubble& b = *bubbles.bubbles()[k];
            EXPECT_NEAR(b.x, expected[k].x, 1e-9) << k;
            EXPECT_NEAR(b.y, expected[k].y, 1e-9) << k;
            EXPECT_EQ(b.state, expected[k].state) << k;
            EXPECT_NEAR(b.alpha, expected[k].alpha, 1e-9) << k;
        }
    }
    EXPECT_EQ(largest, static_cast<size_t>(golden::Largest));
    EXPECT_LE(static_cast<double>(largest), std::ceil(golden::Cap));
}

TEST(LiquidBubbleRendererTest, NoWaterloggedCellMeansNoBubbleEver) {
    kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(97));
    LiquidRig rig({". .", ". ."});
    rig.liquid(1, 0, 0, 3);
    rig.start();
    LiquidBubbleRenderer bubbles(nullptr, SortLayer::LiquidBubbles);
    bubbles.initializeFromEngine(rig.field());
    for (int frame = 0; frame < 300; ++frame)
        bubbles.update(0.02, WholeBoard(rig.field()));
    EXPECT_TRUE(bubbles.bubbles().empty());
    EXPECT_EQ(random.draws(), 0u) << "no spawn is tried, although the cap is 4";
}

// The renderer keeps its count of wet cells between frames: a rise under the same renderer
// starts the spawns, and a loaded frame without wet cells stops them without a draw.
TEST(LiquidBubbleRendererTest, TheWetCountFollowsARiseAndTheLoadedFrame) {
    kestrel::testing::SequenceRandom random(kestrel::testing::SequenceRandom::Golden(97));
    LiquidRig rig({". .", ". ."});
    rig.liquid(1, 0, 0, 3).liquid(1, 1, 0, 3);
    rig.start();
    LiquidBubbleRenderer bubbles(nullptr, SortLayer::LiquidBubbles);
    bubbles.initializeFromEngine(rig.field());
    const auto run = [&](const FieldFrame& loaded) {
        for (int frame = 0; frame < 100; ++frame)
            bubbles.update(0.02, loaded);
    };
    run(WholeBoard(rig.field()));
    EXPECT_EQ(random.draws(), 0u) << "dry";
    rig.raise(0, 3);
    run(WholeBoard(rig.field()));
    EXPECT_FALSE(bubbles.bubbles().empty()) << "risen";
    for (LiquidBubble* b : bubbles.bubbles())
        b->alive = false;
    bubbles.removeDead();
    FieldFrame topRow;
    topRow.setFrom(0, 0, 0, 1);
    const size_t drawn = random.draws();
    run(topRow);
    EXPECT_EQ(random.draws(), drawn) << "the loaded row is dry";
    EXPECT_TRUE(bubbles.bubbles().empty());
    run(WholeBoard(rig.field()));
    EXPECT_FALSE(bubbles.bubbles().empty()) << "the wet row loaded again";
}

// A bubble out of the liquid fades within 0.8 s, from appearing (its alpha carried on) or
// from living; inside it the fade takes 2 s.
TEST(LiquidBubbleRendererTest, ABubbleInADryCellFadesWithinTheOutsideDecay) {
    struct Case {
        const char* name;
        int32_t state;
        double lifetime;
        double alpha;
        double seconds;  // until it is gone
    };
    const Case cases[] = {
        {"appearing at 0.25", LiquidBubble::STATE_APPEAR, 0.25, 0.25, 0.2},
        {"living", LiquidBubble::STATE_LIVE, 0.5, 1, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::testing::SequenceRandom random({0.5});
        LiquidRig rig({". ."});
        rig.liquid(0, 1, 0, 0);
        rig.start();
        LiquidBubbleRenderer bubbles(nullptr, SortLayer::LiquidBubbles);
        bubbles.initializeFromEngine(rig.field());
        LiquidBubble* b = LiquidBubble::Make(0, 0);
        b->state = c.state;
        b->lifetime = c.lifetime;
        b->alpha = c.alpha;
        // Still: the random target velocity is 0 (u = 0.5) and so is the start.
        b->rnext = 100;
        const FieldFrame none;
        bubbles.addBubble(*b);
        double t = 0;
        while (b->alive && t < 3) {
            bubbles.update(0.01, none);
            t += 0.01;
        }
        EXPECT_FALSE(b->alive);
        EXPECT_NEAR(t, c.seconds, 0.011);
        EXPECT_EQ(b->state, LiquidBubble::STATE_DISAPPEAR);
        bubbles.removeDead();
        EXPECT_TRUE(bubbles.bubbles().empty());
    }
}

// What a bubble noted of its cell is read again once the engine's cells change: a cell the
// engine makes under a still bubble takes it into the liquid (the slower inside decay).
TEST(LiquidBubbleRendererTest, ACellMadeUnderABubbleTakesItIntoTheLiquid) {
    kestrel::testing::SequenceRandom random({0.5});
    LiquidRig rig({". ."});
    rig.liquid(0, 1, 0, 0).liquid(0, 2, 0, 0);
    rig.start();
    LiquidBubbleRenderer bubbles(nullptr, SortLayer::LiquidBubbles);
    bubbles.initializeFromEngine(rig.field());
    LiquidBubble* b = LiquidBubble::Make(2 * GameConstants::DefaultCellSize, 0);
    b->state = LiquidBubble::STATE_LIVE;
    b->alpha = 1;
    b->rnext = 100;
    bubbles.addBubble(*b);
    const FieldFrame none;
    bubbles.update(0.1, none);
    ASSERT_EQ(b->state, LiquidBubble::STATE_DISAPPEAR) << "no engine cell: out of the liquid";
    // Fading from the first frame on, outside.
    bubbles.update(0.1, none);
    const double outside = 2 * (0.1 / LiquidBubbleRenderer::DECAY_OUTSIDE_TIME);
    EXPECT_DOUBLE_EQ(b->lifetime, outside);
    rig.field().makeCell(0, 2);
    bubbles.update(0.1, none);
    EXPECT_DOUBLE_EQ(b->lifetime, outside + 0.1 / LiquidBubbleRenderer::DECAY_INSIDE_TIME);
}

}  // namespace
}  // namespace match3
