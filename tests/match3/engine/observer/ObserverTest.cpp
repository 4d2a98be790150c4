/*
 * Pins down how engine reports look once they are written out: the numbered slot table, the
 * transcript lines a recording listener makes from interface calls, and the checker that looks for
 * unbalanced brackets in those lines. The slot number links the three, since a transcript line
 * starts with it and the table gives its name, role and partner. No engine runs here; the tests
 * call the listener interface directly with made-up object addresses, and put marks between the
 * calls where an engine call would end. The remaining tests cover the no-op base listener and the
 * text forms of the codes that reports carry.
 */
#include "match3/engine/observer/ListenerSlot.h"

#include <gtest/gtest.h>

#include <set>

#include "match3/engine/EngineColor.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/level/Side.h"

using namespace match3;

namespace {

// The observer's operations in slot order: the contract with the presenter, the bots and
// the editor. A change here is a change of that contract.
const char* const SlotOrder[] = {"onError",
                                 "onTurnBegins",
                                 "onTurnEnds",
                                 "onTimestamp",
                                 "onChipsSwap",
                                 "onChipsCombineBegin",
                                 "onChipsCombineEnd",
                                 "onChipFalls",
                                 "onChipFallEnds",
                                 "onChipGenerated",
                                 "onMatchGroupCreated",
                                 "onMatchGroupCellAdded",
                                 "onMatchGroupHitTimeUpdated",
                                 "onMatchGroupsMerge",
                                 "onMatchGroupActivateBegin",
                                 "onSpawnBonus",
                                 "onMatchGroupActivateEnd",
                                 "onExplosionPropagateBegin",
                                 "onExplosionPropagateEnd",
                                 "onExplosionDecays",
                                 "onChipFallsIntoExplosionBegin",
                                 "onChipFallsIntoExplosionEnd",
                                 "onChipTriggersEventBegin",
                                 "onChipTriggersEventEnd",
                                 "onChipSpawnsExplosion",
                                 "onCoverSpawnExplosion",
                                 "onChipDecays",
                                 "onChipSpawnsArrow",
                                 "onArrowPropagateBegin",
                                 "onArrowPropagateEnd",
                                 "onArrowPropagateBorderBegin",
                                 "onArrowPropagateBorderEnd",
                                 "onArrowDecays",
                                 "onChipFallsIntoArrowBegin",
                                 "onChipFallsIntoArrowEnd",
                                 "onChipSpawnsSingularity",
                                 "onSingularityCapturesChip",
                                 "onSignularityActsOnChipBegin",
                                 "onSingularityActsOnChipEnd",
                                 "onSingularityReleasesChip",
                                 "onSingularityDecays",
                                 "onChipActivated",
                                 "onChipProcs",
                                 "onChipDestroyed",
                                 "onChipRecolored",
                                 "onChipMorphs",
                                 "onChipsCombineFuseTarget",
                                 "onChipsCombineFuseBetween",
                                 "onChipsCombineSwap",
                                 "onReshuffleBegin",
                                 "onReshuffleActions",
                                 "onChipInstantlyDecaysForBonus",
                                 "onWaveGenerationBegin",
                                 "onWaveGenerationEnd",
                                 "onTileLevelDestroyed",
                                 "onTileDestroyed",
                                 "onCoverBoundLevelDestroyed",
                                 "onCoverDestroyed",
                                 "onCoverLevelDestroyed",
                                 "onCoverDecays",
                                 "onChipSupercharged",
                                 "onChipSuperchargeHitBegin",
                                 "onChipSuperchargeHitEnd",
                                 "onChocolateGrowBegin",
                                 "onChocolateGrowEnd",
                                 "onHotlavaGrowBegin",
                                 "onHotlavaGrowEnd",
                                 "onWaveReplacedChip",
                                 "onWaveReplacedCover",
                                 "onWaveReplacedTile",
                                 "onWaveReplacedFossil",
                                 "onWaveReplacedPlate",
                                 "onWaveReplacedSubchip",
                                 "onMovesLeftChanged",
                                 "onMessageSay",
                                 "onMoveFieldFrame",
                                 "onRoadTileRepaired",
                                 "onRoadTileRepairStarted",
                                 "onSpecialGeneratorGenerationBegin",
                                 "onSpecialGeneratorGenerationEnd",
                                 "onUIActionAdded",
                                 "onUIActionRemoved",
                                 "onSpeech",
                                 "onSpeechClear",
                                 "onHighlight",
                                 "onGameOverOutOfMoves",
                                 "onGameOverNoMoreReshuffles",
                                 "onGameOver",
                                 "onValeSplashBegin",
                                 "onCharacterBumps",
                                 "onArrowDisarmed",
                                 "onCameraLock",
                                 "onCameraUnlock",
                                 "onCameraMove",
                                 "onJamFlows",
                                 "onCameraResize",
                                 "onShowHintArrow",
                                 "onShowTutorialDialog",
                                 "onMissileHitBegin",
                                 "onMissileHitEnd",
                                 "onMissileCreated",
                                 "onMissileLaunched",
                                 "onScoreChanged",
                                 "onTaskAdded",
                                 "onTaskRemoved",
                                 "onTaskTargetChanged",
                                 "onTaskCompletableChanged",
                                 "onFossilCollected",
                                 "onBeginFossilExtraction",
                                 "onEndFossilExtraction",
                                 "onPlateDestroyed",
                                 "onPlateRemoved",
                                 "onPlateLevelDestroyed",
                                 "onCharacterEats",
                                 "onExplosionHitsCell",
                                 "onGameOverGoalReached",
                                 "onDecorAdded",
                                 "onDecorRemoved",
                                 "onUIWait",
                                 "onEnergycubeSpreads",
                                 "onSubchipFalls",
                                 "onSubchipFallEnds",
                                 "onGrassGrowBegin",
                                 "onGrassGrowEnd",
                                 "onGumCoverGrowBegin",
                                 "onGumCoverGrowEnd",
                                 "onGumTileGrowBegin",
                                 "onGumTileGrowEnd",
                                 "onBoosterCrossSpawnsArrow",
                                 "onBoosterApplied",
                                 "onPrelevelBoosterChangesChip",
                                 "onCoverMovedWithChip",
                                 "onSuperchipBombSpawnsExplosion",
                                 "onSuperchipBombExplodes",
                                 "onSuperchipOmniSpawnsExplosion",
                                 "onSuperchipOmniExplodes",
                                 "onSuperchipTintExplodes",
                                 "onSuperchipTintSpawnsSingularity",
                                 "onSuperchipLineExplodes",
                                 "onChipFrogLevelDestroy",
                                 "onChipWaferLevelDestroy",
                                 "onChipFoodLevelDestroy",
                                 "onBeltMoveBegin",
                                 "onBeltMoveEnd",
                                 "onBeltMovesChip",
                                 "onPrelevelBoosterActivateBegin",
                                 "onPrelevelBoosterActivateEnd",
                                 "onPrelevelBoostersStart",
                                 "onPrelevelBoostersFinish",
                                 "onChipSnailConvertBegins",
                                 "onChipContainerSpawnsChip",
                                 "onChipContainerSpawnsCover",
                                 "onChipContainerSpawnsTile",
                                 "onSnakeActivated",
                                 "onSnakeLightsUp",
                                 "onSnakeSpawnsArrow",
                                 "onSnakeHit",
                                 "onSnakeExplodes",
                                 "onFizzPurpleExplodes",
                                 "onFizzBlueExplodes",
                                 "onCoverDucksLevelDestroyed",
                                 "onDigMarkerUpdated",
                                 "onDigMarkerAdvanced",
                                 "onTaskScoreBegin",
                                 "onTaskScoreEnd",
                                 "onApplyChipHitBegin",
                                 "onApplyChipHitEnd",
                                 "onButterflyLevelDestroyed",
                                 "onCoverCatsBusketCatsDestroyedBegin",
                                 "onCoverCatsBusketCatDestroyedVisit",
                                 "onCoverCatsBusketCatsDestroyedEnd",
                                 "onCoverCatsBusketShake",
                                 "onChipBirdLevelDestroy",
                                 "onChipBirdLevelRestored",
                                 "onAquariumHitBegin",
                                 "onAquariumHitEnd",
                                 "onLiquidIncreased",
                                 "onBubbleIncreasesLiquid",
                                 "onCoverNestLevelDestroyed",
                                 "onCoverNestLevelRestored",
                                 "onChipBombChangesColor",
                                 "onPadlockScore",
                                 "onPadlockTaskIncrease",
                                 "onPadlockUnlocks",
                                 "onPadlockRemoved",
                                 "onPadlockActive",
                                 "onPadlockCovered",
                                 "onWaveReplacedPadlock",
                                 "onChipEggLevelDestroy",
                                 "onChipEggConvertBegins",
                                 "onChipClamToggle",
                                 "onCoverGardenFlowerCollected",
                                 "onGardenCollected",
                                 "onCoverGardenShake",
                                 "onCoverDogEatsSausageChain",
                                 "onCoverSausageHit",
                                 "onCoverBankEats",
                                 "onCoverBankLevelDecreases",
                                 "onCoverChestHit",
                                 "onCoverBoomberryLevelDestroyed",
                                 "onBoomberryExplosion",
                                 "onCoverBoomberryBeginExploding",
                                 "onBoomberryLastBerryActivated",
                                 "onChipMoved",
                                 "onMoveSubmitted",
                                 "onTurnResets",
                                 "onDrillScore",
                                 "onDrillActivates",
                                 "onDrillRegistrationChanged",
                                 "onCoverJewelLevelDestroyed",
                                 "onCoverJewelRecolor",
                                 "onCoverBloopletLevelDestroyed",
                                 "onCoverBloopletLevelGrowth",
                                 "onChipLevelDestroy",
                                 "onTileGrowBegin",
                                 "onTileGrowEnd",
                                 "onMagnetMoves",
                                 "onMagnetsCollect",
                                 "onMagnetBumps",
                                 "onMagnetTakesHit",
                                 "onCoverBookshelfDoorDestroyed",
                                 "onCoverBookshelfLevelDestroyed",
                                 "onMissileSpawnsArrow",
                                 "onMissileSpawnsExplosion",
                                 "onCoverCageLevelDestroyed",
                                 "onCoverIceCreamBallDestroyed",
                                 "onCoverIceCreamDoorDestroyed",
                                 "onPreExplode",
                                 "onExplode",
                                 "onChipCookieLevelDestroy",
                                 "onMagicBoxIncreaseHitCount",
                                 "onMagicBoxTriggerBegin",
                                 "onMagicBoxTriggerEnd",
                                 "onMagicBoxSpawnsTrigger",
                                 "onMagicBoxActiveStateChanges",
                                 "onMagicBoxTriggerHit"};

// Walks the expected list and the table side by side. Array positions start at 0 and slot numbers
// at 1, so position 0 must hold onError as slot 1 and position 5 onChipsCombineBegin as slot 6.
// Inserting or moving one report shifts the number of every report behind it, and with them the
// expected pairs and transcripts further down.
TEST(ListenerSlotTest, TableKeepsTheContractOrderAndPairs) {
    // A fatal assertion, because the loop indexes SlotOrder up to Count and would read past its
    // end if the table were the longer of the two.
    ASSERT_EQ(std::size(SlotOrder), static_cast<size_t>(ListenerSlot::Count));
    for (int32_t i = 0; i < ListenerSlot::Count; ++i) {
        const ListenerSlot& s = ListenerSlot::All[static_cast<size_t>(i)];
        EXPECT_EQ(s.slot, i + 1);
        EXPECT_EQ(s.name, SlotOrder[i]) << "slot " << i + 1;
        // The lookups must return the address of the table's own entry, not an equal copy. That
        // also rules out duplicate names: two entries with one name could not both be the result
        // of the same lookup.
        EXPECT_EQ(ListenerSlot::ByName(s.name), &s);
        EXPECT_EQ(ListenerSlot::BySlot(i + 1), &s);
    }
    // Slots run from 1 to 236, so 0 and 237 are the nearest numbers outside the range and must
    // give null. Null for 0 matters to the code below, where partner 0 means that a slot has no
    // partner.
    EXPECT_EQ(ListenerSlot::BySlot(0), nullptr);
    EXPECT_EQ(ListenerSlot::BySlot(237), nullptr);
    EXPECT_EQ(ListenerSlot::ByName("onNothing"), nullptr);

    // Gathers the brackets as (opening slot, closing slot). Only the opening side is inserted, so
    // a bracket appears once although both of its slots are visited.
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const ListenerSlot& s : ListenerSlot::All) {
        // A plain slot must not name a partner, or a reader of the table could take it for one
        // half of a bracket.
        if (s.role == ListenerSlot::Role::Plain) {
            EXPECT_EQ(s.partner, 0) << s.name;
            continue;
        }
        // Has to be non-null before the next two checks dereference it. A bracket slot whose
        // partner was left at 0 stops the test here.
        const ListenerSlot* partner = ListenerSlot::BySlot(s.partner);
        ASSERT_NE(partner, nullptr) << s.name;
        // Partners must point at each other: slot 6 names 7, so slot 7 must name 6. If 7 named
        // some other slot, a bracket would open as one pair and close as another.
        EXPECT_EQ(partner->partner, s.slot) << s.name;
        // Two openers or two closers could still name each other, so the roles have to differ as
        // well. A plain partner is already ruled out by the check above, since its own partner is
        // 0 and no slot has that number.
        EXPECT_NE(partner->role, s.role) << s.name;
        if (s.role == ListenerSlot::Role::Opens)
            pairs.insert({s.slot, s.partner});
    }
    // The pairs can't be derived from the names or from neighbouring numbers. Slot 38 is spelled
    // differently from its closer 39, and 109 and 110 carry Begin and End in the middle of the
    // name. The pairs 15 to 17 and 169 to 171 have a plain report between them. onReshuffleBegin
    // (50) has no closer despite its name, and the turn reports 2 and 3 are not a bracket either,
    // so an open turn is no error for the checker.
    const std::set<std::pair<int32_t, int32_t>> expected{
        {6, 7},     {15, 17},   {18, 19},   {21, 22},   {23, 24},   {29, 30},   {31, 32},
        {34, 35},   {38, 39},   {53, 54},   {62, 63},   {64, 65},   {66, 67},   {79, 80},
        {99, 100},  {109, 110}, {123, 124}, {125, 126}, {127, 128}, {143, 144}, {146, 147},
        {148, 149}, {164, 165}, {166, 167}, {169, 171}, {175, 176}, {215, 216}, {232, 233}};
    EXPECT_EQ(pairs, expected);
}

