// The bird chip object's states after its engine bird, its breath and its lurks; the
// alternate omni chip object's charge and its pause. Effects note their names; the bird's
// animations are effect objects named after their templates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "fx/props/NumberLayer.h"
#include "lua/LuaState.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/BirdBreathGolden.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using Bird = ChipObjectBird;

constexpr const char* Effects = R"(
local fx = require("core.fx")
launched = ""
return {
    AltOmniCharge = function(...)
        local note = "AltOmniCharge/" .. select("#", ...)
        launched = launched == "" and note or launched .. "," .. note
        return fx.wait(1)
    end,
}
)";

// Makes display objects named after the effect.
class NamedTemplate final : public kestrel::DisplayTemplate {
public:
    explicit NamedTemplate(std::string name) : name_(std::move(name)) {}
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef made = kestrel::DisplayObject::Make();
        made->setName(name_);
        return made;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
};

class BirdAndOmniChipObjectTest : public ::testing::Test {
protected:
    static constexpr double LurkingChance = 0.5;
    static constexpr double LurkingDelay = 3;

    static testsupport::FieldHarness::OwnContent Content() {
        return {kestrel::testing::ResourceBundleWriter().content(), Effects, ""};
    }

    void SetUp() override {
        harness.start();
        GameFieldResources& resources = harness.resources();
        resources.chipBirdWakeUpEffect = std::make_shared<NamedTemplate>("BirdWakingUp");
        resources.chipBirdToSleepEffect = std::make_shared<NamedTemplate>("BirdToSleep");
        resources.chipBirdLurkingEffect = std::make_shared<NamedTemplate>("BirdLurking");
        resources.gameConstants.BirdLurkingChance = LurkingChance;
        resources.gameConstants.BirdLurkingDelay = LurkingDelay;
    }
    void TearDown() override {
        for (ChipObject* object : made)
            field().removeObject(*object);
        for (Chip* chip : chips)
            chip->dispose();
    }

    GameField& field() { return harness.field(); }

    // An engine bird in the state and its object from the factory, on the field.
    Bird& bird(int32_t state) {
        EngineChipBird* chip = EngineChipBird::Make(board.field, state);
        chips.push_back(chip);
        auto* object = dynamic_cast<Bird*>(ChipFactory::createChipFromEngineChip(&field(), *chip));
        EXPECT_NE(object, nullptr);
        field().addObject(*object);
        made.push_back(object);
        return *object;
    }
    static EngineChipBird& engine(Bird& bird) { return *const_cast<EngineChipBird*>(bird.chip()); }
    // The engine takes the bird's level and the presenter tells the object.
    static void hit(Bird& bird) {
        engine(bird).state = EngineChipBird::STATE_AWAKE;
        bird.onLevelDestroyed();
    }
    static void restore(Bird& bird) {
        engine(bird).state = EngineChipBird::STATE_SLEEPY;
        bird.onLevelRestored();
    }
    static std::string EffectName(const Bird& bird) {
        const EffectObject* effect = bird.activeEffect();
        return effect && effect->displayObject() ? effect->displayObject()->name() : "";
    }

    std::string launched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.getGlobal("launched");
        std::string text = lua.toString(-1).value_or("<none>");
        lua.pop();
        return text;
    }

    testsupport::FieldHarness harness{Content()};
    testing::AsciiBoard board{". ."};
    std::vector<Chip*> chips;
    std::vector<ChipObject*> made;
};

