// The missile on a field over a small ASCII board: its wait, rise and hover, the hover points
// of an alternate salvo, its flight along the curve by the speed profile, following a moving
// target, re-aiming, its effects timed against the engine's hit, letting go of the trigger at
// the hit and leaving the board through the presenter's reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/missile/Missile.h"
#include "match3/game/field/effect/missile/MissileBezier.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;
using kestrel::testing::SequenceRandom;

// Tolerance for positions that come out of sines, cosines and curve sums; values set directly are
// compared exactly.
constexpr double Eps = 1e-9;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // Particle effects without systems, dead from the start: the effect objects made from
    // them leave at their first update.
    for (const char* name : {"Missile", "MissileHit", "MissilePreHit", "MissileLaunch",
                             "AltMine_start", "AltMine_fly", "AltLineH_idle"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.particleEffect({}));
    // Effects that are recorded when played. Each appears in takeEffects() as its name followed by
    // "()", so a test can compare both which effects ran and in what order.
    const std::vector<std::string> ids{
        "MissileStart",   "AltMissileStart",   "MissileEnd",        "MissileAltEnd",
        "MineMissileHit", "MissileHitGeneric", "MissileHitAltBomb", "MissileHitAltLineH"};
    return {writer.content(), testsupport::RecordingEffectsModule(ids, {true, false, 0.1}), ""};
}

// Tests drive a missile in two ways: through trigger(), missile() and aim(), which set up by hand
// what the engine would supply, or through the field's onMissile reports. Either way the missile
// takes its target and times from a MissileTrigger.
class MissileTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 5, 5, false);
        // Round values that let the expected times and positions be worked out by hand. The wait
        // and rise take 0.1 + 0.2 s, the hover radius of 57 is half a cell, and a flight loses 0.1
        // s to its start delay and 0.05 s to the hit offset.
        GameConstants& c = harness.resources().gameConstants;
        c.MissileStartDelay = 0.1;
        c.MissileReadyTime = 0.2;
        c.MissileOrbitRadius = 57;
        c.MissileOrbitTrajectoryOffset = 0.5;
        c.MissileOrbitTrajectoryAccel = 2;
        c.MissileFlyStartDelay = 0.1;
        c.MissileFlySpeedHalf = 0.25;
        c.MissileHitOffset = 0.05;
        c.MissileHitEffectOffset = 0.1;
        c.MissileEndFxOffset = 0.2;
        c.MissilePreHitParticleOffset = 0.15;
        c.MissileBezierRadius = 114;
        c.MissileBezierMinRadius = 0.5;
        c.MissileBezierMaxRadius = 1;
        // One hit source is shared by the triggers of a test, so it is disposed only after all of
        // them.
        hit = HitSource::Make(HitSource::ID_DEBUG, 0, 1, 0, board->cell(2, 2));
        // Empties the record of anything played during set-up, so that each test sees only its own
        // effects.
        takeEffects();
    }
    void TearDown() override {
        // The field is reset first, while the triggers its missiles may still point to exist. The
        // triggers go next, then the hit source they were made with, and the engine pointer is
        // cleared before the board is destroyed.
        field().reset();
        for (MissileTrigger* trigger : triggers)
            trigger->dispose();
        hit->dispose();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    // A trigger launched from cell (2, 2), `delay` ticks before it chooses its target.
    MissileTrigger& trigger(int32_t type, int32_t delay, int32_t id = 0, int32_t total = 1) {
        MissileTrigger* made =
            MissileTrigger::Make(board->cell(2, 2), type, nullptr, delay, *hit, false, id, total);
        // Kept for TearDown to dispose. A test that disposes its trigger itself must make it
        // without this helper, or it would be disposed twice.
        triggers.push_back(made);
        return *made;
    }
    // The delay here is in seconds, while the trigger counts ticks of 0.0001 s: 5000 ticks go with
    // 0.5. The missile starts over the chip of cell (2, 2), at (228, 228).
    Missile& missile(MissileTrigger& t, double delay) {
        Missile* m =
            Missile::Make(field(), t, *field().cells().getCellMapping(*board->cell(2, 2)), delay);
        field().addObject(*m);
        return *m;
    }
    // Fills in the target the way a launch expects to find it, so it must be called before
    // launch(). 10000 ticks of flight are one second.
    void aim(MissileTrigger& t, int32_t row, int32_t column, int32_t flyTicks) {
        t.target = board->cell(row, column);
        t.targetChip = t.target->currentChip;
        t.flyTime = flyTicks;
    }
    static double X(Missile& m) { return m.containerTransform()->x.base(); }
    static double Y(Missile& m) { return m.containerTransform()->y.base(); }
    Lines takeEffects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c a b
        b c a b c
        c a b c a
        a b c a b
        b c a b c
    )");
    HitSource* hit = nullptr;
    // Triggers made by trigger(), alive until TearDown even when their missile has already left
    // the field.
    std::vector<MissileTrigger*> triggers;
};