// Engine objects stand behind opaque pointers the listener never dereferences.
template <class T>
T* fake(int& object) {
    // The address is the object's whole identity: two ints give two objects, and the same int
    // passed twice is the same object. The int has to outlive the recording, so that its address
    // isn't reused for another one meanwhile.
    return reinterpret_cast<T*>(&object);
}

// Sends one sequence of reports through the interface and compares the whole transcript. The
// sequence is chosen for its argument kinds: objects, null pointers, numbers, strings, lists, and
// codes with their own text form. Objects are named by type and by order of first appearance,
// which keeps real addresses out of the text and makes the transcripts of two runs comparable.
TEST(RecordingListenerTest, WritesOneLinePerReportWithStableObjectNames) {
    int chipA = 0, chipB = 0, cell = 0, trigger = 0;
    EngineColor* noColor = nullptr;
    RecordingListener recorder;
    // Reports go through the interface, as they would from the engine, while mark, text and clear
    // are called on the recorder itself.
    IMatch3EngineListener& l = recorder;
    l.onTurnBegins(0);
    // First appearance fixes the numbers: chipA is the third argument and becomes Chip#1, chipB
    // the fourth and becomes Chip#2. The null second cell is written as none and uses up no
    // number, and later reports must repeat these names.
    l.onChipsSwap(fake<EngineCell>(cell), nullptr, fake<Chip>(chipA), fake<Chip>(chipB),
                  &SwapEvent::SwapMove);
    // The event is written in its bracketed toString form, unlike the swap event above and the
    // destroy reason below, which appear as bare ids.
    l.onChipTriggersEventBegin(fake<Chip>(chipB), &ChipEvent::TintExplosion);
    l.onChipDestroyed(fake<Chip>(chipA), &ChipDestroyReason::ComboFuse);
    l.onChipSupercharged(fake<Chip>(chipB), 2500, nullptr);
    l.onChipActivated(fake<Chip>(chipA), &ActivationEvent::UltimateDelay);
    l.onChipTriggersEventEnd();
    l.onChipRecolored(fake<Chip>(chipB), noColor);
    l.onError("finish_with_queue", "say \"hi\"\n", nullptr);
    l.onUIWait(1.5);
    l.onCoverCatsBusketCatsDestroyedBegin(nullptr, {2, 0});
    // Reuses the addresses of the two chips under another type. They come out as CoverGarden#1 and
    // CoverGarden#2, so each type has its own count and an address alone doesn't decide the name.
    l.onGardenCollected({fake<CoverGarden>(chipA), fake<CoverGarden>(chipB)});
    // The cell was last seen in the swap report and must still be EngineCell#1 after all the
    // reports between, while the three null arguments are each written as none.
    l.onMagnetMoves(nullptr, fake<EngineCell>(cell), nullptr, &Side::Left, nullptr);
    l.onPrelevelBoosterActivateBegin(&PrelevelBoost::AddBomb);
    l.onMissileCreated(fake<MissileTrigger>(trigger), 1, 3);
    l.onTurnEnds();
    // A mark has no slot number; it is written behind a # sign. The checker takes such a line as
    // the end of an engine call.
    recorder.mark("simulate 2");
    // Each line starts with the slot number from the table, so renumbering a slot breaks this text
    // as well as the table test. The last line ends with a newline too.
    EXPECT_EQ(recorder.text(),
              "2 onTurnBegins(0)\n"
              "5 onChipsSwap(EngineCell#1, none, Chip#1, Chip#2, swapMove)\n"
              "23 onChipTriggersEventBegin(Chip#2, (chipevent:tintBombExplosion))\n"
              "44 onChipDestroyed(Chip#1, combo_fuse)\n"
              "61 onChipSupercharged(Chip#2, 2500, none)\n"
              "42 onChipActivated(Chip#1, (activationevent:UltimateDelay))\n"
              "24 onChipTriggersEventEnd()\n"
              "45 onChipRecolored(Chip#2, none)\n"
              "1 onError(\"finish_with_queue\", \"say \\\"hi\\\"\\u000a\", none)\n"
              "119 onUIWait(1.5)\n"
              "169 onCoverCatsBusketCatsDestroyedBegin(none, [2, 0])\n"
              "193 onGardenCollected([CoverGarden#1, CoverGarden#2])\n"
              "217 onMagnetMoves(none, EngineCell#1, none, left, none)\n"
              "146 onPrelevelBoosterActivateBegin(prelevel.add_bomb)\n"
              "101 onMissileCreated(MissileTrigger#1, 1, 3)\n"
              "3 onTurnEnds()\n"
              "# simulate 2\n");
    // Clearing drops the object names together with the lines. chipB was Chip#2 before and is the
    // first chip seen afterwards, so it has to come back as Chip#1. A test that clears in mid-run
    // must expect its numbering to start again.
    recorder.clear();
    l.onChipFallEnds(fake<Chip>(chipB));
    EXPECT_EQ(recorder.text(), "9 onChipFallEnds(Chip#1)\n");
}

