// The shapes and timings the bonus effects draw by, against tests/tools/bonus_effects_golden.py:
// the missile's speed profile, rise and flight curves, the nuke's palette phase and rings,
// the omni beams, the tint arcs, the bubble's path and the fish's choice of dive.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "match3/game/field/effect/BonusEffectsGolden.h"
#include "match3/game/field/effect/FishFlyEffect.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/effect/missile/Missile.h"
#include "match3/game/field/effect/missile/MissileBezier.h"
#include "match3/game/field/object/BubbleObject.h"
#include "match3/level/FieldFrame.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

namespace golden = bonus_effects_golden;
using kestrel::testing::SequenceRandom;

constexpr double Eps = 1e-9;

void ExpectCubic(const MissileBezier& c, const double (&want)[8]) {
    const double got[8] = {c.startX, c.startY, c.cp1x, c.cp1y, c.cp2x, c.cp2y, c.endX, c.endY};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], want[i], Eps) << "coordinate " << i;
}

MissileBezier GoldenCubic() {
    MissileBezier c;
    c.startX = golden::Cubic[0];
    c.startY = golden::Cubic[1];
    c.cp1x = golden::Cubic[2];
    c.cp1y = golden::Cubic[3];
    c.cp2x = golden::Cubic[4];
    c.cp2y = golden::Cubic[5];
    c.endX = golden::Cubic[6];
    c.endY = golden::Cubic[7];
    return c;
}

TEST(MissileTimingTest, SpeedProfileAndRiseEasingFollowTheirLaws) {
    for (const auto& p : golden::Profiles)
        EXPECT_NEAR(Missile::SpeedProfile(p.tau, p.T, p.half), p.progress, Eps)
            << "tau " << p.tau << " H " << p.half;
    // H 0.25 grows as u^2, 0.125 as u^3.
    EXPECT_NEAR(Missile::SpeedProfile(0.3, 1, 0.25), 0.09, Eps);
    EXPECT_NEAR(Missile::SpeedProfile(0.3, 1, 0.125), 0.027, Eps);
    for (const auto& e : golden::Eases)
        EXPECT_NEAR(Missile::RiseEase(e.p, e.accel), e.eased, Eps) << "p " << e.p;
}

TEST(MissileTimingTest, SpeedHalfOutsideItsRangeIsClampedWithAWarning) {
    struct Case {
        double configured, used;
        bool warned;
    };
    const Case cases[] = {
        {0.3, 0.3, false}, {0.125, 0.125, false},
        {0.5, 0.5, false}, {0.05, 0.125, true},
        {0.9, 0.5, true},  {std::numeric_limits<double>::quiet_NaN(), 0.125, true}};
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(Missile::SpeedHalf(c.configured), c.used) << c.configured;
        const auto warnings = log.at("warning");
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.configured;
        if (c.warned) {
            EXPECT_NE(warnings[0].text.find("'MissileFlySpeedHalf'"), std::string::npos);
        }
    }
    // The same value again is not reported again.
    {
        testing_support::LogCapture log;
        EXPECT_EQ(Missile::SpeedHalf(0.7), 0.5);
        EXPECT_EQ(Missile::SpeedHalf(0.7), 0.5);
        EXPECT_EQ(log.at("warning").size(), 1u);
    }
    // Clamped, the profile stays within [0, 1] and never turns back.
    double previous = 0;
    for (int i = 0; i <= 100; ++i) {
        const double f = Missile::SpeedProfile(i / 100.0, 1, Missile::SpeedHalf(0.9));
        EXPECT_GE(f, previous - Eps);
        EXPECT_LE(f, 1 + Eps);
        previous = f;
    }
}

