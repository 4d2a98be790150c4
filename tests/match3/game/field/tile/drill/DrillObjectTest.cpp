// A drill's spin against tests/tools/drill_spin_golden.py, its bit pictures, and a drill on a
// field: the count, the shakes, the registration, the activation, the run and the flights on
// their way when it goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/padlock/PadlockTaskOverlay.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/drill/DrillObject.h"
#include "match3/game/field/tile/drill/DrillSpinGolden.h"
#include "match3/game/field/tile/drill/DrillView.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// Each arrival refuels; with countUsedUp it is the one that brings the count to 0.
void ExpectSteps(const drill_spin_golden::Step* steps, size_t count, bool countUsedUp = false) {
    // One spin runs through the whole table, so every row depends on the rows before it and the
    // first mismatch tends to repeat in the later ones.
    DrillObject::Spin spin;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const drill_spin_golden::Step& s = steps[i];
        // The refuel comes before the update, so an arrival already counts for the 0.05 s step of
        // its own row. Swapping the two would shift its effect by one row.
        if (s.arrival)
            spin.refuel(countUsedUp);
        spin.update(0.05);
        EXPECT_EQ(spin.state, s.state);
        EXPECT_NEAR(spin.stateTime, s.stateTime, 1e-12);
        EXPECT_NEAR(spin.phase, s.phase, 1e-12);
    }
}

TEST(DrillSpinTest, TwoArrivalsSpinUntilAQuarterSecondAfterTheSecondThenSlowDown) {
    ExpectSteps(drill_spin_golden::TwoArrivals, std::size(drill_spin_golden::TwoArrivals));
}

TEST(DrillSpinTest, ARefuelDuringTheSlowDownResumesTheSpeedUpPartWay) {
    ExpectSteps(drill_spin_golden::RefuelInSlowDown,
                std::size(drill_spin_golden::RefuelInSlowDown));
    // 0.3 s into the slow-down the speed-up resumes at 0.15 s.
    DrillObject::Spin spin;
    // The state is set by hand to test the resume point alone, without the steps that would lead
    // there.
    spin.state = DrillObject::STATE_SLOWING_DOWN;
    spin.stateTime = 0.3;
    spin.phase = 2.5;
    spin.refuel(false);
    // An update of zero seconds lets the state change show without adding time, so stateTime can
    // be compared with exactly 0.15, half of the 0.3 s spent slowing down.
    spin.update(0);
    EXPECT_EQ(spin.state, DrillObject::STATE_SPEEDING_UP);
    EXPECT_DOUBLE_EQ(spin.stateTime, 0.15);
    EXPECT_DOUBLE_EQ(spin.phase, 2.5) << "no backward turn";
}

TEST(DrillSpinTest, AnEmptyCountSpinsWithoutEnd) {
    // With true, the refuel leaves no end to the fuel, so the table's spin has no slow-down to
    // reach.
    ExpectSteps(drill_spin_golden::CountEmpty, std::size(drill_spin_golden::CountEmpty), true);
}

TEST(DrillViewTest, BitPicturesCrossFadeAndAThemeWithoutBitsDrawsNone) {
    struct Case {
        double phase;
        int32_t n;
        int32_t first, second;
        double alpha;
    };
    // The whole part of the phase, modulo n, picks the first picture, the next one wraps around,
    // and the fraction is the alpha: 4.25 with 3 pictures gives 4 mod 3 = 1, then 2, at 0.25. With
    // one picture both are 0. No pictures, or a phase that is not a number, gives -1 for both.
    const Case cases[] = {
        {0, 3, 0, 1, 0},  {4.25, 3, 1, 2, 0.25}, {2.5, 3, 2, 0, 0.5},
        {14, 1, 0, 0, 0}, {7.75, 0, -1, -1, 0},  {NAN, 3, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        const DrillView::BitPictures bits = DrillView::BitsOf(c.phase, c.n);
        EXPECT_EQ(bits.first, c.first);
        EXPECT_EQ(bits.second, c.second);
        EXPECT_DOUBLE_EQ(bits.alpha, c.alpha);
    }
}

// The script module replaces the two drill effects with recorders, so that the tests can compare
// the calls as text such as "DrillShake(0,top)".
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(),
            testsupport::RecordingEffectsModule({"DrillShake", "DrillActivate"}, {true, false, 10}),
            ""};
}