// A well-formed transcript must give no complaints. It covers brackets three deep, plain reports
// inside brackets, and the one bracket allowed to stay open over a mark, that of the prelevel
// boosts.
TEST(BracketCheckerTest, AcceptsNestedBracketsAndThePrelevelBracketAcrossCalls) {
    int chip = 0, cell = 0;
    RecordingListener recorder;
    IMatch3EngineListener& l = recorder;
    l.onTurnBegins(1);
    // The turn has begun and not ended at this mark. That is accepted because the turn reports are
    // plain slots.
    recorder.mark("command");
    l.onTimestamp(0);
    // Opens three brackets one inside the other: the chip event, then the arrow, then the hit.
    // They have to close in the reverse order, and the destruction in the middle neither opens nor
    // closes anything.
    l.onChipTriggersEventBegin(fake<Chip>(chip), &ChipEvent::LineExplosion);
    l.onArrowPropagateBegin(nullptr, fake<EngineCell>(cell));
    l.onApplyChipHitBegin(fake<Chip>(chip), nullptr);
    l.onChipDestroyed(fake<Chip>(chip), &ChipDestroyReason::Line);
    l.onApplyChipHitEnd(fake<Chip>(chip), nullptr);
    l.onArrowPropagateEnd();
    l.onChipTriggersEventEnd();
    // Opened just before a mark and closed two marks later. The run of boosts is spread over
    // several engine calls, so the checker has to carry this bracket across them.
    l.onPrelevelBoostersStart();
    recorder.mark("simulate 1");
    l.onPrelevelBoosterActivateBegin(&PrelevelBoost::AddLine);
    l.onPrelevelBoosterChangesChip(&PrelevelBoost::AddLine, fake<Chip>(chip), nullptr);
    // Closed before the next mark. The exemption belongs to the outer boosts bracket, and a single
    // boost's bracket left open here would be reported.
    l.onPrelevelBoosterActivateEnd(&PrelevelBoost::AddLine);
    recorder.mark("simulate 1");
    l.onCoverCatsBusketCatsDestroyedBegin(nullptr, {1});
    // The visit has slot 170, between its bracket's opener 169 and closer 171, and is a plain
    // report.
    l.onCoverCatsBusketCatDestroyedVisit(nullptr, 0);
    l.onCoverCatsBusketCatsDestroyedEnd(nullptr, {1});
    l.onPrelevelBoostersFinish();
    l.onTurnEnds();
    recorder.mark("simulate 2");
    EXPECT_EQ(BracketChecker::Check(recorder.lines()), std::vector<std::string>{});
}