TEST(MissileTimingTest, CutSharesAddUpToTheProfileAndEndOnTheCurveEnd) {
    MissileBezier c = GoldenCubic();
    const double f0 = Missile::SpeedProfile(0, 1, 0.3);
    const double f1 = Missile::SpeedProfile(0.1, 1, 0.3);
    const double f2 = Missile::SpeedProfile(0.2, 1, 0.3);
    EXPECT_NEAR(Missile::CutShare(f0, f1), golden::Shares[0], Eps);
    EXPECT_NEAR(Missile::CutShare(f1, f2), golden::Shares[1], Eps);
    c.advance(Missile::CutShare(f0, f1));
    c.advance(Missile::CutShare(f1, f2));
    EXPECT_NEAR(c.startX, golden::AtProfile02[0], Eps);
    EXPECT_NEAR(c.startY, golden::AtProfile02[1], Eps);
    // Nothing left of the curve: the missile goes onto its end instead of dividing by zero.
    EXPECT_EQ(Missile::CutShare(1, 1), 1);
    EXPECT_EQ(Missile::CutShare(1.2, 1), 1);
}

TEST(MissileBezierTest, DeCasteljauCutsKeepCollapseAndCompose) {
    MissileBezier c = GoldenCubic();
    c.advance(0);
    ExpectCubic(c, golden::Cubic);
    c.advance(0.5);
    c.advance(0.5);
    ExpectCubic(c, golden::CubicHalfHalf);
    EXPECT_NEAR(c.startX, golden::CubicAt075[0], Eps);
    EXPECT_NEAR(c.startY, golden::CubicAt075[1], Eps);
    MissileBezier quarter = GoldenCubic();
    quarter.advance(0.25);
    ExpectCubic(quarter, golden::CubicQuarter);
    MissileBezier one = GoldenCubic();
    one.advance(1);
    ExpectCubic(one, golden::CubicOne);
}

TEST(MissileBezierTest, MovingTheEndDragsOnlyTheSecondControlPointOfTheCubic) {
    MissileBezier c = GoldenCubic();
    c.updateEnd(golden::Cubic[6] + 10, golden::Cubic[7]);
    const double want[8] = {golden::Cubic[0],      golden::Cubic[1],      golden::Cubic[2],
                            golden::Cubic[3],      golden::Cubic[4] + 10, golden::Cubic[5],
                            golden::Cubic[6] + 10, golden::Cubic[7]};
    ExpectCubic(c, want);

    MissileQuadBezier q;
    q.startX = 0;
    q.cpX = -114;
    q.cpY = 228;
    q.endX = 1000;
    q.updateEnd(1010, 5);
    EXPECT_EQ(q.cpX, -114);
    EXPECT_EQ(q.cpY, 228);
    EXPECT_EQ(q.endX, 1010);
    EXPECT_EQ(q.endY, 5);
}

TEST(MissileBezierTest, CubicControlPointsTakeTheFirstAttemptOnTheActiveFrame) {
    FieldFrame frame;
    frame.setFrom(0, 0, 8, 8);
    // Per attempt: angle share, distance share. The first attempt near the end points left
    // off the board (angle pi), the second right, onto it; the start's first attempt lands.
    SequenceRandom random({0.5, 0.0, 0.0, 0.0, 0.0, 0.5});
    MissileBezier c;
    c.solveWith(frame, 114, 114, 1, 2, 10, 10, 20, 500);
    EXPECT_EQ(random.draws(), 6u);
    EXPECT_NEAR(c.cp2x, 20 + 114, Eps);
    EXPECT_NEAR(c.cp2y, 500, Eps);
    EXPECT_NEAR(c.cp1x, 10 + 1.5 * 114, Eps);
    EXPECT_NEAR(c.cp1y, 10, Eps);

    // No attempt can land on an empty frame: each point keeps its hundredth attempt.
    SequenceRandom always({0.25, 0.0});
    MissileBezier off;
    off.solveWith(FieldFrame(), 114, 114, 1, 2, 0, 0, 300, 0);
    EXPECT_EQ(always.draws(), 400u);
    EXPECT_NEAR(off.cp2x, 300, Eps);
    EXPECT_NEAR(off.cp2y, 114, Eps);
}