// Takes the score of a flight that does not belong to the drill and drops it, so such a flight can
// land without changing the drill's count.
class Target final : public IPickupScoreTarget {
public:
    void addScoreFromPickup(PickupInstance*, int32_t) override {}
};

class DrillObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
        // The 3 is the count the drill starts with; the tests' sends are measured against it.
        core =
            CoverDrillCore::Make(board.field, board.engine.colors().atIndex(0), &Side::Top, 3, 0);
        drill = DrillObject::Make(*core);
        field().addObject(*drill);
        // Takes and discards what the setup may have recorded, so that each test compares only the
        // calls it causes itself.
        calls();
    }
    // The drill goes while the layer still exists, since its removal disposes its flights there.
    // The field then lets go of the layer before the layer is disposed, and the core goes last
    // because the drill was made from it. The checks are for tests that removed the drill
    // themselves or never called useLayer().
    void TearDown() override {
        if (drill)
            field().removeObject(*drill);
        field().setPickupController(nullptr);
        if (layer && !layer->disposed())
            layer->dispose();
        field().reset();
        field().engine = nullptr;
        core->dispose();
    }
    GameField& field() { return harness.field(); }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // A pickup layer whose flights take a second.
    void useLayer() {
        // At a FlySpeed of 1e9 the distance adds next to nothing, so the flight time is the one
        // second of FlyExtraTime. 'Generic' is the only pickup id defined, so a flight has to ask
        // for it.
        const std::string module =
            "return {ScoreMinOverflow = 1, ScoreMinCut = 1, ScorePow = 1, ScoreSpeedConst = 1, "
            "ScoreSpeedMult = 1, AlphaPow = 1, GlowStartTime = 0, GlowTime = 1, GlowMax = 1, "
            "ShineStartTime = 0, ShineTime = 1, PickupFX = 'Move', ParticleFX = 'Move', "
            "PickupName = 'Star', ParticleName = 'Trail', FlySpeed = 1e9, FlyExtraTime = 1, "
            "FlyPowIn = 1, FlyPowOut = 1, FlyOffset = 0, FlyDelay = 0, PreferLarger = 0, pickups "
            "= {{id = 'Generic'}}}";
        // The script has to be registered before the initialize call below, which looks it up by
        // the same name.
        harness.context().scriptRegistry()->put("game.config.pickups", "@game.config.pickups",
                                                {module.begin(), module.end()});
        harness.resources().pickupsRegular.initialize(harness.context(), harness.resources(),
                                                      harness.resources().gameConstants,
                                                      "game.config.pickups");
        layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
        layer->initialize(false);
        field().setPickupController(layer.get());
    }
    // The request goes through the drill, which makes the drill the receiver of the score and lets
    // it keep track of the flight. An empty id starts no flight: the score lands within the call
    // and the result is null, so no layer is needed.
    PickupInstance* send(const std::string& id, int32_t score) {
        PickupInstance::Request request;
        request.field = &field();
        request.id = id;
        request.score = score;
        return drill->pickup(request);
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b
        b a
    )"};
    // Plain pointers that the fixture cleans up by hand. A test that removes the drill sets it to
    // null, or TearDown would remove it a second time.
    CoverDrillCore* core = nullptr;
    DrillObject* drill = nullptr;
    kestrel::DisplayRef<PickupController> layer;
};