TEST_F(MissileTest, WaitsRisesAndHoversByItsDelay) {
    // The hover point: a = -0.5 pi, straight up 57 px, inside the board.
    SequenceRandom random({0.5});
    // A delay of 0.5 s leaves room for the whole 0.3 s of wait and rise, so each phase is passed
    // in turn.
    Missile& m = missile(trigger(MissileTrigger::TYPE_NORMAL, 5000), 0.5);
    EXPECT_EQ(m.originX(), 228);
    EXPECT_EQ(m.originY(), 228);
    EXPECT_NEAR(m.launchX(), 228, Eps);
    EXPECT_NEAR(m.launchY(), 228 - 57, Eps);
    // The rise's control point: midpoint plus the chord turned a quarter, times 0.5.
    EXPECT_NEAR(m.orbitMidX(), 228 - 57 * 0.5, Eps);
    EXPECT_NEAR(m.orbitMidY(), 228 - 28.5, Eps);
    // Two steps of 0.05 s fill the start delay of 0.1 s: the first must leave the missile waiting,
    // the second must start the rise.
    m.update(0.05);
    EXPECT_EQ(m.phase(), Missile::PhaseDelay);
    m.update(0.05);
    EXPECT_EQ(m.phase(), Missile::PhaseGoToOrbit);
    m.update(0.1);
    // Halfway through the rise, the eased progress is 0.5 as well.
    const double e = Missile::RiseEase(0.5, 2);
    // A quadratic curve whose two ends share x = 228, so only the control point at 199.5 bends it:
    // 0.25 * 228 + 0.5 * 199.5 + 0.25 * 228 = 213.75.
    EXPECT_NEAR(X(m), (1 - e) * (1 - e) * 228 + 2 * e * (1 - e) * m.orbitMidX() + e * e * 228, Eps);
    m.update(0.1);
    EXPECT_EQ(m.phase(), Missile::PhaseOrbit);
    EXPECT_NEAR(X(m), m.launchX(), Eps);
    EXPECT_NEAR(Y(m), m.launchY(), Eps);
    // Never launched, it hovers.
    for (int i = 0; i < 10; ++i)
        m.update(0.1);
    EXPECT_EQ(m.phase(), Missile::PhaseOrbit);

    // This delay of 0.25 s is shorter than the 0.3 s of wait and rise. The missile is already
    // hovering after its first update, and it stays over its cell instead of moving out to a hover
    // point.
    Missile& early = missile(trigger(MissileTrigger::TYPE_NORMAL, 2500), 0.25);
    early.update(0.1);
    EXPECT_EQ(early.phase(), Missile::PhaseOrbit);
    early.update(0.2);
    EXPECT_EQ(X(early), 228);
    EXPECT_EQ(Y(early), 228);
}

TEST_F(MissileTest, AnAlternateSalvoHoversEvenlyAroundItsSeedRotation) {
    SequenceRandom random({0.25});
    // The draw of 0.25 is a quarter of a full turn.
    const double seed = 0.5 * std::numbers::pi;
    for (int32_t id = 0; id < 3; ++id) {
        Missile& m = missile(trigger(MissileTrigger::TYPE_ALT_NORMAL, 1, id, 3), 0.0001);
        EXPECT_NEAR(Missile::SeedRotation(), seed, Eps);
        // Three missiles stand a third of a turn apart, offset by half that gap: 60, 180 and 300
        // degrees past the seed, so the first hovers at 150 degrees. The seed rotation is shared
        // by the salvo, so missile 0 has to be made first.
        const double angle = seed + std::numbers::pi / 3 * (1 + 2 * id);
        EXPECT_NEAR(m.launchX(), 228 + 57 * std::cos(angle), 1e-9) << id;
        EXPECT_NEAR(m.launchY(), 228 + 57 * std::sin(angle), 1e-9) << id;
    }
    // Only the first of a salvo draws.
    EXPECT_EQ(random.draws(), 1u);
}

