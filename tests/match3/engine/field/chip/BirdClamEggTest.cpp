/*
 * Chips that change state when hit or with time are placed on a small obstacle board and hit at
 * chosen ticks. Actions are queued with at and carried out by runUntil, and the transcript and the
 * chips' fields show what came of them. Since a tick's actions run before its chip timers, the
 * effect of a timer is checked one tick after it is due. A hit that a chip refuses leaves no line
 * in the transcript, so the expected lists also prove refusals. The last test makes magic chips
 * directly and through generator steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/toggle/BirdManager.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/ObstacleRig.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

// With this flag a hit takes the chip whole, whatever its state or level: the tests use it on a
// sleepy bird and on an egg of level 2.
constexpr int32_t Destroy = HitSource::FLAG_DESTROY;

// Places the bird at (0,1), the cell that the bird tests hit, and returns it so that its state can
// be read while the rig runs.
EngineChipBird* birdIn(ObstacleRig& rig, int32_t state) {
    EngineChipBird* bird = EngineChipBird::Make(rig.field, state);
    rig.cell(0, 1).putChip(rig.field, bird);
    return bird;
}

TEST(BirdClamEggTest, AHitWakesASleepyBirdWhichIsProtectedAndAHitOnAnAwakeBirdDestroysIt) {
    ObstacleRig rig;
    EngineChipBird* bird = birdIn(rig, EngineChipBird::STATE_SLEEPY);
    const int32_t protection = rig.constants.BirdProtectionTime;
    rig.at(100, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1); });
    rig.at(101, [&] {
        EXPECT_EQ(bird->state, EngineChipBird::STATE_AWAKE);
        // The hit carries a new tag, so it isn't refused as a repeat of the first one; the
        // protection that began at tick 100 refuses it.
        rig.hit(0, 1, HitSource::ID_MATCH, 2);
        EXPECT_FALSE(bird->isDecaying()) << "a second tag within the protection is refused";
    });
    // One tick past the protection, the same kind of hit destroys the bird.
    rig.at(100 + protection + 1, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 3); });
    rig.runUntil(100 + protection + 2);
    // Three hits were made but two begin and end pairs are listed: the hit at tick 101 was refused
    // and left no trace.
    EXPECT_EQ(rig.transcript(), (std::vector<std::string>{
                                    "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                                    "173 onChipBirdLevelDestroy(EngineChipBird#1)",
                                    "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                                    "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                                    "44 onChipDestroyed(Chip#1, match)",
                                    "goal chip_destroy bird",
                                    "43 onChipProcs(Chip#1)",
                                    "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                                }));
    // The cell's lock counts from the tick of the hit that destroyed the bird.
    EXPECT_EQ(rig.cell(0, 1).releaseTimestamp,
              100 + protection + 1 + rig.constants.BirdDestroyTime);
}

TEST(BirdClamEggTest, ADestroyingHitDestroysASleepyBirdAtOnce) {
    ObstacleRig rig;
    EngineChipBird* bird = birdIn(rig, EngineChipBird::STATE_SLEEPY);
    rig.at(100, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1, Destroy); });
    rig.runUntil(101);
    EXPECT_TRUE(bird->isDecaying());
    // The bird is destroyed as it is, without being woken first.
    EXPECT_EQ(bird->state, EngineChipBird::STATE_SLEEPY);
}

// Turns by hand: the turn start (onPreMove), maybe a hit, the bird manager at the turn end.
TEST(BirdClamEggTest, ABirdFallsAsleepAtTheEndOfATurnInWhichItWasNotHit) {
    ObstacleRig rig;
    EngineChipBird* bird = birdIn(rig, EngineChipBird::STATE_AWAKE);
    // In the expected state, 1 is asleep and 0 is awake at the end of the turn.
    struct Turn {
        bool hit;
        int32_t state;
    };
    // Placed awake: asleep after the first turn without a hit; woken in the next turn, it
    // stays awake through that turn's end, and sleeps after the following quiet turn.
    const Turn turns[] = {{false, 1}, {true, 0}, {false, 1}, {false, 1}};
    int32_t tick = 100;
    for (const Turn& t : turns) {
        // The turn is captured by value because the action runs in runUntil, when this loop is
        // over.
        rig.at(tick, [&rig, bird, t] {
            // The order matters: the hit has to fall between the turn start and the manager's call
            // for the bird to count as hit in this turn.
            bird->onPreMove(rig.field);
            if (t.hit)
                rig.hit(0, 1);
            // In spite of the method's name, this is the call at which a bird that was not hit
            // falls asleep.
            rig.field.birdManager().wakeUp();
            EXPECT_EQ(bird->state, t.state);
        });
        // The gap is longer than the protection, so a bird woken in one turn is no longer
        // protected in the next.
        tick += rig.constants.BirdProtectionTime + 1;
    }
    rig.runUntil(tick);
    // Four turns give two reports of falling asleep, for the first and the third. The last turn
    // finds the bird asleep already and adds nothing.
    EXPECT_EQ(rig.transcript(), (std::vector<std::string>{
                                    "174 onChipBirdLevelRestored(EngineChipBird#1)",
                                    "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                                    "173 onChipBirdLevelDestroy(EngineChipBird#1)",
                                    "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                                    "174 onChipBirdLevelRestored(EngineChipBird#1)",
                                }));

    // Outside the active frame when the turn begins, it stays as it is.
    ObstacleRig outside(1, 3);
    EngineChipBird* away = EngineChipBird::Make(outside.field, EngineChipBird::STATE_AWAKE);
    outside.cell(0, 1).putChip(outside.field, away);
    // The frame shrinks to the cell (0,0), which leaves the bird at (0,1) outside.
    outside.field.setActiveFrame(0, 0, 0, 0);
    away->onPreMove(outside.field);
    EXPECT_FALSE(away->shouldSleep);
}

TEST(BirdClamEggTest, OnlyAnOpenClamTakesAHitAndTheToggleTakesEffectAfterItsTime) {
    ObstacleRig rig;
    EngineChipClam* clam = EngineChipClam::Make(rig.field, false);
    rig.cell(0, 1).putChip(rig.field, clam);
    const int32_t unlock = rig.constants.ClamUnlockTime;
    rig.at(100, [&] {
        rig.hit(0, 1, HitSource::ID_MATCH, 1);
        rig.hit(0, 1, HitSource::ID_MISSILE, 2);
        EXPECT_FALSE(clam->isDecaying()) << "closed: every hit is refused";
        // The toggle only announces the change: willOpen is set now, and open follows once
        // ClamUnlockTime has passed.
        clam->toggle(rig.field);
        EXPECT_TRUE(clam->willOpen);
        EXPECT_FALSE(clam->open);
    });
    // The actions of a tick run before its chip timers.
    rig.at(100 + unlock, [&] { EXPECT_FALSE(clam->open); });
    // The timer of the tick before has now run, so the clam is open and the match hit destroys it.
    rig.at(100 + unlock + 1, [&] {
        EXPECT_TRUE(clam->open);
        rig.hit(0, 1, HitSource::ID_MATCH, 3);
    });
    rig.runUntil(100 + unlock + 2);
    EXPECT_TRUE(clam->isDecaying());
    // The two hits on the closed clam left no lines; the single begin and end pair belongs to the
    // hit after it opened.
    EXPECT_EQ(rig.transcript(), (std::vector<std::string>{
                                    "191 onChipClamToggle(EngineChipClam#1, true)",
                                    "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                                    "44 onChipDestroyed(Chip#1, match)",
                                    "goal chip_destroy clam",
                                    "43 onChipProcs(Chip#1)",
                                    "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                                }));
}

TEST(BirdClamEggTest, AClamClosingRefusesMissilesUnlessOneAimedAtItArrivesNowOrLater) {
    struct Case {
        const char* name;
        int32_t source;
        int32_t aimedAt;  // 0: no missile aimed at it
        bool accepted;
    };
    // The hit falls at tick 100 in every case. An aimed missile due at 100 lets it through, one
    // due at 99 counts as past, and a match hit needs no aimed missile.
    const Case cases[] = {
        {"a missile while the close is pending", HitSource::ID_MISSILE, 0, false},
        {"a missile aimed at it arriving now", HitSource::ID_MISSILE, 100, true},
        {"a missile aimed at it that arrived before", HitSource::ID_MISSILE, 99, false},
        {"a match hit until the clam has closed", HitSource::ID_MATCH, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleRig rig;
        EngineChipClam* clam = EngineChipClam::Make(rig.field, true);
        rig.cell(0, 1).putChip(rig.field, clam);
        rig.at(100, [&] {
            // The toggle comes before the hit, so the hit meets a clam that is still open but
            // about to close.
            clam->toggle(rig.field);
            if (c.aimedAt)
                clam->onTargetedByMissile(rig.field, c.aimedAt);
            rig.hit(0, 1, c.source, 1);
        });
        rig.runUntil(101);
        EXPECT_EQ(clam->isDecaying(), c.accepted);
    }
}

TEST(BirdClamEggTest, AMissileAimedAtAClamPushesTheClamTogglePastItsArrival) {
    ObstacleRig rig;
    EngineChipClam* clam = EngineChipClam::Make(rig.field, true);
    rig.cell(0, 1).putChip(rig.field, clam);
    clam->onTargetedByMissile(rig.field, 900);
    // A missile that arrives earlier must not shorten the wait: the later of 900 and 700 stays.
    clam->onTargetedByMissile(rig.field, 700);
    EXPECT_EQ(clam->targetedByMissileAt, 900) << "the latest arrival is kept";
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              900 + rig.constants.ClamToggleDelayFromMissileHit);
    // Clearing the stored arrival keeps it from letting missiles through in a later turn.
    clam->onSyncToField(rig.field);
    EXPECT_EQ(clam->targetedByMissileAt, 0) << "forgotten at the turn start";
}

// An egg of level 2 with its own sequence, hatched by a destroying hit at the tick; the
// colour index of what it hatched into.
int32_t hatchAt(int32_t tick, int32_t engineDraws, std::vector<std::string>* transcript) {
    // Each call builds its own rig and an egg with the same numbers, so two calls differ just in
    // the tick and in the draws made beforehand. The result is -1 when the cell ends up empty or
    // the new chip has no colour.
    ObstacleRig rig;
    // These draws move the engine's generator on. If the egg took its content from that generator,
    // the colour could change with them.
    for (int32_t i = 0; i < engineDraws; ++i)
        rig.engine.rng().nextInt(1000);
    EngineChipEgg* egg = EngineChipEgg::Make(rig.field, 2, 11, 22);
    egg->generator = sequence::GeneratorParser::Instance().parse("[1, 2, 3, 4, 5, 6]");
    rig.cell(0, 1).putChip(rig.field, egg);
    rig.at(tick, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1, Destroy); });
    rig.at(tick + 1, [&] {
        // One tick after the hit the egg is still in its cell, but it is converting and no longer
        // reacts.
        EXPECT_TRUE(egg->converting);
        EXPECT_FALSE(egg->isReactive());
    });
    rig.runUntil(tick + rig.constants.EggConvertTime + 2);
    if (transcript)
        *transcript = rig.transcript();
    const Chip* hatched = rig.cell(0, 1).currentChip;
    return hatched && hatched->getColor() ? hatched->getColor()->index : -1;
}

TEST(BirdClamEggTest, AnEggHatchesIntoTheSameContentWhateverTheTurn) {
    std::vector<std::string> transcript;
    const int32_t color = hatchAt(100, 0, &transcript);
    // The destroying hit counts each layer: an egg of level 2 gives three layer goals, for levels
    // 2, 1 and 0, before the conversion begins.
    EXPECT_EQ(transcript, (std::vector<std::string>{
                              "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                              "goal chip_layer_destroy egg",
                              "goal chip_layer_destroy egg",
                              "goal chip_layer_destroy egg",
                              "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                              "190 onChipEggConvertBegins(EngineChipEgg#1)",
                              "44 onChipDestroyed(Chip#1, egg_convert)",
                              "goal chip_destroy egg",
                              "43 onChipProcs(Chip#1)",
                              "52 onChipInstantlyDecaysForBonus(Chip#1)",
                              "23 onChipTriggersEventBegin(Chip#1, (chipevent:egg-converts))",
                              "151 onChipContainerSpawnsChip(EngineCell#1, Chip#2)",
                              "24 onChipTriggersEventEnd()",
                          }))
        << "no decay is reported for a hatched egg";
    // Guards the comparisons below, where two failed hatchings would both give -1 and look equal.
    ASSERT_GE(color, 0);
    EXPECT_EQ(hatchAt(40000, 0, nullptr), color) << "a later turn";
    EXPECT_EQ(hatchAt(100, 17, nullptr), color) << "after other draws of the engine";
}

TEST(BirdClamEggTest, AnEggWithoutContentLeavesItsCellEmpty) {
    ObstacleRig rig;
    // The egg starts at level 0 and gets no generator, so one ordinary hit starts the conversion
    // and there is nothing to put in its place.
    EngineChipEgg* egg = EngineChipEgg::Make(rig.field, 0, 1, 2);
    rig.cell(0, 1).putChip(rig.field, egg);
    rig.at(100, [&] { rig.hit(0, 1); });
    rig.at(101, [&] {
        rig.hit(0, 1, HitSource::ID_MATCH, 2);
        EXPECT_EQ(egg->level, 0) << "a converting egg refuses hits";
    });
    rig.runUntil(100 + rig.constants.EggConvertTime + 2);
    EXPECT_EQ(rig.cell(0, 1).currentChip, nullptr);
}

TEST(BirdClamEggTest, AMagicChipAcceptsItsOwnColourAndNoOther) {
    ObstacleRig rig;
    ColorSet& colors = rig.field.colorSet();
    // Tried with an ordinary colour and with the super colour, each against all slots, so exactly
    // one slot may be accepted.
    for (const int32_t own : {0, EngineColor::SuperIndex}) {
        MagicChip* magic = MagicChip::Make(rig.field, colors.atIndex(own));
        for (int32_t slot = 0; slot < EngineColor::Count; ++slot)
            EXPECT_EQ(magic->willAcceptColor(colors.atIndex(slot)), slot == own) << own << slot;
        EXPECT_FALSE(magic->willAcceptColor(nullptr));
        EXPECT_FALSE(magic->needsColor());
        EXPECT_EQ(magic->willAcceptChocolate(), 1);
        // This chip was never put into a cell, so the test disposes of it itself.
        magic->dispose();
    }
    MagicChip* colourless = MagicChip::Make(rig.field, nullptr);
    EXPECT_TRUE(colourless->needsColor());
    colourless->dispose();
    // A generator step makes it in the super colour: naming that colour is no warning.
    const struct {
        const char* text;
        std::vector<std::string> warnings;
    } steps[] = {
        {"magicchip super", {}},
        {"magicchip red", {"Color is unused with magicchip"}},
    };
    for (const auto& step : steps) {
        // The capture lives for one step, so a warning from one step can't show up in the next.
        testing_support::LogCapture log;
        kestrel::JavaLCG rng(3, 4);
        sequence::GeneratorPtr sequence = sequence::GeneratorParser::Instance().parse(step.text);
        EngineCell& cell = rig.cell(0, 2);
        ASSERT_TRUE(sequence::GeneratorProducer::Instance().spawn(rig.field, rng, cell,
                                                                  sequence.get(), 500));
        ASSERT_NE(cell.currentChip, nullptr);
        // Both steps give the super colour. The step that names red has its colour ignored and
        // earns the warning.
        EXPECT_EQ(cell.currentChip->getColor(), colors.getSuperColor()) << step.text;
        std::vector<std::string> warnings;
        for (const auto& line : log.lines)
            if (line.sender == "generator")
                warnings.push_back(line.text);
        EXPECT_EQ(warnings, step.warnings) << step.text;
    }
}

}  // namespace