// Feeds the checker one transcript with several different faults and expects a complaint for each,
// in transcript order. It also shows how the checker recovers: a fault is reported once and must
// not cause further complaints on the lines that follow it.
TEST(BracketCheckerTest, NamesEveryBrokenBracket) {
    const std::vector<std::string> transcript{
        "2 onTurnBegins(0)",                         // 1
        "18 onExplosionPropagateBegin(none, none)",  // 2
        "29 onArrowPropagateBegin(none, none)",      // 3
        "19 onExplosionPropagateEnd()",              // 4: crosses the arrow bracket
        "24 onChipTriggersEventEnd()",               // 5: nothing open
        "53 onWaveGenerationBegin(none)",            // 6
        "# simulate",                                // 7: the wave bracket is open
        "148 onPrelevelBoostersStart()",             // 8
        "15 onMatchGroupActivateBegin(none)",        // 9
        "# simulate",                                // 10: the match group is open
        "7 onChipsSwap()",                           // 11: wrong name for slot 7
        "garbage",                                   // 12
        "62 onChipSuperchargeHitBegin(none)",        // 13: open at the end
    };
    EXPECT_EQ(BracketChecker::Check(transcript),
              (std::vector<std::string>{
                  "line 4: onExplosionPropagateEnd closes onArrowPropagateBegin (line 3)",
                  "line 5: onChipTriggersEventEnd closes no bracket",
                  "line 7: onWaveGenerationBegin (line 6) is still open at the end of an engine "
                  "call",
                  "line 10: onMatchGroupActivateBegin (line 9) is still open at the end of an "
                  "engine call",
                  "line 11: slot 7 is not onChipsSwap",
                  "line 12: not a report line",
                  "line 13: onPrelevelBoostersStart (line 8) is still open at the end",
                  "line 13: onChipSuperchargeHitBegin (line 13) is still open at the end",
              }));
}

