// The dig marker's motion against tests/tools/dig_marker_golden.py on every side, the moves
// that change nothing, the end of a move, midpoints that coincide, and the marker on a field.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/decor/DigMarkerGolden.h"
#include "match3/game/field/decor/DigMarkerObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using Motion = DigMarkerObject::Motion;
using Point = DigMarkerObject::Point;
using Step = dig_marker_golden::Step;
// The golden positions are in pixels and compare only with zones laid out at this cell size.
constexpr double Cell = GameConstants::DefaultCellSize;

// Builds a marker at rest beside a zone given in cells, without any field. The side's column and
// row offsets serve as the x and y of the outward direction.
Motion At(int32_t left, int32_t top, int32_t right, int32_t bottom, const Side& side) {
    Motion m;
    m.zoneNx = side.offsetColumn;
    m.zoneNy = side.offsetRow;
    // The three phases start at different values, so a motion that mixed them up would miss the
    // golden numbers.
    m.ropePhase = 0.25;
    m.arrowPhase = 0.75;
    m.shakePhase = 0.5;
    Point p1, p2;
    DigMarkerObject::CasePositions(left, top, right, bottom, side, Cell, p1, p2);
    m.placeAt(p1, p2);
    return m;
}

// Runs the motion on from its present state, so the steps must be those of the move just started.
// The marker is left in the state after the last step.
void Expect(Motion& m, const Step* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // The golden steps are 0.05 apart. Another step length would integrate to other positions.
        m.update(0.05);
        const Step& s = steps[i];
        // Stops this run at the first wrong phase, since the numbers after it would belong to a
        // different part of the motion. The other runs of the test still go on.
        ASSERT_EQ(m.phase, s.phase);
        EXPECT_NEAR(m.pt1.x, s.x1, 1e-9);
        EXPECT_NEAR(m.pt1.y, s.y1, 1e-9);
        EXPECT_NEAR(m.pt2.x, s.x2, 1e-9);
        EXPECT_NEAR(m.pt2.y, s.y2, 1e-9);
        EXPECT_NEAR(m.velocity, s.velocity, 1e-9);
        EXPECT_NEAR(m.ropePhase, s.rope, 1e-9);
        EXPECT_NEAR(m.arrowPhase, s.arrow, 1e-9);
        EXPECT_NEAR(m.shakePhase, s.shake, 1e-9);
        EXPECT_NEAR(m.shakeAmp, s.amp, 1e-9);
    }
}

TEST(DigMarkerMotionTest, AppearAdvanceAndRemoveFollowTheGoldenStepsOnEverySide) {
    namespace g = dig_marker_golden;
    struct Case {
        const Side* side;
        const Step* appear;
        size_t appearCount;
        const Step* advance;
        size_t advanceCount;
        const Step* remove;
        size_t removeCount;
    };
// Pastes the side into the table names: GOLDEN(Top) gives &Side::Top, then AppearTop, AdvanceTop
// and RemoveTop, each with its length. The order has to match the fields of Case.
#define GOLDEN(side)                                                            \
    &Side::side, g::Appear##side, std::size(g::Appear##side), g::Advance##side, \
        std::size(g::Advance##side), g::Remove##side, std::size(g::Remove##side)
    const Case cases[] = {{GOLDEN(Bottom)}, {GOLDEN(Top)}, {GOLDEN(Left)}, {GOLDEN(Right)}};
#undef GOLDEN
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->id));
        // Each of the three moves starts from its own fresh marker, so none inherits velocity or
        // phases from the one before.
        Motion appearing = At(1, 2, 3, 4, *c.side);
        EXPECT_EQ(appearing.appear(), Motion::Start::MakeEffects);
        Expect(appearing, c.appear, c.appearCount);
        Motion advancing = At(1, 2, 3, 4, *c.side);
        Point p1, p2;
        // The zone moves one cell towards its side. For Bottom, columns 1 to 3 stay and rows 2 to
        // 4 become 3 to 5.
        DigMarkerObject::CasePositions(1 + c.side->offsetColumn, 2 + c.side->offsetRow,
                                       3 + c.side->offsetColumn, 4 + c.side->offsetRow, *c.side,
                                       Cell, p1, p2);
        EXPECT_EQ(advancing.startMove(p1, p2), Motion::Start::MakeEffects);
        // startMove() sets the phase itself, before the first update.
        EXPECT_EQ(advancing.phase, DigMarkerObject::MovePhaseWindup);
        Expect(advancing, c.advance, c.advanceCount);
        Motion removing = At(1, 2, 3, 4, *c.side);
        EXPECT_EQ(removing.remove(), Motion::Start::MakeEffects);
        Expect(removing, c.remove, c.removeCount);
    }
}

TEST(DigMarkerMotionTest, CasesSitJustBeyondTheEndsOfTheZonesSide) {
    struct Case {
        const Side* side;
        Point pt1, pt2;
    };
    // Whole numbers are cell centres, so columns 1 to 3 reach from 0.5 to 3.5. The cases sit 0.08
    // of a cell beyond those ends, at 0.42 and 3.58. From pt1 to pt2 the sides run
    // counter-clockwise on the screen: Bottom to the right, Right upwards, Top to the left, Left
    // downwards.
    const Case cases[] = {
        {&Side::Bottom, {0.42 * Cell, 4.5 * Cell}, {3.58 * Cell, 4.5 * Cell}},
        {&Side::Top, {3.58 * Cell, 1.5 * Cell}, {0.42 * Cell, 1.5 * Cell}},
        {&Side::Left, {0.5 * Cell, 1.42 * Cell}, {0.5 * Cell, 4.58 * Cell}},
        {&Side::Right, {3.5 * Cell, 4.58 * Cell}, {3.5 * Cell, 1.42 * Cell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->id));
        Point p1, p2;
        DigMarkerObject::CasePositions(1, 2, 3, 4, *c.side, Cell, p1, p2);
        EXPECT_NEAR(p1.x, c.pt1.x, 1e-9);
        EXPECT_NEAR(p1.y, c.pt1.y, 1e-9);
        EXPECT_NEAR(p2.x, c.pt2.x, 1e-9);
        EXPECT_NEAR(p2.y, c.pt2.y, 1e-9);
    }
}

