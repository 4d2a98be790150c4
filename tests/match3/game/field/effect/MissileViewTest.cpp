// The missile view's swirl: where the trail and the bonus stand at the end of the divergence
// and mid-swing, how the ending shrinks the swing, the draw order of a reversed missile, no
// bank at constant speed, and the growth of an appearing alternate missile.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "match3/game/field/effect/missile/MissileView.h"

namespace match3 {
namespace {

constexpr double Eps = 1e-9;

TEST(MissileViewTest, TheSwingTracesAnEllipseOfHalfAxes58And15) {
    struct Case {
        const char* what;
        int32_t state;
        double phase, end, x, y;
    };
    const Case cases[] = {
        {"diverge starts", MissileView::StateDiverge, 0, 1, 0, 0},
        {"diverge ends", MissileView::StateDiverge, 0.2, 1, 58, 0},
        {"diverge held", MissileView::StateDiverge, 0.3, 1, 58, 0},
        {"swing 1 starts", MissileView::StateSwing1, 0, 1, 58, 0},
        {"swing 1 quarter turn", MissileView::StateSwing1, 0.25, 1, 0, -15},
        {"swing 1 ends", MissileView::StateSwing1, 0.5, 1, -58, 0},
        {"swing 2 three quarters", MissileView::StateSwing2, 0.25, 1, 0, 15},
        {"swing 2 ends", MissileView::StateSwing2, 0.5, 1, 58, 0},
        {"half ended", MissileView::StateSwing1, 0.5, 0.5, -29, 0},
        {"half ended quarter", MissileView::StateSwing1, 0.25, 0.5, 0, -7.5},
        {"ended", MissileView::StateSwing1, 0.25, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double x = 0;
        double y = 0;
        MissileView::Swing(c.state, c.phase, c.end, x, y);
        EXPECT_NEAR(x, c.x, Eps) << c.what;
        EXPECT_NEAR(y, c.y, Eps) << c.what;
    }
}

TEST(MissileViewTest, BankingFollowsTheTurnOfTheFlightOnly) {
    // Straight at constant speed: no turn, no bank.
    EXPECT_EQ(MissileView::BankAngle(300, 0, 300, 0, 1.0 / 60), 0);
    EXPECT_EQ(MissileView::BankAngle(0, 0, 300, 0, 1.0 / 60), 0);
    EXPECT_EQ(MissileView::BankAngle(300, 0, 0, 0, 0), 0);
    // Speeding up along the same line is no turn either.
    EXPECT_EQ(MissileView::BankAngle(400, 0, 300, 0, 0.1), 0);
    // A turn to one side banks one way, the mirror turn the other, by the rule's amount.
    const double dt = 0.1;
    const double left = MissileView::BankAngle(300, 30, 300, 0, dt);
    const double right = MissileView::BankAngle(300, -30, 300, 0, dt);
    const double w = std::hypot(300, 30);
    const double k = (0 * 30 - 300 * 300) / w / (1 + 300 * dt / w);
    EXPECT_NEAR(left, -0.35 * std::numbers::pi * std::tan(0.001 * std::abs(k)), Eps);
    EXPECT_NEAR(right, -left, 1e-6);
}

TEST(MissileViewTest, AnAlternateMissileGrowsOverItsFirstMoments) {
    EXPECT_NEAR(MissileView::Growth(0), 1, Eps);
    // Passing about 1.52 at 0.2 s, then 1.5 from 0.3 s on.
    EXPECT_NEAR(MissileView::Growth(0.2),
                1 + 2 * (8.0 / 27 - 8.0 / 9 + 2.0 / 3) + 0.5 * (20.0 / 27), 1e-9);
    EXPECT_NEAR(MissileView::Growth(0.3), 1.5, Eps);
    EXPECT_NEAR(MissileView::Growth(2), 1.5, Eps);
}

}  // namespace
}  // namespace match3