TEST(MissileBezierTest, QuadraticControlLiesBehindAndToARandomSide) {
    struct Case {
        double side;
        double cpY;
    };
    for (const Case& c : {Case{0.2, 228}, Case{0.7, -228}}) {
        SequenceRandom random({c.side});
        MissileQuadBezier q;
        q.solve(0, 0, 1000, 0);
        EXPECT_NEAR(q.cpX, -114, Eps);
        EXPECT_NEAR(q.cpY, c.cpY, Eps) << c.side;
    }
    // Closer than a pixel: the direction is random, not of unit length.
    SequenceRandom random({0.75, 0.25, 0.9});
    MissileQuadBezier near;
    near.solve(5, 5, 5.5, 5);
    // d = (0.5, -0.5); side +228: cp = start + 228 (d.y, -d.x) - 114 d.
    EXPECT_NEAR(near.cpX, 5 + 228 * -0.5 - 114 * 0.5, Eps);
    EXPECT_NEAR(near.cpY, 5 - 228 * 0.5 + 114 * 0.5, Eps);
}

TEST(MissileBezierTest, QuadraticAdvanceClampsItsShare) {
    auto make = [] {
        MissileQuadBezier q;
        q.startX = 0;
        q.startY = 0;
        q.cpX = 100;
        q.cpY = 200;
        q.endX = 300;
        q.endY = 0;
        return q;
    };
    MissileQuadBezier over = make();
    over.advance(1.7);
    EXPECT_EQ(over.startX, 300);
    EXPECT_EQ(over.startY, 0);
    EXPECT_EQ(over.cpX, 300);
    MissileQuadBezier under = make();
    under.advance(-0.5);
    EXPECT_EQ(under.startX, 0);
    EXPECT_EQ(under.cpX, 100);
    MissileQuadBezier half = make();
    half.advance(0.5);
    // B(0.5) = 0.25 s + 0.5 cp + 0.25 e.
    EXPECT_NEAR(half.startX, 125, Eps);
    EXPECT_NEAR(half.startY, 100, Eps);
    EXPECT_NEAR(half.cpX, 200, Eps);
    EXPECT_NEAR(half.cpY, 100, Eps);
}

NukeConfig PhaseConfig(double a1, double a2, double s, double e) {
    NukeConfig config;
    config.Autoscroll1 = a1;
    config.Autoscroll2 = a2;
    config.AutoscrollChangeStart = s;
    config.AutoscrollChangeEnd = e;
    return config;
}

TEST(NukeShapeTest, PalettePhaseIsContinuousThroughTheSpeedChange) {
    for (const auto& p : golden::Phases)
        EXPECT_NEAR(NukeEffect::PalettePhase(PhaseConfig(p.a1, p.a2, p.s, p.e), p.start, p.t),
                    p.phase, Eps)
            << "t " << p.t << " S " << p.s << " E " << p.e;
    // Start equal to end: slope A1 up to it, A2 after, no jump.
    const NukeConfig same = PhaseConfig(0.5, 2, 1.5, 1.5);
    EXPECT_NEAR(NukeEffect::PalettePhase(same, 0, 1.5), 0.75, Eps);
    EXPECT_NEAR(NukeEffect::PalettePhase(same, 0, 1.5 + 1e-9), 0.75, 1e-8);
    EXPECT_NEAR(NukeEffect::PalettePhase(same, 0, 2.5), 2.75, Eps);
}

TEST(NukeShapeTest, SegmentCountsGrowWithTheArcWithinTheirBounds) {
    for (const auto& s : golden::SegmentCounts)
        EXPECT_EQ(NukeRing::SegmentsPerPiece(s.pieces, 2 * std::numbers::pi / s.pieces, s.middle,
                                             s.segmentLength),
                  s.segments)
            << s.pieces << " pieces, middle " << s.middle << ", length " << s.segmentLength;
    // A huge circumference is capped rather than drawn in unbounded segments.
    EXPECT_EQ(NukeRing::SegmentsPerPiece(1, 2 * std::numbers::pi, 1e12, 1), NukeRing::MaxSegments);
    EXPECT_EQ(NukeRing::SegmentsPerPiece(2, std::numbers::pi, -1e300, 1), 16);
}

