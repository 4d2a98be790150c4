/*
 * Checks where point, rectangle and ellipse emitters place new particles and which spin value they
 * write into the particle's slots. A SequenceRandom takes effect by being constructed and supplies
 * fixed numbers, so positions and draw counts can be predicted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "display/particles/emitter/EllipseEmitter.h"
#include "display/particles/emitter/PointEmitter.h"
#include "display/particles/emitter/RectangleEmitter.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;

TEST(Emitter, EvenDistributionStepsByOneOverTheCountAndWrapsAboveOne) {
    PointEmitter emitter(0.5, 1, 0, true);
    std::vector<double> p(3);
    std::vector<double> spins;
    for (int i = 0; i < 6; ++i) {
        emitter.emit(4, p, 0, 0, 1, 2);
        spins.push_back(p[2]);
    }
    // With a count of 4 each birth adds 0.25. A value of 1.0 is kept; the next, 1.25, starts over
    // at 0.
    EXPECT_EQ(spins, (std::vector<double>{0.25, 0.5, 0.75, 1.0, 0, 0.25}));
    // A clone starts its own count again.
    auto copy = emitter.clone();
    copy->emit(4, p, 0, 0, 1, 2);
    EXPECT_EQ(p[2], 0.25);
}

TEST(Emitter, NoSpinValueIsWrittenWhenNoneIsAskedFor) {
    SequenceRandom random({0.1, 0.2, 0.3});
    RectangleEmitter emitter(0, 1, 0, false, 10, 10);
    std::vector<double> p{-1, -1, -1};
    // The -1 asks for no spin value: its slot stays as it was and 0.3 is never drawn.
    emitter.emit(1, p, 0, 0, 1, -1);
    EXPECT_EQ(p[2], -1);
    EXPECT_EQ(random.draws(), 2u);
}

TEST(Emitter, RectangleTurnedByAQuarterSwapsItsAxes) {
    // The first two draws give lx = (0.9 - 0.5) * 10 = 4 and ly = (0.25 - 0.5) * 4 = -1.
    SequenceRandom random({0.9, 0.25, 0.75});
    RectangleEmitter emitter(1, 2, std::numbers::pi / 2, false, 10, 4);
    std::vector<double> p(10);
    emitter.emit(1, p, 3, 0, 1, 2);
    // lx = 4, ly = -1: turned, x = ly and y = -lx.
    EXPECT_NEAR(p[3], -1, 1e-12);
    EXPECT_NEAR(p[4], -4, 1e-12);
    EXPECT_DOUBLE_EQ(p[5], (0.75 - 0.5) * 2 + 1 - std::numbers::pi / 2 - std::numbers::pi / 2);
}

TEST(Emitter, EllipseWithoutThicknessPutsEveryBirthOnTheEllipse) {
    SequenceRandom random(SequenceRandom::Golden(64));
    EllipseEmitter emitter(0, 1, 0, false, 30, 20, 0);
    std::vector<double> p(3);
    for (int i = 0; i < 12; ++i) {
        emitter.emit(12, p, 0, 0, 1, 2);
        const double r = (p[0] / 30) * (p[0] / 30) + (p[1] / 20) * (p[1] / 20);
        EXPECT_NEAR(r, 1, 1e-12);
    }
    // Four numbers per birth: the angle, both radii and the spin value.
    EXPECT_EQ(random.draws(), 48u);
}

}  // namespace
}  // namespace kestrel