// An observer that cares about one report derives from the no-op one.
class TurnCounter : public NullListener {
public:
    // The one report this listener reacts to; the others keep the empty bodies they inherit from
    // NullListener.
    void onTurnEnds() override { ++turns; }
    int turns = 0;
};

// Calls through the interface, so the override has to be reached by virtual dispatch. The turn's
// beginning and the error must leave no trace, and the two turn ends give a count of 2.
TEST(NullListenerTest, IgnoresEverythingAndLetsDerivedObserversPickReports) {
    TurnCounter counter;
    IMatch3EngineListener& l = counter;
    l.onTurnBegins(0);
    l.onError("x", "y", nullptr);
    l.onTurnEnds();
    l.onTurnEnds();
    EXPECT_EQ(counter.turns, 2);
}

// These texts end up in transcripts, so a changed spelling breaks every recorded comparison. They
// can't be worked out from the member names: TintExplosion is written tintBombExplosion and
// SingularityDecays is written with a hyphen, while AltOmniCombo keeps its name as it is.
TEST(ObserverCodesTest, IdsAndTextForms) {
    EXPECT_EQ(SwapEvent::CharacterBacktrack.id(), "characterBacktrack");
    EXPECT_EQ(ChipDestroyReason::GrassBallConvert.id(), "grassball_convert");
    EXPECT_EQ(ChipDestroyReason::MagicBoxReplace.id(), "magicbox_replace");
    EXPECT_EQ(ChipEvent::TintExplosion.toString(), "(chipevent:tintBombExplosion)");
    EXPECT_EQ(ChipEvent::SingularityDecays.toString(), "(chipevent:singularity-decays)");
    EXPECT_EQ(ActivationEvent::AltOmniCombo.toString(), "(activationevent:AltOmniCombo)");
    // Codes are passed as pointers to these constants and told apart by address, so two events
    // must be two objects.
    EXPECT_NE(&ChipEvent::BombExplosion, &ChipEvent::PreBombExplosion);
}

}  // namespace