NukeRingConfig GoldenRing() {
    NukeRingConfig ring;
    ring.GrowLinear = 300;
    ring.GrowQuad = 60;
    ring.RingWidth = 114;
    ring.TextureWidth = 57;
    ring.TextureLength = 228;
    ring.SplitPoints = 4;
    return ring;
}

TEST(NukeShapeTest, RingPieceVerticesRunTheTextureForwardAndBack) {
    const NukeRingConfig ring = GoldenRing();
    const NukeRing::Shape shape = NukeRing::ShapeAt(ring, 30, 0.25);
    EXPECT_NEAR(shape.outer, golden::RingOuter, Eps);
    EXPECT_NEAR(shape.inner, golden::RingInner, Eps);
    EXPECT_NEAR(shape.middle, golden::RingMiddle, Eps);
    EXPECT_NEAR(shape.innerV, golden::RingInnerV, Eps);
    ASSERT_EQ(shape.segments, golden::RingSegments);
    std::vector<NukeRing::Vertex> vertices;
    NukeRing::PieceVertices(ring, shape, 0.4, 3,
                            [&](const NukeRing::Vertex& v) { vertices.push_back(v); });
    const size_t count = std::size(golden::RingVertices);
    ASSERT_EQ(vertices.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_NEAR(vertices[i].x, golden::RingVertices[i][0], 1e-7) << i;
        EXPECT_NEAR(vertices[i].y, golden::RingVertices[i][1], 1e-7) << i;
        EXPECT_NEAR(vertices[i].u, golden::RingVertices[i][2], Eps) << i;
        EXPECT_NEAR(vertices[i].v, golden::RingVertices[i][3], Eps) << i;
    }
    // The last piece closes exactly on the first piece's start.
    EXPECT_NEAR(vertices.back().x, shape.outer * std::cos(0.4), 1e-9);
    // Younger than its width: the band reaches the centre and shows the outer texture only.
    const NukeRing::Shape young = NukeRing::ShapeAt(ring, 30, 0.2);
    EXPECT_NEAR(young.outer, golden::YoungOuter, Eps);
    EXPECT_EQ(young.inner, 0);
    EXPECT_NEAR(young.innerV, golden::YoungInnerV, Eps);
}

TEST(OmniBeamTest, AlphaTablesFadeTheNormalBeamInAndTheAlternateAtBothEnds) {
    for (const auto& a : golden::Alphas)
        EXPECT_NEAR(OmniLink::VertexAlpha(a.type, a.i, a.n), a.alpha, Eps)
            << "type " << a.type << " pair " << a.i << " of " << a.n;
    // Fewer than 8 segments: the start fade wins over the end fade.
    EXPECT_NEAR(OmniLink::VertexAlpha(2, 3, 5), 1, Eps);
}

OmniConfig BeamConfig() {
    OmniConfig config(1);
    config.Segments = 6;
    config.Width = 20;
    config.TextureLength = 150;
    config.MaskAutoscroll = 0.5;
    config.StayScroll = 0.25;
    config.ExtensionExp = 2;
    config.ExtensionMul = 0.5;
    config.Appear = 0.3;
    config.Disappear = 0.2;
    return config;
}