TEST(DigMarkerMotionTest, AMarkerOnlyPlacedStandsStillWhileRopeAndArrowsDrift) {
    Motion m = At(1, 2, 3, 4, Side::Bottom);
    const Motion before = m;
    for (int i = 0; i < 10; ++i)
        m.update(0.1);
    EXPECT_EQ(m.phase, DigMarkerObject::MovePhaseIdle);
    EXPECT_EQ(m.pt1, before.pt1);
    EXPECT_EQ(m.pt2, before.pt2);
    // Ten updates of 0.1 move both phases by 0.5. The rope goes from 0.25 to 0.75, while the
    // arrows reach 1.25 and wrap to 0.25.
    EXPECT_NEAR(m.ropePhase, 0.75, 1e-12);
    EXPECT_NEAR(m.arrowPhase, 0.25, 1e-12) << "wrapped";
    // Unlike the rope and the arrows, the shake doesn't run on while the marker is idle.
    EXPECT_EQ(m.shakePhase, 0.5);
    EXPECT_EQ(m.shakeAmp, 0);
}

TEST(DigMarkerMotionTest, AMoveToTheSameFirstTargetDoesNothing) {
    Motion m = At(1, 2, 3, 4, Side::Bottom);
    // The second target differs by 50 pixels, yet the first one alone decides that there is
    // nothing to do, and the whole call is ignored.
    const Point other{m.target2.x + 50, m.target2.y};
    EXPECT_EQ(m.startMove(m.target1, other), Motion::Start::Nothing);
    EXPECT_EQ(m.phase, DigMarkerObject::MovePhaseIdle);
    EXPECT_EQ(m.target2.x, other.x - 50) << "the second target stays too";
}

TEST(DigMarkerMotionTest, AMoveEndsOnlyWithinOnePixelMovingForwards) {
    struct Case {
        double distance;
        double velocity;
        bool ends;
    };
    // Back-down, the targets 1 px ahead: a forward velocity ends; moving back does not.
    const Case cases[] = {{1, 5, true}, {1, -30, false}, {3, 5, false}, {0.5, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.velocity);
        // The state is set by hand to enter the back-down phase directly. Both targets lie
        // c.distance down the y axis and (nx, ny) points the same way, so a positive velocity
        // means forwards.
        Motion m;
        m.placeAt({0, 0}, {10, 0});
        m.target1 = {0, c.distance};
        m.target2 = {10, c.distance};
        m.nx = 0;
        m.ny = 1;
        m.phase = DigMarkerObject::MovePhaseBackdown;
        m.velocity = c.velocity;
        // A step too short to move the cases by more than a hair.
        EXPECT_EQ(m.update(1e-9), c.ends);
        EXPECT_EQ(m.phase == DigMarkerObject::MovePhaseIdle, c.ends);
        if (c.ends) {
            // The velocity is cleared at the end of a move, so the next one starts from rest.
            EXPECT_EQ(m.velocity, 0);
        }
    }
}

TEST(DigMarkerMotionTest, TargetsAboutTheSameCentreSettleAtOnceInsteadOfBouncingForEver) {
    Motion m = At(1, 2, 3, 4, Side::Bottom);
    // A wider zone about the same centre: the midpoints coincide.
    Point p1, p2;
    // Columns 1 to 3 and 0 to 4 share the centre 2 and the side stays the same, so the midpoints
    // lie 0 apart. Dividing by that distance gives no direction, which is why nx and ny are
    // checked to be finite below.
    DigMarkerObject::CasePositions(0, 2, 4, 4, Side::Bottom, Cell, p1, p2);
    EXPECT_EQ(m.startMove(p1, p2), Motion::Start::Settled);
    EXPECT_EQ(m.phase, DigMarkerObject::MovePhaseIdle);
    // Settling puts both cases straight on their targets, without any update.
    EXPECT_EQ(m.pt1, p1);
    EXPECT_EQ(m.pt2, p2);
    EXPECT_TRUE(std::isfinite(m.nx) && std::isfinite(m.ny));
    // Also in the middle of a move.
    Motion moving = At(1, 2, 3, 4, Side::Bottom);
    moving.appear();
    moving.update(0.05);
    // Only x is used. The new targets lie 300 pixels to either side of it, so they share the
    // midpoint of the targets of the running move, not of the cases' present positions.
    const Point mid{(moving.target1.x + moving.target2.x) / 2, 0};
    EXPECT_EQ(moving.startMove({mid.x - 300, moving.target1.y}, {mid.x + 300, moving.target1.y}),
              Motion::Start::Settled);
    // update() returns true when a move ends. A settled marker has no move left to end, so each
    // call returns false.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(moving.update(0.05));
    EXPECT_EQ(moving.phase, DigMarkerObject::MovePhaseIdle);
    EXPECT_EQ(moving.shakeAmp, 0);
}

}  // namespace
}  // namespace match3
