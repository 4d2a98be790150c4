// What a field shows for the end and the transformation of chips, on an ASCII board whose
// upper left 3 x 3 cells are loaded: the death effects a recording effects module notes, by
// cause and chip kind; the quest events; the objects a morph or a recolouring leaves mapped;
// the report boundary's errors.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/growth/GrowthReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Color.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using namespace destruction_test;

// Sends reports about chips that are destroyed, morphed, recoloured or supercharged to the field
// and checks the objects and effects that result. The cause of a report is not an argument:
// within() makes it the current event context while the report runs, and the field reads it there.
// A chip's object may be given a death effect first and be unmapped later, and it leaves in an
// update once that effect has ended. Effects and harness calls are emptied as they are taken, so a
// test must take them in step with its reports.
class GameFieldDestructionTest : public DestructionFixture {};

// Destruction.

TEST_F(GameFieldDestructionTest, ADestroyedChipGetsTheDeathEffectOfItsCauseThenOfItsKind) {
    using Make = std::function<Chip&()>;
    Field& f = board->field;
    const Make plain = [&]() -> Chip& { return normal(); };
    const Make clam = [&]() -> Chip& { return shownChip(EngineChipClam::Make(f, false)); };
    const Make bird = [&]() -> Chip& { return shownChip(EngineChipBird::Make(f, 0)); };
    const Make frog = [&]() -> Chip& { return shownChip(FrogChip::Make(f, 0, 0)); };
    const Make wafer = [&]() -> Chip& { return shownChip(WaferChip::Make(f, 0)); };
    const Make coin = [&]() -> Chip& { return shownChip(CoinChip::Make(f)); };
    const Make cookie = [&]() -> Chip& { return shownChip(CookieChip::Make(f, 0)); };
    const Make diamond = [&]() -> Chip& { return shownChip(DiamondChip::Make(f)); };
    const Make food = [&]() -> Chip& { return shownChip(FoodChip::Make(f, 0)); };
    // The mark is set on the shown object and not on the engine chip. It alone turns the death of
    // food from "FoodDestroy" into "FoodDestroyEaten".
    const Make scoredFood = [&]() -> Chip& {
        Chip& chip = shownChip(FoodChip::Make(f, 0));
        objectOf(chip)->added_to_score = true;
        return chip;
    };
    // The type is captured by value because it is a parameter that is gone when the returned
    // lambda runs. The field behind f outlives the table, so a reference is enough for it.
    const auto ball = [&](int32_t type) {
        return [&f, type, this]() -> Chip& { return shownChip(GrassBallChip::Make(f, type, 0)); };
    };
    constexpr int32_t None = 0;
    struct Case {
        const char* name;
        int32_t cause;
        // Filled in for the CHIP_EVENT cases, where the cause alone does not settle the effect: a
        // collected diamond and a decaying singularity have their own, while a bomb explosion
        // gives the plain hit.
        const ChipEvent* event;
        Make chip;
        // Named in the quest event, and it can also change the effect. Under the same EXPLOSION
        // cause, Bomb gives "ChipDestroyByBomb" and AltBomb gives "ChipDestroyByAltBomb".
        const ChipDestroyReason* reason;
        const char* effect;
        // False for chips eaten by growing chocolate or lava: while they have an object, their
        // destruction raises no quest event.
        bool quest;
    };
    // The rows fix an order of choice. Being eaten wins over the kind, so a clam in lava gets
    // "ChipEatenByHotlava". The kind wins over the other causes, so a coin hit by an arrow gets
    // "CoinDestroy". Other chips go by cause, and "ChipDestroyByHit" is left when nothing else
    // fits. A diamond gets that hit in explosions and arrows, but the usual effect in a match.
    const Case cases[] = {
        {"chocolate eats", EventContext::CHOCOLATE_GROW, nullptr, plain,
         &ChipDestroyReason::EatenByChocolate, "ChipEatenByChocolate", false},
        {"hot lava eats before the kind", EventContext::HOTLAVA_GROW, nullptr, clam,
         &ChipDestroyReason::EatenByHotlava, "ChipEatenByHotlava", false},
        {"food eaten by chocolate", EventContext::CHOCOLATE_GROW, nullptr, food,
         &ChipDestroyReason::EatenByChocolate, "ChipEatenByChocolate", false},
        {"food in a match", EventContext::MATCH, nullptr, food, &ChipDestroyReason::Match,
         "FoodDestroy", true},
        {"scored food", EventContext::EXPLOSION, nullptr, scoredFood, &ChipDestroyReason::Bomb,
         "FoodDestroyEaten", true},
        {"clam in a match", EventContext::MATCH, nullptr, clam, &ChipDestroyReason::Match,
         "ClamDestroy", true},
        {"bird", None, nullptr, bird, &ChipDestroyReason::Other, "BirdDestroy", true},
        {"frog in an explosion", EventContext::EXPLOSION, nullptr, frog, &ChipDestroyReason::Bomb,
         "FrogDestroy", true},
        {"wafer", None, nullptr, wafer, &ChipDestroyReason::Other, "WaferDestroy", true},
        {"grass ball", EventContext::MATCH, nullptr, ball(GrassBallChip::TYPE_NORMAL),
         &ChipDestroyReason::Match, "GrassBallDestroy", true},
        {"double grass ball", None, nullptr, ball(GrassBallChip::TYPE_DOUBLE),
         &ChipDestroyReason::Other, "GrassBallDoubleDestroy", true},
        {"pink grass ball", None, nullptr, ball(GrassBallChip::TYPE_PINK),
         &ChipDestroyReason::Other, "GrassBallPinkDestroy", true},
        {"coin", EventContext::ARROW, nullptr, coin, &ChipDestroyReason::Line, "CoinDestroy", true},
        {"cookie", EventContext::MATCH, nullptr, cookie, &ChipDestroyReason::Match, "CookieDestroy",
         true},
        {"bomb", EventContext::EXPLOSION, nullptr, plain, &ChipDestroyReason::Bomb,
         "ChipDestroyByBomb", true},
        {"alternate bomb", EventContext::EXPLOSION, nullptr, plain, &ChipDestroyReason::AltBomb,
         "ChipDestroyByAltBomb", true},
        {"falling into an explosion", EventContext::FALL_INTO_EXPLOSION, nullptr, plain,
         &ChipDestroyReason::Mine, "ChipDestroyByBomb", true},
        {"explosion, not mundane", EventContext::EXPLOSION, nullptr, diamond,
         &ChipDestroyReason::Bomb, "ChipDestroyByHit", true},
        {"arrow", EventContext::ARROW, nullptr, plain, &ChipDestroyReason::Line,
         "ChipDestroyByLine", true},
        {"falling into an arrow", EventContext::FALL_INTO_ARROW, nullptr, plain,
         &ChipDestroyReason::AltLine, "ChipDestroyByLine", true},
        {"arrow, not mundane", EventContext::FALL_INTO_ARROW, nullptr, diamond,
         &ChipDestroyReason::Line, "ChipDestroyByHit", true},
        {"match", EventContext::MATCH, nullptr, diamond, &ChipDestroyReason::Match,
         "ChipDestroyByMatch", true},
        {"diamond collected", EventContext::CHIP_EVENT, &ChipEvent::DiamondCollected, diamond,
         &ChipDestroyReason::DiamondCollect, "DiamondCollectedDestroy", true},
        {"singularity decays", EventContext::CHIP_EVENT, &ChipEvent::SingularityDecays, plain,
         &ChipDestroyReason::Other, "ChipSingularityDestroy", true},
        {"other chip event", EventContext::CHIP_EVENT, &ChipEvent::BombExplosion, plain,
         &ChipDestroyReason::Bomb, "ChipDestroyByHit", true},
        {"magic box", EventContext::MAGIC_BOX, nullptr, plain, &ChipDestroyReason::MagicBoxReplace,
         "ChipEatenByMagicBox", true},
        {"combine", EventContext::COMBINE, nullptr, plain, &ChipDestroyReason::ComboFuse,
         "ChipDestroyByHit", true},
        {"singularity", EventContext::SINGULARITY, nullptr, plain, &ChipDestroyReason::Other,
         "ChipDestroyByHit", true},
        {"no cause", None, nullptr, plain, &ChipDestroyReason::Other, "ChipDestroyByHit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = c.chip();
        // A second chip, so that the chip the event belongs to is not the one destroyed. An effect
        // put on the wrong one of the two would leave the destroyed chip without a death effect
        // below.
        Chip& eventChip = normal();
        within(c.cause, c.event, &eventChip, [&] { field().onChipDestroyed(&chip, c.reason); });
        EXPECT_EQ(takeEffects(), (Lines{c.effect}));
        ChipObject* object = objectOf(chip);
        ASSERT_NE(object, nullptr) << "the object stays mapped until the chip decays";
        EXPECT_NE(object->deadFX(), nullptr);
        // Taking the calls empties the record, so they are kept in a local for the checks that
        // follow, and the next round starts clean.
        const Lines calls = harness.takeCalls();
        if (c.quest) {
            ASSERT_EQ(calls.size(), 1u);
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for a prefix: the call must be a quest event for a destroyed chip.
            EXPECT_EQ(calls[0].rfind("quest_raise(chip_destroy,{", 0), 0u) << calls[0];
            EXPECT_NE(calls[0].find("reason=" + std::string(c.reason->id())), std::string::npos)
                << calls[0];
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
    // Each within() must restore the context it found. A cause left behind would decide the
    // effects of later reports that have none.
    EXPECT_EQ(field().eventContext.current(), 0);
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldDestructionTest, AnEarlierDeathEffectStaysUnlessACauseChoosesAnother) {
    struct Case {
        const char* name;
        int32_t cause;
        Lines effects;
        bool kept;
    };
    // COMBINE has no effect of its own. In the table of the test above it leads to
    // "ChipDestroyByHit", but that is a fallback for a chip without a death effect, so here the
    // earlier one stays. MATCH names an effect and therefore replaces it.
    const Case cases[] = {
        {"no choice keeps it", EventContext::COMBINE, {}, true},
        {"a choice replaces it", EventContext::MATCH, {"ChipDestroyByMatch"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = normal();
        ChipObject& object = *objectOf(chip);
        kestrel::FXWrap* earlier = object.runFX("Earlier");
        object.setDeadFX(earlier);
        // Removes "Earlier" from the record, so that the list below shows just what the
        // destruction adds.
        takeEffects();
        within(c.cause, nullptr, nullptr,
               [&] { field().onChipDestroyed(&chip, &ChipDestroyReason::Match); });
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(object.deadFX() == earlier, c.kept);
        EXPECT_NE(object.deadFX(), nullptr);
    }
}

TEST_F(GameFieldDestructionTest, AChipWithoutAnObjectRaisesItsQuestEventWhateverTheCause) {
    // Rows and columns 0 to 2 are loaded, so column 3 lies outside and the chip there has no
    // object.
    Chip& chip = chipAt(1, 3);
    ASSERT_EQ(objectOf(chip), nullptr);
    // The same cause raises no quest event for a chip that has an object. Without one, the event
    // must still be raised, or the destruction would go uncounted.
    within(EventContext::CHOCOLATE_GROW, nullptr, nullptr,
           [&] { field().onChipDestroyed(&chip, &ChipDestroyReason::EatenByChocolate); });
    const Lines calls = harness.takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("reason=eaten_by_chocolate"), std::string::npos) << calls[0];
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(GameFieldDestructionTest, AVolcanoFedGrowthHoldsTheDeathEffectForEightTenths) {
    // The object leaves once its chip has decayed and its 0.1 s death effect has ended.
    for (const bool volcano : {false, true}) {
        SCOPED_TRACE(volcano ? "volcano" : "plain growth");
        Chip& chip = normal();
        Gone gone(*objectOf(chip));
        // The growth handler holds this flag, and it must be set before the destruction is
        // reported, since the delay is chosen there. It is cleared right after, so that it affects
        // no later report.
        field().handlers().growth().growsFromVolcano = volcano;
        within(EventContext::CHOCOLATE_GROW, nullptr, nullptr,
               [&] { field().onChipDestroyed(&chip, &ChipDestroyReason::EatenByChocolate); });
        field().handlers().growth().growsFromVolcano = false;
        // Decay is reported in both rounds, so the death effect is the one thing that can still
        // hold the object back.
        field().onChipDecays(&chip);
        // Plain growth ends its effect at 0.1 s, so the object is gone at 0.5 s. The volcano waits
        // 0.8 s first and ends at about 0.9 s, so its object is still there at 0.5 s and gone at 1
        // s.
        field().update(0.5);
        field().update(0);
        EXPECT_EQ(gone.gone(), !volcano) << "after 0.5 s";
        field().update(0.5);
        field().update(0);
        EXPECT_TRUE(gone.gone()) << "after 1 s";
    }
}

// Morphs and recolouring.

TEST_F(GameFieldDestructionTest, AMorphShowsTheEffectsOfItsCauseAndMapsTheNewChipToTheNewObject) {
    struct Case {
        const char* name;
        int32_t cause;
        const ChipEvent* event;
        // A maker, so that the chip is created in its own round. Cases without an event chip give
        // nullptr, which leaves the function empty.
        std::function<Chip*()> eventChip;
        Lines effects;
        // Whether the leaving object dies with the morph's own effect.
        bool newDeath;
    };
    Field& f = board->field;
    const auto plainBomb = [&f, this] { return &hiddenChip(BombChip::Make(f)); };
    const auto bigBomb = [this] { return &hiddenChip(superBomb()); };
    const auto bigMine = [this] { return &hiddenChip(superMine()); };
    const auto plainMine = [&f, this] { return &hiddenChip(MineChip::Make(f)); };
    // For chip events the event chip decides: a super bomb and another bomb spawn different
    // effects, and a mine must be a super mine to show one. These cases leave the old chip's death
    // as it was. With no cause at all, a morph looks like a pre-level boost.
    const Case cases[] = {
        {"super bomb",
         EventContext::CHIP_EVENT,
         &ChipEvent::BombExplosion,
         bigBomb,
         {"BombBombSecondColorSpawn"},
         false},
        {"other bomb",
         EventContext::CHIP_EVENT,
         &ChipEvent::BombExplosion,
         plainBomb,
         {"BombMineSecondColorSpawn"},
         false},
        {"super mine",
         EventContext::CHIP_EVENT,
         &ChipEvent::MineExplosion,
         bigMine,
         {"MineMineSecondColorSpawn"},
         false},
        {"plain mine", EventContext::CHIP_EVENT, &ChipEvent::MineExplosion, plainMine, {}, false},
        {"other chip event",
         EventContext::CHIP_EVENT,
         &ChipEvent::LineExplosion,
         plainBomb,
         {},
         false},
        {"singularity",
         EventContext::SINGULARITY,
         nullptr,
         nullptr,
         {"SingularityOldChipDestroy", "SingularityNewBonusSpawn"},
         true},
        {"pre-level boost",
         EventContext::PRELEVEL_BOOST,
         nullptr,
         nullptr,
         {"PrelevelBoostOldChipDestroy", "PrelevelBoostNewBonusSpawn"},
         true},
        {"no cause",
         0,
         nullptr,
         nullptr,
         {"PrelevelBoostOldChipDestroy", "PrelevelBoostNewBonusSpawn"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& oldChip = normal();
        // Made without an object, so the object found for it after the morph must come from the
        // morph itself.
        Chip& newChip = hiddenChip(BombChip::Make(board->field));
        ChipObject* old = objectOf(oldChip);
        // The death effect a bonus's chip event gave the old chip before.
        kestrel::FXWrap* earlier = old->runFX("Earlier");
        // Gives newDeath something to compare with: the old object either keeps this effect or has
        // it replaced by the one of the morph.
        old->setDeadFX(earlier);
        takeEffects();
        // An empty maker counts as false and is skipped, because calling it would throw. The event
        // chip is then null.
        within(c.cause, c.event, c.eventChip ? c.eventChip() : nullptr,
               [&] { field().onChipMorphs(&oldChip, &newChip); });
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(objectOf(oldChip), nullptr);
        ChipObject* staying = objectOf(newChip);
        ASSERT_NE(staying, nullptr);
        EXPECT_NE(staying, old);
        EXPECT_TRUE(field().hasObject(*staying));
        // The pointer is still good here because no update has run since the morph. In every case
        // the leaving object must have a death effect, be it the earlier one or a new one.
        EXPECT_NE(old->deadFX(), nullptr);
        EXPECT_EQ(old->deadFX() != earlier, c.newDeath);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldDestructionTest, AMorphIntoAChipShownAlreadyReleasesItsEarlierObject) {
    Chip& oldChip = normal();
    // Shown already, unlike the hidden chip of the test above, so the morph finds an object mapped
    // to the new chip.
    Chip& newChip = normal(1);
    ChipObject* earlier = objectOf(newChip);
    Gone gone(*earlier);
    // The new chip is mapped to a new object. The one it had loses its only entry in the map, so
    // it has to be released here, as no later report could find it.
    field().onChipMorphs(&oldChip, &newChip);
    ChipObject* staying = objectOf(newChip);
    ASSERT_NE(staying, nullptr);
    EXPECT_NE(staying, earlier);
    field().update(0);
    EXPECT_TRUE(gone.gone()) << "not left on the board unmapped";
    EXPECT_TRUE(field().hasObject(*staying));
}

TEST_F(GameFieldDestructionTest, TheLeavingObjectHandsItsCoversToTheStayingOne) {
    Chip& oldChip = normal();
    Chip& newChip = hiddenChip(BombChip::Make(board->field));
    auto* frozen = CoverBound::Make(board->field, CoverBound::TYPE_FROZEN, 1, false);
    // Leaves the cell without a top cover before the cover's object is made by hand.
    cell(1, 1).covers.top = nullptr;
    CellLayerObject* cover = field().cells().createCoverEntity(cell(1, 1), frozen);
    ASSERT_NE(cover, nullptr);
    ChipObject* old = objectOf(oldChip);
    // Attached directly, so that the old object carries a cover when the morph begins. The same
    // cover object must then move across, neither copied nor left on both.
    old->applyCover(*cover);
    field().onChipMorphs(&oldChip, &newChip);
    ChipObject* staying = objectOf(newChip);
    ASSERT_NE(staying, nullptr);
    EXPECT_TRUE(old->covers().empty());
    EXPECT_EQ(staying->covers(), (std::vector<CellLayerObject*>{cover}));
    // The order matters: the cover's object is unmapped, allowed to leave and released by the
    // update, and then the engine cover is disposed. Disposing it first would leave an object on
    // the board for a cover that no longer exists.
    field().cells().removeCoverEntity(*frozen)->allowRemove();
    field().update(0);
    frozen->dispose();
}

TEST_F(GameFieldDestructionTest, ARecolouredChipShowsTheNewColourWhileTheEngineChipKeepsItsOwn) {
    struct Case {
        const char* name;
        int32_t cause;
        // Chooses the report to send as well as the chip: bombs go through onChipBombChangesColor,
        // other chips through onChipRecolored.
        bool bomb;
        Lines effects;
        Lines quests;
        // True for the singularity alone: there the mapped object stays and takes the new colour.
        // In the other cases a new object takes its place in the map.
        bool sameObject;
    };
    const Case cases[] = {
        {"plain",
         0,
         false,
         {"PrelevelBoostOldChipDestroy", "PrelevelBoostNewBonusSpawn"},
         {"chip_recolored"},
         false},
        {"singularity",
         EventContext::SINGULARITY,
         false,
         {"SingularityOldColorDestroy", "SingularityNewColorSpawn"},
         {"chip_recolored"},
         true},
        {"bomb", 0, true, {"PrelevelBoostOldChipDestroy", "PrelevelBoostNewBonusSpawn"}, {}, false},
    };
    const Color* before = slot(0)->visualColor;
    const Color* after = slot(3)->visualColor;
    // With equal colours the check of the staying object's colour would pass even if nothing had
    // been recoloured.
    ASSERT_NE(before, after);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip* chip = nullptr;
        if (c.bomb) {
            BombChip* bomb = BombChip::Make(board->field);
            // Gives the bomb the colour of slot 0, which the checks below expect as the starting
            // colour of both kinds of chip.
            bomb->withColor(slot(0));
            chip = &shownChip(bomb);
        } else {
            chip = &normal(0);
        }
        ChipObject* old = objectOf(*chip);
        const size_t objects = field().objectCount();
        within(c.cause, nullptr, nullptr, [&] {
            if (c.bomb)
                field().onChipBombChangesColor(static_cast<BombChip*>(chip), slot(3));
            else
                field().onChipRecolored(chip, slot(3));
        });
        EXPECT_EQ(takeEffects(), c.effects);
        // The report changes the picture alone. The engine chip still answers slot 0 while its
        // object shows the colour of slot 3.
        EXPECT_EQ(chip->getColor(), slot(0)) << "the engine chip's colour is untouched";
        ChipObject* staying = objectOf(*chip);
        ASSERT_NE(staying, nullptr);
        EXPECT_EQ(staying == old, c.sameObject);
        EXPECT_EQ(staying->getColor(), after);
        // From n to n + 1 in all three cases. Where the mapped object is kept, the added one plays
        // the old colour's end. Where it is replaced, the added one is the new object and the old
        // one is still dying.
        EXPECT_EQ(field().objectCount(), objects + 1) << "the leaving object stays to die";
        // The handler keeps this flag between reports, so if it stayed true it would carry over
        // into the next one.
        EXPECT_FALSE(field().handlers().destruction().morphRecoloring);
        // A recoloured bomb raises no quest event, while the other two cases raise exactly one.
        EXPECT_EQ(questTypes(), c.quests);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldDestructionTest, TheRecolouredEventNamesTheColourBeforeAndAfter) {
    Chip& chip = normal(0);
    field().onChipRecolored(&chip, slot(3));
    const Lines calls = harness.takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string from(slot(0)->visualColor->getName());
    const std::string to(slot(3)->visualColor->getName());
    // The text "color=" also occurs inside "to_color=", where the new name follows. The two slots
    // must therefore have different names for this search to prove that the old colour is
    // reported.
    EXPECT_NE(calls[0].find("color=" + from), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find("to_color=" + to), std::string::npos) << calls[0];
}

TEST_F(GameFieldDestructionTest, AChipWithoutAnObjectMorphsAndRecoloursUnseen) {
    Chip& chip = chipAt(1, 3);
    Chip& newChip = hiddenChip(BombChip::Make(board->field));
    const size_t objects = field().objectCount();
    // Unlike a destruction, a recolouring of a chip without an object raises no quest event
    // either.
    field().onChipRecolored(&chip, slot(3));
    // The new chip gets no object from a morph that began without one, and the number of objects
    // stays the same.
    field().onChipMorphs(&chip, &newChip);
    EXPECT_EQ(field().objectCount(), objects);
    EXPECT_EQ(objectOf(newChip), nullptr);
    EXPECT_TRUE(harness.takeCalls().empty());
    EXPECT_TRUE(takeEffects().empty());
}

// Instant decay.

TEST_F(GameFieldDestructionTest, AnInstantDecayUnmapsTheChipWhichLeavesWithTheDeathItHas) {
    for (const bool dying : {false, true}) {
        SCOPED_TRACE(dying ? "with a death effect" : "without one");
        Chip& chip = normal();
        ChipObject* object = objectOf(chip);
        Gone gone(*object);
        // The single difference between the rounds. The decay itself adds no effect, so an object
        // leaves with the death it already has or with none.
        if (dying)
            object->setDeadFX(object->runFX("Earlier"));
        takeEffects();
        field().onChipInstantlyDecaysForBonus(&chip);
        EXPECT_EQ(objectOf(chip), nullptr);
        EXPECT_TRUE(takeEffects().empty());
        // No time passes, so an object without a death effect goes at once and a dying one stays.
        // The 0.2 s that follow outlast its effect.
        field().update(0);
        EXPECT_EQ(gone.gone(), !dying);
        field().update(0.2);
        field().update(0);
        EXPECT_TRUE(gone.gone());
    }
}

// Supercharges.

TEST_F(GameFieldDestructionTest, ASuperchargedChipShowsItsOmnisLightningsUntilItsHitBegins) {
    struct Case {
        const ActivationEvent* reason;
        Lines effects;
    };
    // The regular and the combo reason share one effect. What tells them apart is the kind of
    // omni, plain or alternate.
    const Case cases[] = {
        {&ActivationEvent::OmniRegular, {"ActivateWithOmni"}},
        {&ActivationEvent::OmniCombo, {"ActivateWithOmni"}},
        {&ActivationEvent::AltOmniRegular, {"ActivateWithAltOmni"}},
        {&ActivationEvent::AltOmniCombo, {"ActivateWithAltOmni"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason->toString());
        Chip& chip = normal();
        ChipObject* object = objectOf(chip);
        takeEffects();
        field().onChipSupercharged(&chip, 2000, c.reason);
        EXPECT_EQ(takeEffects(), c.effects);
        // All four cases expect an effect, so the object must hold on to it here, for the start of
        // the hit to be able to end it.
        EXPECT_EQ(object->activatedFX() != nullptr, !c.effects.empty());
        // The start of the hit plays the highlight and drops the held lightning. The end names no
        // chip and adds no further effect, as the one-entry list shows.
        field().onChipSuperchargeHitBegin(&chip);
        field().onChipSuperchargeHitEnd();
        EXPECT_EQ(takeEffects(), (Lines{"SuperchargeHighlight"}));
        EXPECT_EQ(object->activatedFX(), nullptr);
    }
    // Any other reason is the chip activation report's to show: no lightnings.
    Chip& tinted = normal();
    takeEffects();
    field().onChipSupercharged(&tinted, 2000, &ActivationEvent::TintCombo);
    // Other effects are allowed for this reason, so the list need not be empty. It is enough that
    // no name begins with "ActivateWith".
    for (const std::string& effect : takeEffects())
        EXPECT_EQ(effect.rfind("ActivateWith", 0), std::string::npos) << effect;
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Errors.

TEST_F(GameFieldDestructionTest, AReportWithoutItsChipIsRefusedByName) {
    struct Case {
        const char* name;
        // Takes the chip shown in the round, so that a case can leave out one argument and pass a
        // valid chip for the other.
        std::function<void(Chip&)> report;
        const char* failure;
    };
    const Case cases[] = {
        {"destroyed", [&](Chip&) { field().onChipDestroyed(nullptr, &ChipDestroyReason::Match); },
         "onChipDestroyed failed: a chip destruction reported without its chip"},
        {"destroyed without a reason", [&](Chip& chip) { field().onChipDestroyed(&chip, nullptr); },
         "onChipDestroyed failed: a chip destruction reported without its reason"},
        {"recoloured", [&](Chip&) { field().onChipRecolored(nullptr, slot(1)); },
         "onChipRecolored failed: a recolouring reported without its chip or colour"},
        {"recoloured without a colour",
         [&](Chip& chip) { field().onChipRecolored(&chip, nullptr); },
         "onChipRecolored failed: a recolouring reported without its chip or colour"},
        {"bomb recoloured", [&](Chip&) { field().onChipBombChangesColor(nullptr, slot(1)); },
         "onChipBombChangesColor failed: a recolouring reported without its chip or colour"},
        {"morph", [&](Chip& chip) { field().onChipMorphs(&chip, nullptr); },
         "onChipMorphs failed: a chip morph reported without both chips"},
        {"supercharge", [&](Chip& chip) { field().onChipSupercharged(&chip, 0, nullptr); },
         "onChipSupercharged failed: a supercharge reported without its chip or reason"},
        {"instant decay", [&](Chip&) { field().onChipInstantlyDecaysForBonus(nullptr); },
         "onChipInstantlyDecaysForBonus failed: an instant decay reported without its chip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first engine error after a reset is reported.
        field().reset();
        Chip& chip = normal();
        // Noted before the report, for comparison afterwards.
        ChipObject* object = objectOf(chip);
        const size_t objects = field().objectCount();
        // Clears earlier calls, so that the empty quest list below speaks for the refused report.
        harness.takeCalls();
        testing_support::LogCapture capture;
        c.report(chip);
        EXPECT_EQ(ReportFailures(capture),
                  (Lines{std::string("Match3 engine error 'report_failed'[null]: ") + c.failure}));
        // The arguments must be checked before anything is changed. If a morph without its new
        // chip unmapped the old one first, the old chip would have lost its object by the time the
        // report was refused.
        EXPECT_EQ(objectOf(chip), object) << "nothing changed";
        EXPECT_EQ(field().objectCount(), objects);
        EXPECT_TRUE(takeEffects().empty());
        EXPECT_TRUE(questTypes().empty());
    }
}

}  // namespace
}  // namespace match3