TEST(OmniBeamTest, BeamVerticesGrowStayAndRetract) {
    const OmniConfig config = BeamConfig();
    for (const auto& beam : golden::Beams) {
        const OmniLink::Range range = OmniLink::VisibleRange(config, beam.time, 30, 40, 330, 440);
        EXPECT_NEAR(range.t0, beam.t0, Eps) << beam.time;
        EXPECT_NEAR(range.t1, beam.t1, Eps) << beam.time;
        OmniLink::Vertex vertices[14];
        ASSERT_EQ(OmniLink::BeamVertices(config, beam.time, 30, 40, 330, 440, vertices), 14);
        for (int i = 0; i < 14; ++i) {
            const double got[5] = {vertices[i].x, vertices[i].y, vertices[i].u, vertices[i].v,
                                   vertices[i].alpha};
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(got[k], beam.vertices[i][k], 1e-7)
                    << "time " << beam.time << " vertex " << i << " value " << k;
        }
    }
}

TEST(OmniBeamTest, NoBeamWithoutADirectionOrPastItsTime) {
    const OmniConfig config = BeamConfig();
    OmniLink::Vertex vertices[14];
    struct Case {
        double time, tx, ty;
    };
    for (const Case& c :
         {Case{0.5, 30, 40}, Case{0.5, 30.0005, 40}, Case{1, 330, 440}, Case{1.3, 330, 440}})
        EXPECT_EQ(OmniLink::BeamVertices(config, c.time, 30, 40, c.tx, c.ty, vertices), 0)
            << c.time << " " << c.tx;
    // "Appear" 0 skips the growing, "Disappear" 0 the retracting: the beam spans [0, 1].
    OmniConfig whole = config;
    whole.Appear = 0;
    whole.Disappear = 0;
    for (const double time : {0.0, 0.99}) {
        const OmniLink::Range range = OmniLink::VisibleRange(whole, time, 0, 0, 100, 0);
        EXPECT_EQ(range.t0, 0);
        EXPECT_EQ(range.t1, 1);
    }
    // At exactly "Appear" the beam stays at full length.
    const OmniLink::Range at = OmniLink::VisibleRange(config, 0.3, 0, 0, 100, 0);
    EXPECT_EQ(at.t1, 1);
}

TEST(TintArcTest, DropsFlyAnArcBentByTheConfiguredCurve) {
    TintConfig config;
    config.CurveConst = -114;
    config.CurveMul = 1.0 / 114;
    config.CurveExp = 2;
    for (const auto& arc : golden::Arcs) {
        double x = 0;
        double y = 0;
        TintLink::ArcPoint(config, 0, 0, arc.tx, arc.ty, arc.f, x, y);
        EXPECT_NEAR(x, arc.x, Eps) << arc.tx << " " << arc.ty << " " << arc.f;
        EXPECT_NEAR(y, arc.y, Eps) << arc.tx << " " << arc.ty << " " << arc.f;
    }
    // A distance term that is not finite (0 to a negative power) counts as 0.
    config.CurveExp = -1;
    EXPECT_EQ(TintLink::Bend(config, 0), -114);
}

TEST(BubblePathTest, TheTrailPeaksOneAndAHalfCellsAboveTheLine) {
    double x = 0;
    double y = 0;
    BubbleObject::ControlPoint(0, 0, 228, 0, 114, x, y);
    EXPECT_NEAR(x, 114, Eps);
    EXPECT_NEAR(y, -342, Eps);
    BubbleObject::PathPoint(0, 0, 228, 0, 114, 0.5, x, y);
    EXPECT_NEAR(x, 114, Eps);
    EXPECT_NEAR(y, -171, Eps);
    BubbleObject::PathPoint(0, 0, 228, 0, 114, 1, x, y);
    EXPECT_NEAR(x, 228, Eps);
    EXPECT_NEAR(y, 0, Eps);
}

TEST(FishPathTest, ClassesOrderTheCandidatesByHowFarAlongTheLaunchTheyLie) {
    struct Case {
        double score;
        int32_t cls;
    };
    for (const Case& c : {Case{-0.01, 0}, Case{0, 1}, Case{0.2499, 1}, Case{0.25, 3}, Case{0.75, 3},
                          Case{0.7501, 2}})
        EXPECT_EQ(FishFlyEffect::ClassOf(c.score), c.cls) << c.score;
}

