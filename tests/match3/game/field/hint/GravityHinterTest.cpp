// The gravity hint: which boards get one, and the waves of arrows along the falling edges,
// seen through the "GravityHint" effect each wave's chips run with their offset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game/field/hint/HintBoard.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/level/GravityHintMode.h"

namespace match3 {
namespace {

using Lines = std::vector<std::string>;
using testsupport::HintBoard;

constexpr double Dt = 0.05;

constexpr const char* Straight = R"(
    a b c
    b c a
    c a b
)";

// The effects of each wave (one entry per wave) until the hint starts disposing, at most
// `waves` waves; the updates are 0.05 s, the travel time 0.27 s (a wave every sixth update).
std::vector<Lines> Waves(HintBoard& board, int waves) {
    GravityHinter& gravity = board.hinter().gravityHint;
    std::vector<Lines> out;
    board.harness.takeRecordedEffects();
    for (int n = 0; n < waves * 6 && !gravity.disposing(); ++n) {
        board.field().update(Dt, false);
        EXPECT_TRUE(gravity.update(Dt));
        if (n % 6 == 5)
            out.push_back(board.harness.takeRecordedEffects());
    }
    return out;
}

TEST(GravityHinterTest, OnlyBoardsThatDoNotFallStraightDownGetAHint) {
    struct Case {
        const char* name;
        std::string board;
        const GravityHintMode* mode;
        bool hint;
    };
    const std::string sideways = std::string(Straight) + "border 0,0 right right\n";
    const Case cases[] = {
        {"straight down", Straight, &GravityHintMode::Auto, false},
        {"straight down, always", Straight, &GravityHintMode::Always, true},
        {"sideways", sideways, &GravityHintMode::Auto, true},
        {"sideways, never", sideways, &GravityHintMode::Never, false},
        {"upward", std::string(Straight) + "border 0,1 bottom up\n", &GravityHintMode::Auto, true},
        {"portal straight down", "a\n-\nb\nportal 0,0 bottom > 2,0 top\n", &GravityHintMode::Auto,
         false},
        {"portal to another column", "a-b\nc-d\nportal 1,0 bottom > 0,2 top\n",
         &GravityHintMode::Auto, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintBoard board(c.board);
        board.setGravityMode(*c.mode);
        GravityHinter& gravity = board.hinter().gravityHint;
        gravity.initialize();
        EXPECT_EQ(gravity.hasHint(), c.hint);
    }
}

TEST(GravityHinterTest, ArrowsTravelFromTheEntriesWaveByWaveAndTheHintLingers) {
    HintBoard board(Straight);
    board.setGravityMode(GravityHintMode::Always);
    GravityHinter& gravity = board.hinter().gravityHint;
    gravity.initialize();
    EXPECT_EQ(gravity.roots().size(), 3u);
    EXPECT_DOUBLE_EQ(gravity.getFirstDelay(), 0.42);
    EXPECT_DOUBLE_EQ(gravity.getPostDelay(), 0.37);
    gravity.start(true);
    const Lines down(3, "GravityHint(0,114)");
    EXPECT_EQ(Waves(board, 10), (std::vector<Lines>{down, down, {}}));
    EXPECT_TRUE(gravity.disposing());
    // GravityHintChangeTime (0.44 s) after the empty wave it ends.
    int updates = 0;
    while (gravity.update(Dt))
        ++updates;
    EXPECT_EQ(updates, 8);
    // Its later slots in the same wait end at once.
    EXPECT_FALSE(gravity.update(Dt));
}

TEST(GravityHinterTest, ADiscardInTheMiddleOfARunLeavesNothingToShow) {
    HintBoard board(Straight);
    board.setGravityMode(GravityHintMode::Always);
    GravityHinter& gravity = board.hinter().gravityHint;
    gravity.initialize();
    EXPECT_EQ(Waves(board, 1).size(), 1u);
    gravity.discard();
    EXPECT_TRUE(gravity.roots().empty());
    EXPECT_EQ(Waves(board, 2), (std::vector<Lines>{{}}));
    EXPECT_TRUE(gravity.disposing());
}

TEST(GravityHinterTest, ALoopLongerThanTheJoinIntervalKeepsWaving) {
    // The generator's cell (0,0) feeds the loop (0,1) > (0,2) > (1,2) > (1,1) > (0,1).
    const char* loop = R"(
        a b c
        - d e
        gen 0,0 top
        border 0,0 right right
        border 0,1 right right
        border 1,1 right left
        border 0,1 bottom up
    )";
    const Lines right{"GravityHint(114,0)"}, down{"GravityHint(0,114)"},
        left{"GravityHint(-114,0)"}, up{"GravityHint(0,-114)"};
    {
        HintBoard board(loop);
        GravityHinter& gravity = board.hinter().gravityHint;
        gravity.initialize();
        ASSERT_TRUE(gravity.hasHint());
        ASSERT_EQ(gravity.roots().size(), 1u);
        const std::vector<Lines> waves = Waves(board, 30);
        ASSERT_EQ(waves.size(), 30u);
        EXPECT_FALSE(gravity.disposing());
        EXPECT_EQ(std::vector<Lines>(waves.begin(), waves.begin() + 10),
                  (std::vector<Lines>{right, right, down, left, up, right, down, left, up, right}));
    }
    {
        // A join interval as long as the loop stops the waves where they come round.
        HintBoard board(loop);
        board.constants().GravityHintJoinInterval = 4;
        GravityHinter& gravity = board.hinter().gravityHint;
        gravity.initialize();
        EXPECT_EQ(Waves(board, 30), (std::vector<Lines>{right, right, down, left, up, {}}));
        EXPECT_TRUE(gravity.disposing());
    }
}

TEST(GravityHinterTest, ACellReachedTwiceInAWaveShowsItsArrowsOnce) {
    HintBoard board(R"(
        a b c
        - d -
        border 0,0 right right
        border 0,1 right left
    )");
    GravityHinter& gravity = board.hinter().gravityHint;
    gravity.initialize();
    ASSERT_EQ(gravity.roots().size(), 2u);
    EXPECT_EQ(Waves(board, 5),
              (std::vector<Lines>{
                  {"GravityHint(114,0)", "GravityHint(-114,0)"}, {"GravityHint(0,114)"}, {}}));
}

}  // namespace
}  // namespace match3