TEST_F(MissileTest, FliesTheCurveByTheSpeedProfileAndLandsOnItsTarget) {
    SequenceRandom random(SequenceRandom::Golden(64));
    MissileTrigger& t = trigger(MissileTrigger::TYPE_NORMAL, 3000);
    Missile& m = missile(t, 0.3);
    aim(t, 0, 4, 10000);
    m.launch();
    EXPECT_TRUE(m.launched());
    // The trigger's 10000 ticks have become seconds.
    EXPECT_EQ(m.flyTime(), 1);
    const double dt = 0.05;
    while (m.phase() != Missile::PhaseFlyDelay)
        m.update(dt);
    // The curve is copied while the missile still waits to fly, giving the loop below a fixed
    // reference. The cast to a reference throws if a normal missile uses another kind of curve.
    const MissileBezier solved = dynamic_cast<const MissileBezier&>(m.flyBezier());
    EXPECT_EQ(solved.endX, 456);
    EXPECT_EQ(solved.endY, 0);
    while (m.phase() != Missile::PhaseFly)
        m.update(dt);
    // The time left for moving along the curve: 1 s of flight less the start delay and the hit
    // offset, 0.85 s.
    const double T = 1 - 0.1 - 0.05;
    double tau = m.time();
    int steps = 0;
    for (; steps < 40 && tau < T; ++steps) {
        double x = 0;
        double y = 0;
        // The missile's clock is one step ahead of the position it shows, so the profile is taken
        // at tau - dt.
        solved.pointAt(Missile::SpeedProfile(tau - dt, T, 0.25), x, y);
        EXPECT_NEAR(X(m), x, 1e-6) << "tau " << tau;
        EXPECT_NEAR(Y(m), y, 1e-6) << "tau " << tau;
        m.update(dt);
        tau += dt;
    }
    // 0.85 s in steps of 0.05 s is about 17 rounds. The lower bound makes sure that the loop
    // really compared positions and did not end at once.
    EXPECT_GE(steps, 16);
    m.update(dt);
    // Exact equality: on arrival the missile sits on the target itself, with no rounding left over
    // from the curve.
    EXPECT_EQ(X(m), 456);
    EXPECT_EQ(Y(m), 0);
    EXPECT_EQ(m.target(), nullptr);
    EXPECT_TRUE(m.missileEndFX());
    EXPECT_TRUE(m.missileHit());
    EXPECT_TRUE(m.missilePreHit());
    // Only the end effect is recorded. No hit was reported to the field, so none of the hit
    // effects play.
    EXPECT_EQ(takeEffects(), (Lines{"MissileEnd()"}));
}

TEST_F(MissileTest, FollowsAMovingTargetUntilArrivalAndReAimsInFlight) {
    SequenceRandom random(SequenceRandom::Golden(64));
    MissileTrigger& t = trigger(MissileTrigger::TYPE_ALT_LINE_H, 1);
    Missile& m = missile(t, 0.0001);
    aim(t, 4, 0, 10000);
    m.launch();
    FieldObject* first = m.target();
    ASSERT_NE(first, nullptr);
    while (m.phase() != Missile::PhaseFly)
        m.update(0.05);
    // One update in flight before the target moves, so the change reaches a curve that is already
    // being flown.
    m.update(0.05);
    // The target falls by a cell: the curve's end follows.
    first->containerTransform()->y.setBase(first->y() + 114);
    m.update(0.05);
    // The target began in row 4, at y = 456, and moved down one cell, so the end must be at 570.
    EXPECT_EQ(dynamic_cast<const MissileQuadBezier&>(m.flyBezier()).endY, 4 * 114 + 114);
    // Re-aimed while flying: it hovers again for the fly start delay.
    aim(t, 0, 0, 8000);
    // A second launch takes the new target and flight time from the trigger and leaves the flying
    // phase at once.
    m.launch();
    EXPECT_EQ(m.phase(), Missile::PhaseOrbit);
    EXPECT_EQ(m.time(), 0.2);
    EXPECT_NE(m.target(), first);
    FieldObject* second = m.target();
    m.update(0.05);
    EXPECT_EQ(m.phase(), Missile::PhaseFlyDelay);
    // The first target's disposal does not stop the missile following the second.
    m.onDisposed(*first);
    EXPECT_EQ(m.target(), second);
    // 40 steps make 2 s, well beyond the new flight time of 0.8 s, so the missile must have
    // reached cell (0, 0).
    for (int i = 0; i < 40; ++i)
        m.update(0.05);
    EXPECT_EQ(X(m), 0);
    EXPECT_EQ(Y(m), 0);
}

TEST_F(MissileTest, AnEndLongerThanTheFlightStartsInTheFirstFlightUpdate) {
    // Far longer than the 0.5 s flight, so the moment for the end effect lies before the launch.
    harness.resources().gameConstants.MissileEndFxOffset = 5;
    SequenceRandom random(SequenceRandom::Golden(64));
    MissileTrigger& t = trigger(MissileTrigger::TYPE_NORMAL, 1);
    Missile& m = missile(t, 0.0001);
    aim(t, 0, 0, 5000);
    m.launch();
    while (m.phase() != Missile::PhaseFly) {
        // Checked before each update, so the end effect may not start while the missile is waiting
        // or hovering, however early it is due.
        EXPECT_FALSE(m.missileEndFX());
        m.update(0.05);
    }
    EXPECT_TRUE(m.missileEndFX());
    // The effect is recorded once, although its due time had long passed when the flight began.
    EXPECT_EQ(takeEffects(), (Lines{"MissileEnd()"}));
}