TEST(FishPathTest, ASingleTargetOfOneClassIsTakenMirrored) {
    // Heading straight up (-pi/2): the mirrored pass has the same class, and the second
    // candidate of the best class always replaces the first.
    SequenceRandom random({0.99});
    const std::vector<FishFlyEffect::Target> targets{{300, 500, 1, 0}};
    const FishFlyEffect::Path path =
        FishFlyEffect::ChoosePath(0, 0, -std::numbers::pi / 2, targets);
    EXPECT_TRUE(path.mirror);
    EXPECT_EQ(path.target, 0u);
    EXPECT_EQ(path.score, 0);
    EXPECT_EQ(random.draws(), 1u);
    EXPECT_EQ(path.x3, 300);
    EXPECT_EQ(path.y3, 500);
}

TEST(FishPathTest, ABetterClassWinsAndTiesAfterTheSecondAreDrawn) {
    // Heading right (0): a target ahead (class 1 far off) beats one behind (class 0); in the
    // mirrored pass the one behind is ahead. Draws decide the later ties.
    const std::vector<FishFlyEffect::Target> targets{{-400, 0, 0, 1}, {400, 0, 0, 1}};
    {
        SequenceRandom random({0.9});
        const FishFlyEffect::Path path = FishFlyEffect::ChoosePath(0, 0, 0, targets);
        // Pass 1: target 1 (class 1) over target 0; pass 2: target 0 ties, always taken.
        EXPECT_EQ(path.target, 0u);
        EXPECT_TRUE(path.mirror);
        EXPECT_EQ(path.score, 1);
    }
    const std::vector<FishFlyEffect::Target> three{{400, 0, 0, 1}, {500, 0, 0, 1}, {600, 0, 0, 1}};
    struct Case {
        double draw;
        size_t target;
    };
    // The third candidate of one class replaces the chosen one when draw * 2 < 1.
    for (const Case& c : {Case{0.4, 2}, Case{0.6, 1}}) {
        SequenceRandom random({0.0, c.draw, 0.99});
        const FishFlyEffect::Path path = FishFlyEffect::ChoosePath(0, 0, 0, three);
        EXPECT_EQ(path.target, c.target) << c.draw;
        EXPECT_FALSE(path.mirror) << c.draw;
    }
    EXPECT_THROW(FishFlyEffect::ChoosePath(0, 0, 0, {}), std::exception);
}

TEST(FishPathTest, TheChosenDiveIsTheGoldenCandidateTheDrawsPick) {
    const std::vector<FishFlyEffect::Target> targets{
        {100, 700, -1, 0}, {700, 650, -1, 0}, {360, 402, -1, 0}};
    struct Case {
        double second;  // the draw for the mirrored tie, whose tie count is 2
        size_t target;
        bool mirror;
    };
    // The plain pass's second candidate of class 1 always replaces its first.
    for (const Case& c : {Case{0.3, 0, true}, Case{0.7, 2, false}}) {
        SequenceRandom random({0.9, c.second});
        const FishFlyEffect::Path path =
            FishFlyEffect::ChoosePath(350, 400, -30 * std::numbers::pi / 180, targets);
        EXPECT_EQ(random.draws(), 2u);
        EXPECT_EQ(path.target, c.target) << c.second;
        EXPECT_EQ(path.mirror, c.mirror) << c.second;
        const golden::Dive* want = nullptr;
        for (const golden::Dive& dive : golden::Dives)
            if (dive.target == static_cast<int32_t>(c.target) && dive.mirror == c.mirror)
                want = &dive;
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(path.score, want->score);
        const double got[8] = {path.x0, path.y0, path.x1, path.y1,
                               path.x2, path.y2, path.x3, path.y3};
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(got[k], want->points[k], 1e-9) << "point " << k;
    }
}

}  // namespace
}  // namespace match3
