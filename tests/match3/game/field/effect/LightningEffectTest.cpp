#include "match3/game/field/effect/LightningEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "display/atlas/Atlas.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/support/AtlasRig.h"
#include "platform/Platform.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using Frames = LightningEffect::Frames;

// A roll draws five numbers: rotation, mirror x, mirror y, the sequence, the pause.
std::vector<double> Roll(double rotation, double mirrorX, double mirrorY, double sequence,
                         double pause) {
    return {rotation, mirrorX, mirrorY, sequence, pause};
}

std::vector<double> Join(std::vector<std::vector<double>> rolls) {
    std::vector<double> all;
    for (const auto& roll : rolls)
        all.insert(all.end(), roll.begin(), roll.end());
    return all;
}

// Frame lists of the given lengths; only their sizes matter until something is drawn.
struct Lists {
    Lists(size_t first, size_t second) : first(first), second(second) {}
    Frames first;
    Frames second;
    kestrel::DisplayRef<LightningEffect> make() {
        return kestrel::DisplayObject::Make<LightningEffect>(0, first, second);
    }
};

TEST(LightningEffectTest, FirstRollTakesItsValuesFromThePlatformSource) {
    SequenceRandom random(Roll(0.25, 0.7, 0.3, 0.6, 0.5));
    Lists lists(2, 3);
    auto bolt = lists.make();
    EXPECT_DOUBLE_EQ(bolt->rotation(), std::numbers::pi / 2);
    EXPECT_TRUE(bolt->mirrorX());
    EXPECT_FALSE(bolt->mirrorY());
    EXPECT_EQ(bolt->sequence(), 1);
    EXPECT_DOUBLE_EQ(bolt->delay(), 0.1);
    EXPECT_EQ(random.draws(), 5u);
    EXPECT_TRUE(bolt->hasOwnUpdate());
}

// Frames shown after each update of 0.1 s (-1 while the pause runs), and the sequence in play.
struct Step {
    int32_t frame;
    int32_t sequence;
    bool alive;
};

void ExpectSteps(LightningEffect& bolt, const std::vector<Step>& steps, double dt,
                 const std::function<void(size_t)>& before = {}) {
    for (size_t k = 0; k < steps.size(); ++k) {
        if (before)
            before(k);
        bolt.update(dt);
        SCOPED_TRACE(k);
        EXPECT_EQ(bolt.delay() > 0 ? -1 : bolt.frame(), steps[k].frame);
        EXPECT_EQ(bolt.sequence(), steps[k].sequence);
        EXPECT_EQ(bolt.is_alive(), steps[k].alive);
    }
}

TEST(LightningEffectTest, PausesThenShowsAFramePerUpdateThenRollsTheOtherSequence) {
    // Pause 0.15 s: two updates of 0.1 s; the second sequence has three frames, so three
    // updates after the pause roll the first one (0.1 is below 0.8: a switch).
    SequenceRandom random(Join({Roll(0, 1, 1, 0.9, 0.75), Roll(0, 1, 1, 0.1, 0.75)}));
    Lists lists(2, 3);
    auto bolt = lists.make();
    EXPECT_EQ(bolt->frame(), 0);
    ExpectSteps(*bolt, {{-1, 1, true}, {0, 1, true}, {1, 1, true}, {2, 1, true}, {-1, 0, true}},
                0.1);
}

TEST(LightningEffectTest, StoppedMidSequencePlaysItOutThenEnds) {
    SequenceRandom random(Join({Roll(0, 1, 1, 0.9, 0), Roll(0, 1, 1, 0.1, 0)}));
    Lists lists(2, 4);
    auto bolt = lists.make();
    ExpectSteps(*bolt, {{1, 1, true}, {2, 1, true}, {3, 1, true}, {0, 0, false}}, 0.1,
                [&](size_t k) {
                    if (k == 1)
                        bolt->stop();
                });
}

TEST(LightningEffectTest, StoppedDuringThePauseShowsTheWholeSequence) {
    SequenceRandom random(Join({Roll(0, 1, 1, 0.1, 0.75), Roll(0, 1, 1, 0.9, 0)}));
    Lists lists(3, 1);
    auto bolt = lists.make();
    bolt->stop();
    ExpectSteps(*bolt, {{-1, 0, true}, {0, 0, true}, {1, 0, true}, {2, 0, true}, {0, 1, false}},
                0.1);
}

TEST(LightningEffectTest, ShortStepsAdvanceAFrameOnlyOnceAFrameTimeHasGathered) {
    SequenceRandom random(Roll(0, 1, 1, 0.1, 0));
    Lists lists(4, 4);
    auto bolt = lists.make();
    ExpectSteps(*bolt, {{0, 0, true}, {1, 0, true}, {1, 0, true}, {2, 0, true}}, 1.0 / 60);
}