TEST_F(DrillObjectTest, AScoreWithoutAFlightLandsAtOnceAndShakesTheDrill) {
    // Flights aim at the drill in the field's padlock task overlay.
    ASSERT_NE(drill->getPickupTarget(), nullptr);
    EXPECT_EQ(drill->getPickupTarget()->parent(), field().padlockTasks.get());
    EXPECT_EQ(drill->count(), 3);
    EXPECT_EQ(drill->drillView()->sortLayer(), SortLayer::CoverDrill);
    EXPECT_EQ(send("", 1), nullptr);
    EXPECT_EQ(drill->count(), 2);
    EXPECT_EQ(drill->drillView()->count(), 2);
    EXPECT_EQ(calls(), std::vector<std::string>{"DrillShake(0,top)"});
    // The count is still 2, so this arrival gives a finite amount of fuel. The next one takes the
    // count from 2 to 0 and makes the fuel infinite.
    EXPECT_DOUBLE_EQ(drill->spin().fuel, DrillObject::LOW_FUEL_VALUE);
    // The arrival that uses the count up spins for good.
    send("", 2);
    EXPECT_TRUE(std::isinf(drill->spin().fuel));
    // Half a second is enough to get past the speed-up, and the update also passes the spin's
    // phase on to the view, multiplied by 14.
    field().update(0.5);
    EXPECT_EQ(drill->spin().state, DrillObject::STATE_ROLLING);
    EXPECT_NEAR(drill->drillView()->phase, drill->spin().phase * 14, 1e-12);
}

TEST_F(DrillObjectTest, ActivationFreezesTheRegistrationAndTheTagStartsTheRun) {
    drill->updateRegistration(true);
    EXPECT_TRUE(drill->drillView()->registered);
    drill->updateRegistration(false);
    EXPECT_FALSE(drill->drillView()->registered);
    // Activation plays its effect and moves the drill to the flying layer, but the run itself
    // waits for the "drill" tag. The registration keeps its last value, here false.
    drill->activate();
    EXPECT_EQ(calls(), std::vector<std::string>{"DrillActivate(0,top)"});
    EXPECT_EQ(drill->drillView()->sortLayer(), SortLayer::DrillFlying);
    drill->updateRegistration(true);
    EXPECT_FALSE(drill->registered()) << "frozen once activated";
    // Read before the tag, so that the comparison covers the whole run. The drill's side is Top,
    // so y gets smaller while x stays at exactly 0.
    const double y = drill->y();
    drill->notifyTag("drill", "");
    EXPECT_TRUE(drill->running());
    field().update(0.2);
    EXPECT_GT(drill->runningTime(), 0);
    EXPECT_LT(drill->y(), y) << "runs up, along its side";
    EXPECT_DOUBLE_EQ(drill->x(), 0);
}

// A reset field's layer disposes its flights; the drill then skips them when it goes, and a
// drill that goes first disposes the flights still on their way, unscored.
TEST_F(DrillObjectTest, FlightsOnTheirWayAreDisposedOnceAndDeliverNothing) {
    useLayer();
    PickupInstance* flight = send("Generic", 1);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(drill->flightsOnTheirWay(), 1u);
    layer->onFieldReset(field());
    // The drill dropped nothing itself: the flight was disposed by the layer, and the drill no
    // longer counts it.
    EXPECT_EQ(drill->flightsOnTheirWay(), 0u);
    // A new flight may take the same pooled instance: it is not the drill's.
    PickupInstance::Request other;
    other.id = "Generic";
    Target target;
    // If the pool hands out the same instance again, its address equals the one the drill was
    // given earlier. The count must stay 0 all the same, or removing the drill would dispose a
    // flight that belongs to another target.
    PickupInstance* reused = layer->pickup(other, target);
    EXPECT_EQ(drill->flightsOnTheirWay(), 0u);

    send("Generic", 1);
    // One flight is the reused one and the other is the drill's new one, so the removal below has
    // both kinds to tell apart.
    ASSERT_EQ(layer->pickupCount(), 2u);
    field().removeObject(*drill);
    drill = nullptr;
    EXPECT_EQ(layer->pickupCount(), 1u);
    EXPECT_EQ(layer->pickups()[0], reused) << "the other flight flies on";
    // 100 updates of 0.05 s make 5 s, well beyond the one second a flight takes, so the remaining
    // flight lands on the target, which lives until the end of the test.
    for (int i = 0; i < 100; ++i)
        layer->updateGame(0.05);
    EXPECT_EQ(layer->pickupCount(), 0u);
}

}  // namespace
}  // namespace match3