// Every row of the bird's transitions: how the bird is brought to the first state, the event,
// the engine bird's state at the event, and where the bird ends: its state, its animation's
// effect, whether its chip view is shown and the level it shows.
TEST_F(BirdAndOmniChipObjectTest, TheBirdFollowsItsTransitionTable) {
    enum class From { MadeAsleep, MadeAwake, WakingUp, GoingToSleep, Lurking };
    enum class Event { None, Destroyed, Restored, CycleEnds, TimeOver };
    struct Case {
        From from;
        Event event;
        int32_t engineState;
        int32_t state;
        const char* effect;
        bool shown;
        int32_t level;
        // A bird that leaves the awake state breathes on to the breath's neutral point.
        bool breathing;
    };
    constexpr int32_t Asleep = EngineChipBird::STATE_SLEEPY;
    constexpr int32_t Awake = EngineChipBird::STATE_AWAKE;
    const Case cases[] = {
        {From::MadeAsleep, Event::None, Asleep, Bird::STATE_SLEEPING, "", true, 1, false},
        {From::MadeAwake, Event::None, Awake, Bird::STATE_AWAKE, "", true, 0, true},
        {From::MadeAsleep, Event::Destroyed, Awake, Bird::STATE_WAKING_UP, "BirdWakingUp", false, 0,
         false},
        {From::GoingToSleep, Event::Destroyed, Awake, Bird::STATE_WAKING_UP, "BirdWakingUp", false,
         0, true},
        {From::WakingUp, Event::Restored, Asleep, Bird::STATE_GOING_TO_SLEEP, "BirdToSleep", false,
         1, false},
        {From::MadeAwake, Event::Restored, Asleep, Bird::STATE_GOING_TO_SLEEP, "BirdToSleep", false,
         1, true},
        {From::Lurking, Event::Restored, Asleep, Bird::STATE_GOING_TO_SLEEP, "BirdToSleep", false,
         1, false},
        // Restored while asleep: nothing changes.
        {From::MadeAsleep, Event::Restored, Asleep, Bird::STATE_SLEEPING, "", true, 1, false},
        {From::MadeAwake, Event::CycleEnds, Awake, Bird::STATE_LURKING, "BirdLurking", false, 0,
         false},
        // Animation time over, by the engine bird's state.
        {From::WakingUp, Event::TimeOver, Asleep, Bird::STATE_GOING_TO_SLEEP, "BirdToSleep", false,
         1, false},
        {From::WakingUp, Event::TimeOver, Awake, Bird::STATE_AWAKE, "BirdWakingUp", true, 0, true},
        {From::Lurking, Event::TimeOver, Asleep, Bird::STATE_GOING_TO_SLEEP, "BirdToSleep", false,
         1, false},
        {From::Lurking, Event::TimeOver, Awake, Bird::STATE_AWAKE, "BirdLurking", true, 0, true},
        {From::GoingToSleep, Event::TimeOver, Asleep, Bird::STATE_SLEEPING, "BirdToSleep", true, 1,
         false},
        {From::GoingToSleep, Event::TimeOver, Awake, Bird::STATE_WAKING_UP, "BirdWakingUp", false,
         0, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        // The breath starts at 0.9; a nudge draws 0.1, under the lurking chance.
        SequenceRandom random({0.9, 0.1});
        Bird& b = bird(c.from == From::MadeAsleep || c.from == From::WakingUp
                           ? EngineChipBird::STATE_SLEEPY
                           : EngineChipBird::STATE_AWAKE);
        double animation = 0;
        switch (c.from) {
            case From::WakingUp:
                hit(b);
                animation = Bird::WakeUpSeconds;
                break;
            case From::GoingToSleep:
                restore(b);
                animation = Bird::ToSleepSeconds;
                break;
            case From::Lurking:
                ASSERT_EQ(b.nudge(), LurkingDelay);
                field().update(0.4);
                ASSERT_EQ(b.state(), Bird::STATE_LURKING);
                animation = Bird::LurkSeconds;
                break;
            default:
                break;
        }
        switch (c.event) {
            case Event::None:
                break;
            case Event::Destroyed:
                hit(b);
                break;
            case Event::Restored:
                restore(b);
                break;
            case Event::CycleEnds:
                ASSERT_EQ(b.nudge(), LurkingDelay);
                EXPECT_TRUE(b.willLurk());
                field().update(0.4);
                break;
            case Event::TimeOver:
                // The engine decides alone; the object reads its state when the time is over.
                engine(b).state = c.engineState;
                field().update(animation);
                break;
        }
        EXPECT_EQ(b.chip()->state, c.engineState);
        EXPECT_EQ(b.state(), c.state);
        EXPECT_EQ(EffectName(b), c.effect);
        EXPECT_EQ(b.view()->visible(), c.shown);
        EXPECT_EQ(b.birdView()->state, c.level);
        EXPECT_EQ(b.breathing(), c.breathing);
        if (c.from == From::Lurking || c.event == Event::Restored) {
            EXPECT_FALSE(b.willLurk()) << "the lurk plan is over";
        }
        if (const EffectObject* effect = b.activeEffect()) {
            EXPECT_EQ(effect->primaryView()->getParent(), b.view());
            EXPECT_EQ(effect->primaryView()->sortLayer(), SortLayer::AfterParent);
            EXPECT_EQ(effect->containerTransform()->y.base(), Bird::EffectOffsetY);
        }
    }
}

// The breath of an awake bird after one frame, against the independent script: the phase and
// the three layers on the view transform, whose scales stay at the base of 0.9. A bird made
// asleep keeps its layers neutral.
TEST_F(BirdAndOmniChipObjectTest, AnAwakeBirdBreathesAsTheGoldenValues) {
    for (const breath_golden::Case& c : breath_golden::Cases) {
        SCOPED_TRACE(c.start);
        SequenceRandom random({c.start});
        Bird& b = bird(EngineChipBird::STATE_AWAKE);
        EXPECT_EQ(b.breathPhase(), c.start) << "the bird starts at a random phase";
        field().update(c.dt);
        EXPECT_NEAR(b.breathPhase(), c.phase, 1e-12);
        EXPECT_NEAR(b.breath().scaleXLayer()->value(), c.scaleX, 1e-12);
        EXPECT_NEAR(b.breath().scaleYLayer()->value(), c.scaleY, 1e-12);
        EXPECT_NEAR(b.breath().offsetYLayer()->value(), c.offsetY, 1e-12);
        EXPECT_EQ(b.breath().scaleXLayer()->owner(), &b.viewTransform()->scaleX);
        EXPECT_EQ(b.breath().offsetYLayer()->owner(), &b.viewTransform()->y);
        EXPECT_EQ(b.viewTransform()->scaleX.base(), Bird::ViewScale);
        EXPECT_EQ(b.viewTransform()->scaleY.base(), Bird::ViewScale);
        EXPECT_NEAR(b.viewTransform()->scaleX.render(), Bird::ViewScale * c.scaleX, 1e-12);
    }
    SequenceRandom random({0.2});
    Bird& asleep = bird(EngineChipBird::STATE_SLEEPY);
    for (int k = 0; k < 5; ++k)
        field().update(0.3);
    EXPECT_FALSE(asleep.breathing());
    EXPECT_EQ(asleep.breath().scaleXLayer()->value(), 1);
    EXPECT_EQ(asleep.breath().scaleYLayer()->value(), 1);
    EXPECT_EQ(asleep.breath().offsetYLayer()->value(), 0);
}

// Hit 0.3 s into falling asleep, the bird wakes at once: the falling-asleep effect is cut
// short, the wake-up runs its whole 1.5 s, and the bird then breathes awake.
TEST_F(BirdAndOmniChipObjectTest, ABirdHitWhileFallingAsleepWakesAtOnce) {
    SequenceRandom random({0.3});
    Bird& b = bird(EngineChipBird::STATE_AWAKE);
    restore(b);
    field().update(0.3);
    ASSERT_EQ(b.state(), Bird::STATE_GOING_TO_SLEEP);
    EffectObject* toSleep = b.activeEffect();
    ASSERT_NE(toSleep, nullptr);
    const size_t objects = field().objectCount();
    hit(b);
    EXPECT_EQ(b.state(), Bird::STATE_WAKING_UP);
    EXPECT_EQ(EffectName(b), "BirdWakingUp");
    EXPECT_EQ(b.animationTimer(), Bird::WakeUpSeconds);
    EXPECT_EQ(b.birdView()->state, 0);
    field().update(0);
    EXPECT_EQ(field().objectCount(), objects) << "the falling-asleep effect is gone";
    field().update(0.75);
    EXPECT_EQ(b.state(), Bird::STATE_WAKING_UP);
    field().update(0.75);
    EXPECT_EQ(b.state(), Bird::STATE_AWAKE);
    EXPECT_TRUE(b.breathing());
    EXPECT_TRUE(b.view()->visible());
}

// A lurk planned while the engine bird falls asleep is not carried out at the cycle's end,
// and the restored level drops it: the bird falls asleep and sleeps.
TEST_F(BirdAndOmniChipObjectTest, ALurkPlannedWhileFallingAsleepIsDropped) {
    SequenceRandom random({0.9, 0.1});
    Bird& b = bird(EngineChipBird::STATE_AWAKE);
    ASSERT_EQ(b.nudge(), LurkingDelay);
    EXPECT_TRUE(std::isnan(b.nudge())) << "one plan at a time";
    engine(b).state = EngineChipBird::STATE_SLEEPY;
    EXPECT_TRUE(std::isnan(b.nudge())) << "no plan for a bird the engine put to sleep";
    field().update(0.4);
    EXPECT_EQ(b.state(), Bird::STATE_AWAKE) << "past the cycle's end";
    EXPECT_EQ(b.activeEffect(), nullptr);
    EXPECT_TRUE(b.willLurk());
    b.onLevelRestored();
    EXPECT_FALSE(b.willLurk());
    EXPECT_EQ(b.state(), Bird::STATE_GOING_TO_SLEEP);
    for (int k = 0; k < 4; ++k)
        field().update(0.5);
    EXPECT_EQ(b.state(), Bird::STATE_SLEEPING);
    EXPECT_EQ(random.draws(), 2u);
}

// Once the engine disposed its bird, the object no longer reads it and follows the level
// changes it is told of; a bird made from a look does so from the start.
TEST_F(BirdAndOmniChipObjectTest, ABirdWithoutItsEngineBirdFollowsWhatItIsTold) {
    SequenceRandom random({0.2});
    Bird& b = bird(EngineChipBird::STATE_AWAKE);
    chips.back()->dispose();
    chips.pop_back();
    EXPECT_EQ(b.chip(), nullptr);
    b.onLevelRestored();
    field().update(Bird::ToSleepSeconds);
    EXPECT_EQ(b.state(), Bird::STATE_SLEEPING);

    ChipLook look;
    look.kind = ChipLook::Kind::Bird;
    look.state = EngineChipBird::STATE_SLEEPY;
    auto* shown = dynamic_cast<Bird*>(ChipFactory::createChipFromLook(look, nullptr, &field()));
    ASSERT_NE(shown, nullptr);
    field().addObject(*shown);
    made.push_back(shown);
    EXPECT_EQ(shown->state(), Bird::STATE_SLEEPING);
    shown->onLevelDestroyed();
    field().update(Bird::WakeUpSeconds);
    EXPECT_EQ(shown->state(), Bird::STATE_AWAKE);
    EXPECT_EQ(shown->birdView()->state, 0);
}

// The nudges of an alternate omni over 6 seconds: the first charges, one 1 s later waits, one
// at the end of the 3 s pause charges again; a forced charge runs inside the pause and
// restarts it, a plain one there does nothing.
TEST_F(BirdAndOmniChipObjectTest, AnAlternateOmniChargesOncePerPause) {
    AltOmniChip* chip = AltOmniChip::Make(board.field);
    chips.push_back(chip);
    auto* omni =
        dynamic_cast<AltOmniChipObject*>(ChipFactory::createChipFromEngineChip(&field(), *chip));
    ASSERT_NE(omni, nullptr);
    field().addObject(*omni);
    made.push_back(omni);
    EXPECT_EQ(omni->nextChargeDelay, 0);
    const std::string charge = "AltOmniCharge/2";
    struct Step {
        double dt;
        enum { Nudge, Forced, Plain } call;
        double answer;
        int charges;
    };
    const double NaN = std::nan("");
    const Step steps[] = {
        {0, Step::Nudge, AltOmniChipObject::ChargeNudgeDelay, 1},
        {1, Step::Nudge, NaN, 1},
        {2, Step::Nudge, AltOmniChipObject::ChargeNudgeDelay, 2},
        {1, Step::Plain, NaN, 2},
        {0, Step::Forced, NaN, 3},
        {2.5, Step::Nudge, NaN, 3},
        {0.5, Step::Nudge, AltOmniChipObject::ChargeNudgeDelay, 4},
    };
    int k = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(k++));
        field().update(step.dt);
        double answer = NaN;
        if (step.call == Step::Nudge)
            answer = omni->nudge();
        else
            omni->showCharge(step.call == Step::Forced);
        if (std::isnan(step.answer))
            EXPECT_TRUE(std::isnan(answer));
        else
            EXPECT_EQ(answer, step.answer);
        std::string expected;
        for (int n = 0; n < step.charges; ++n)
            expected += (n ? "," : "") + charge;
        EXPECT_EQ(launched(), expected);
    }
    EXPECT_EQ(omni->nextChargeDelay, AltOmniChipObject::ChargeDelay);
}

}  // namespace
}  // namespace match3