TEST(LightningEffectTest, ASequenceWithoutFramesRollsOnAndStillEndsOnceStopped) {
    SequenceRandom random(Join({Roll(0, 1, 1, 0.1, 0), Roll(0, 1, 1, 0.9, 0)}));
    Lists lists(0, 2);
    auto bolt = lists.make();
    // The empty first sequence is done on the first frame step: the second one rolls.
    ExpectSteps(*bolt, {{0, 1, true}}, 0.01);
    bolt->stop();
    ExpectSteps(*bolt, {{1, 1, true}, {0, 0, false}}, 0.1);
}

// A reproducible uniform source for counting over many rolls.
class TwisterRandom final : public kestrel::platform::IRandomSource {
public:
    TwisterRandom() {
        previous_ = kestrel::platform::Platform::install({nullptr, nullptr, nullptr, this});
    }
    ~TwisterRandom() override { kestrel::platform::Platform::install(previous_); }
    double uniform() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }
    std::vector<uint8_t> secureBytes(size_t count) override { return std::vector<uint8_t>(count); }

private:
    std::mt19937_64 engine_{51};
    kestrel::platform::Services previous_;
};

TEST(LightningEffectTest, RollsSwitchSequencesFourTimesOutOfFive) {
    TwisterRandom random;
    Lists lists(1, 1);
    auto bolt = lists.make();
    constexpr int Rolls = 20000;
    int switches = 0;
    for (int roll = 0; roll < Rolls; ++roll) {
        const int32_t before = bolt->sequence();
        // A pause of at most 0.2 s, then the only frame: two updates of 1 s make a roll.
        bolt->update(1);
        bolt->update(1);
        switches += bolt->sequence() != before ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(switches) / Rolls, 0.8, 0.02);
    EXPECT_TRUE(bolt->is_alive());
}

}  // namespace
}  // namespace match3

namespace match3 {
namespace {

// A frame of 100 × 50 from (−50, −25), over the whole image of an atlas.
class LightningDrawTest : public kestrel::testsupport::AtlasRig {
protected:
    Frames frames() {
        addAtlas(100, 50, {{"all", 0, 0, 100, 50}});
        atlas = loadedAtlas(keeps);
        return {std::make_shared<kestrel::SpriteTemplate>(kestrel::SymbolRect{-50, -25, 50, 25},
                                                          kestrel::SymbolRect{-50, -25, 50, 25},
                                                          atlas, "all")};
    }
    // Each corner's position with its texture coordinates, rounded, in order.
    std::vector<std::array<double, 4>> drawn(LightningEffect& bolt) {
        std::vector<std::array<double, 4>> corners;
        for (const kestrel::testsupport::Vertex& v : frame([&] { render.render(&bolt); }).vertices)
            corners.push_back({std::round(v[0] * 1e6) / 1e6, std::round(v[1] * 1e6) / 1e6,
                               std::round(v[2] * 1e6) / 1e6, std::round(v[3] * 1e6) / 1e6});
        std::sort(corners.begin(), corners.end());
        return corners;
    }
    std::shared_ptr<kestrel::Atlas> atlas;
};

TEST_F(LightningDrawTest, DrawsTheFrameMirroredThenRotatedOnlyAfterThePause) {
    // Quarter turn, x mirrored, y kept; a pause of 0.1 s.
    SequenceRandom random(Roll(0.25, 0.3, 0.7, 0.1, 0.5));
    const Frames first = frames();
    const Frames empty;
    auto bolt = kestrel::DisplayObject::Make<LightningEffect>(0, first, empty);
    EXPECT_TRUE(drawn(*bolt).empty());
    bolt->update(0.1);
    // (x, y) mirrors to (−x, y), then turns to (−y, −x): the image's top left corner (−50, −25)
    // lands at (25, 50).
    using C = std::array<double, 4>;
    EXPECT_EQ(drawn(*bolt),
              (std::vector<C>{{-25, -50, 1, 1}, {-25, 50, 0, 1}, {25, -50, 1, 0}, {25, 50, 0, 0}}));
}

TEST_F(LightningDrawTest, AnEmptySequenceDrawsNothing) {
    SequenceRandom random(Roll(0, 1, 1, 0.9, 0));
    const Frames first = frames();
    const Frames empty;
    auto bolt = kestrel::DisplayObject::Make<LightningEffect>(0, first, empty);
    EXPECT_EQ(bolt->sequence(), 1);
    EXPECT_TRUE(drawn(*bolt).empty());
}

}  // namespace
}  // namespace match3