TEST_F(MissileTest, LetsGoOfItsTriggerAtTheHitAndLeavesThroughThePresenter) {
    SequenceRandom random(SequenceRandom::Golden(64));
    const size_t before = field().objectCount();
    MissileTrigger& t = trigger(MissileTrigger::TYPE_NORMAL, 2000);
    field().onMissileCreated(&t, 0, 1);
    // The presenter registers the missile under its trigger, which is how the later launch and hit
    // reports find it.
    auto* m = dynamic_cast<Missile*>(field().cells().mapping().find(&t));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(takeEffects(), (Lines{"MissileStart()"}));
    aim(t, 1, 1, 6000);
    field().onMissileLaunched(&t);
    EXPECT_TRUE(m->launched());
    EXPECT_EQ(m->trigger(), &t);
    // 12 steps of 0.05 s cover the 0.6 s of flight, so the hit is reported about when the missile
    // is due.
    for (int i = 0; i < 12; ++i)
        field().update(0.05);
    field().onMissileHitBegin(&t, t.target);
    EXPECT_EQ(m->trigger(), nullptr);
    // The missile keeps its own record of the target cell, which remains readable after the
    // trigger is let go.
    EXPECT_EQ(m->targetCell(), board->cell(1, 1));
    EXPECT_EQ(field().cells().mapping().find(&t), nullptr);
    const Lines effects = takeEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "MineMissileHit()"), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), "MissileHitGeneric()"), effects.end());
    // A later launch of the recycled trigger does not reach the missile.
    m->launch();
    // The loop ends as soon as the count is back to its starting value, with 2 s as the limit. The
    // count also covers effect objects the missile left on the field, so these must go too.
    for (int i = 0; i < 40 && field().objectCount() > before; ++i)
        field().update(0.05);
    EXPECT_EQ(field().objectCount(), before);
}

TEST_F(MissileTest, AReversedSalvoSwirlsTheOtherWayWithItsBonusInFront) {
    struct Case {
        bool reverse;
        const Side* direction;
        const Side* orientation;
        bool bonusInFront;
    };
    // Without a direction the swirl turns to the right. Reversing takes the opposite side, Right
    // to Left and Bottom to Top, and also starts the bonus in front.
    const Case cases[] = {{false, nullptr, &Side::Right, false},
                          {true, &Side::Right, &Side::Left, true},
                          {false, &Side::Top, &Side::Top, false},
                          {true, &Side::Bottom, &Side::Top, true}};
    for (const Case& c : cases) {
        SequenceRandom random({0.5});
        MissileTrigger& t = trigger(MissileTrigger::TYPE_ALT_LINE_H, 1);
        // Set before the missile is made, because the view is checked for direction and order
        // straight after its creation.
        t.withComboInfo(c.direction, c.reverse);
        Missile& m = missile(t, 0.0001);
        const MissileView& view = m.view();
        ASSERT_NE(view.bonus(), nullptr);
        EXPECT_EQ(view.rotateDirection(), c.orientation) << c.reverse;
        EXPECT_EQ(view.bonusInFront(), c.bonusInFront) << c.reverse;
        EXPECT_EQ(view.phaseOffsetByHalf(), c.reverse);
        // Entering the first swing puts the bonus in front, or behind when reversed.
        for (int i = 0; i < 5; ++i)
            m.update(0.05);
        // After 0.25 s the view is in its first swing, and the bonus has changed sides compared
        // with the start: in front for a plain salvo, behind for a reversed one.
        EXPECT_EQ(view.state(), MissileView::StateSwing1);
        EXPECT_EQ(view.bonusInFront(), !c.reverse) << c.reverse;
        field().removeObject(m);
    }
}

TEST_F(MissileTest, ATriggerRecycledByTheEngineIsNoLongerRead) {
    // Made directly and not through trigger(), because this test disposes it and TearDown must not
    // do so again.
    MissileTrigger* t = MissileTrigger::Make(board->cell(2, 2), MissileTrigger::TYPE_NORMAL,
                                             nullptr, 1000, *hit, false, 0, 1);
    SequenceRandom random({0.5});
    Missile& m = missile(*t, 0.1);
    EXPECT_EQ(m.trigger(), t);
    t->dispose();
    // Disposing the trigger clears the missile's pointer at once, without an update in between.
    EXPECT_EQ(m.trigger(), nullptr);
    m.launch();
    // With no trigger to read a target from, launch() changes nothing and the missile stays
    // unlaunched.
    EXPECT_FALSE(m.launched());
}

}  // namespace
}  // namespace match3
