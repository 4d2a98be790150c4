// What a field shows for the engine's reports of swaps, bonus combines, falls, generation,
// landings and bonus spawns, on an ASCII board whose upper left 3 x 3 cells are loaded: the
// named effects as a recording effects module notes them, the quest events, the chip motions
// queued, the effect objects drawn and the report boundary's errors. Golden values come from
// tests/tools/turn_effects_golden.py.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/TurnEffectsGolden.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;
namespace golden = turn_effects_golden;

// The kinds as they are spelled in the effect ids; altChip() turns the same words into chips.
constexpr const char* AltKinds[] = {"altmine", "altline", "altbomb", "altomni"};

// The ids the recording module defines: each notes "<id>(<numbers and texts>)" in the global
// list `calls` and lasts 0.1 s.
std::string RecordingEffects() {
    std::vector<std::string> ids = {"SwapTop",
                                    "SwapBottom",
                                    "CharacterWalk",
                                    "CharacterWalkOver",
                                    "CharacterBacktrack",
                                    "CharacterBacktrackOver",
                                    "MineMineCombine",
                                    "PortalSource",
                                    "PortalTarget",
                                    "ValveGenerates",
                                    "BonusSpawn",
                                    "ChipConsumeWithBonus",
                                    "AltOmniCharge",
                                    "Match"};
    // Gives eight ids, two fuses by four parts, such as "ComboFuseTargetPrimarySwap".
    for (const char* fuse : {"Target", "Between"})
        for (const char* part : {"PrimarySwap", "PrimaryStay", "SecondarySwap", "SecondaryStay"})
            ids.push_back(std::string("ComboFuse") + fuse + part);
    // Gives 128 ids: two prefixes, four primary kinds, four secondary kinds and four suffixes. One
    // of them is "AltComboTarget_altmine_altline_reverse_primary". A kind added to AltKinds gets
    // its ids here without further work.
    for (const char* prefix : {"AltComboTarget_", "AltComboBetween_"})
        for (const char* primary : AltKinds)
            for (const char* secondary : AltKinds)
                for (const char* suffix : {"_reverse_primary", "_reverse_secondary",
                                           "_forward_primary", "_forward_secondary"})
                    ids.push_back(prefix + std::string(primary) + "_" + secondary + suffix);
    return testsupport::RecordingEffectsModule(ids);
}

FieldHarness::OwnContent Content() {
    // The bundle needs a single symbol, an empty compound, because the tests look at which effects
    // and views appear and where, not at their pictures.
    kestrel::testing::ResourceBundleWriter writer;
    // Every effect template and portal picture falls back to this one.
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), RecordingEffects(), ""};
}

// Whether `above` lies nearer the end of the order list than `below`.
bool DrawnAbove(const OrderToken* above, const OrderToken* below) {
    // Starts behind `below` and walks to the end of the list, so a token does not lie above
    // itself. With the order a, b, c the call for (c, a) is true and the one for (a, c) is false.
    // A null token on either side gives false.
    for (const OrderToken* t = below ? below->next() : nullptr; t; t = t->next())
        if (t == above)
            return true;
    return false;
}

// Joins a real field to an engine board and lets a test call the field's report methods by hand,
// as the engine would. What the report caused is then read back through the harness: effects,
// quest calls, drawn views and log lines. Chips made by a test go into `loose`, and `board` and
// `harness` are shared by all helpers.
class GameFieldTurnEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // Reports are kept outside the fixture, so they are cleared here and again in TearDown; a
        // test that expects no reports then sees just its own.
        CrashHandler::clear();
        // The valve and the portal link are put on the board before showCorner() loads the cells,
        // so that the field finds them when it builds its objects.
        board->field.generators().find(0, 1, Side::Top)->setValve(GeneratorValve::Make(false));
        board->field.portals().addLink("normal", 0, 2, Side::Bottom, 2, 2, Side::Top);
        harness.showCorner(board->engine, 3, 3);
    }
    void TearDown() override {
        // The field lets go of its objects first, since they stand for chips that are disposed of
        // next. The engine pointer is cleared because `board` is declared after `harness` and so
        // is destroyed before it; the field would otherwise be left pointing at an engine that is
        // gone.
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    // Rows and columns count from 0, and the cell has to exist on the board. chipAt() needs a chip
    // in it as well, as it dereferences currentChip.
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    Chip& chipAt(int32_t row, int32_t column) { return *cell(row, column).currentChip; }
    ChipObject* objectAt(int32_t row, int32_t column) {
        // Null when the chip has no object, which is the normal state of chips outside the loaded
        // corner.
        return field().cells().getObjectMapping(chipAt(row, column));
    }
    // The tests pass these two cells along with the chips at 1,1 and 1,2, so the golden constants
    // have to keep naming those places.
    EngineCell& from() { return cell(golden::FromRow, golden::FromColumn); }
    EngineCell& to() { return cell(golden::ToRow, golden::ToColumn); }

    // A chip off the board with an object of its own on the field; disposed after the test.
    Chip& shownChip(Chip* chip) {
        // Recorded before anything else, so the chip is disposed of in TearDown even if a later
        // step throws. The object is put on the field before it is adopted, and adoption requires
        // that the chip has no mapping yet.
        loose.push_back(chip);
        ChipObject* object = ChipFactory::createChipFromEngineChip(&field(), *chip);
        field().addObject(*object);
        field().cells().adoptChipObject(*object, *chip);
        return *chip;
    }
    // The three named kinds are compared; any other word gives an omni chip. A line chip is made
    // horizontal.
    Chip* altChip(const std::string& kind) {
        if (kind == "altmine")
            return AltMineChip::Make(board->field);
        if (kind == "altline")
            return AltLineChip::Make(board->field, Direction::Horizontal);
        if (kind == "altbomb")
            return AltBombChip::Make(board->field);
        return AltOmniChip::Make(board->field);
    }
    // Takes the chip's object off the field at once.
    void hide(Chip& chip) {
        // Unmapping and releasing do not take the object off the field; the pass that follows
        // does. A step of 0 is enough for that and does not move running effects forward. For a
        // chip without an object just the pass runs.
        if (ChipObject* object = field().cells().removeChipEntity(chip))
            object->allowRemove();
        field().update(0);
    }

    // The effects run since the last call.
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    // The views drawn at the layer after a pass of the field, in draw order.
    std::vector<FieldHarness::DrawnView> drawnAt(int32_t layer) {
        // The pass lets objects added or released since the last one take their place before the
        // frame is read. Its step of 0 keeps effects from ending in between.
        field().update(0);
        std::vector<FieldHarness::DrawnView> views;
        for (const FieldHarness::DrawnView& view : harness.frame())
            if (view.layer == layer)
                views.push_back(view);
        return views;
    }
    // Counts whatever is on the effect layer, including splashes left from earlier cases. Tests
    // therefore compare the count before a report with the count after it.
    size_t splashes() { return drawnAt(SortLayer::Effect).size(); }
    // The move queue of the chip object as (delay, travel, end speed, start speed).
    static std::vector<golden::Move> moves(const ChipObject& object) {
        // Copies the linked queue in order, from the first move to the last, so that it can be
        // compared by index.
        std::vector<golden::Move> out;
        for (const auto* c = object.movement.queue(); c; c = c->next)
            out.push_back({c->startTime, c->travelTime, c->endVelocity, c->startVelocity});
        return out;
    }
    static void expectMoves(const ChipObject& object, const golden::Fall& fall) {
        const std::vector<golden::Move> queued = moves(object);
        // Guards the indexing below. ASSERT leaves this helper only, and the calling test carries
        // on after it.
        ASSERT_EQ(queued.size(), static_cast<size_t>(fall.moves)) << fall.name;
        for (size_t i = 0; i < queued.size(); ++i) {
            SCOPED_TRACE(std::string(fall.name) + " move " + std::to_string(i));
            EXPECT_DOUBLE_EQ(queued[i].startTime, fall.move[i].startTime);
            EXPECT_DOUBLE_EQ(queued[i].travelTime, fall.move[i].travelTime);
            EXPECT_DOUBLE_EQ(queued[i].endVelocity, fall.move[i].endVelocity);
            // NaN is unequal to itself, so an expected NaN start speed cannot go through
            // EXPECT_DOUBLE_EQ and is tested by kind.
            if (std::isnan(fall.move[i].startVelocity))
                EXPECT_TRUE(std::isnan(queued[i].startVelocity));
            else
                EXPECT_DOUBLE_EQ(queued[i].startVelocity, fall.move[i].startVelocity);
        }
    }
    // Stands in for the engine's step: it sets the field's clock and writes the instants and
    // speeds of the fall on the chip. It has to come before the report, which takes its timing
    // from these values.
    void setFall(Chip& chip, const golden::Fall& fall) {
        field().clock().lastTimestamp = fall.stepStart;
        chip.fallBeginTimestamp = fall.begin;
        chip.changeCellTimestamp = fall.change;
        chip.fallEndTimestamp = fall.end;
        chip.velocityBegin = fall.velocityBegin;
        chip.velocityEnd = fall.velocityEnd;
    }
    // Fills an edge that belongs to the test and does not enter it in either cell's edge lists, so
    // the board stays as it was. A null source stands for a generator.
    static void link(CellEdge& e, EngineCell* source, EngineCell* target, const Side* out,
                     const Side* in, int32_t portal = CellEdge::PORTAL_NONE) {
        e.source = source;
        e.target = target;
        e.outSide = out;
        e.inSide = in;
        e.portal = portal;
    }
    // The generator's edge into the cell from the side.
    CellEdge& generatorEdge(int32_t row, int32_t column, const Side& side) {
        // The node is looked up first and then matched against the edges that lead into the cell.
        // A missing node and a missing edge both end in the throw, because the function returns a
        // reference and has no null to give.
        GeneratorNode* node = board->field.generators().find(row, column, side);
        for (CellEdge* e = cell(row, column).ingoingFirst; e; e = e->nextIngoing)
            if (node && e->generator() == node)
                return *e;
        throw std::logic_error("no generator edge");
    }

    // Declared before the board, so it outlives the board; TearDown relies on this order.
    FieldHarness harness{Content()};
    // Rows 3 and column 3 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
        gen 0,1 top
    )");
    // Chips made by the tests themselves. The fixture disposes of them once the field has been
    // reset, so a test must not dispose of a chip it has put here.
    std::vector<Chip*> loose;
};

// Swaps.

TEST_F(GameFieldTurnEffectsTest, ASwapRunsTheEffectsOfItsEventOnBothChips) {
    // With toChip false the second chip is passed as null, as for a swap into an empty cell. The
    // effect for the second chip is then missing, while the splash and the quest event do not
    // change.
    struct Case {
        const char* name;
        const SwapEvent* event;
        bool toChip;
        Lines effects;
        Lines quests;
        size_t splashes;
    };
    // Plain moves and the booster hand give a splash and no quest event. A walk gives the quest
    // event and no splash, and a backtrack gives neither.
    const Case cases[] = {
        {"move", &SwapEvent::SwapMove, true, {golden::SwapTop, golden::SwapBottom}, {}, 1},
        {"booster hand",
         &SwapEvent::BoosterHand,
         true,
         {golden::SwapTop, golden::SwapBottom},
         {},
         1},
        {"move to an empty cell", &SwapEvent::SwapMove, false, {golden::SwapTop}, {}, 1},
        {"walk",
         &SwapEvent::CharacterWalk,
         true,
         {golden::CharacterWalk, golden::CharacterWalkOver},
         {"quest_raise(char_walk,{},1)"},
         0},
        {"walk to an empty cell",
         &SwapEvent::CharacterWalk,
         false,
         {golden::CharacterWalk},
         {"quest_raise(char_walk,{},1)"},
         0},
        {"backtrack",
         &SwapEvent::CharacterBacktrack,
         true,
         {golden::CharacterBacktrack, golden::CharacterBacktrackOver},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Splashes of earlier cases may still be drawn, as the field's time does not advance here,
        // so the difference is what counts.
        const size_t before = splashes();
        field().onChipsSwap(&from(), &to(), &chipAt(1, 1), c.toChip ? &chipAt(1, 2) : nullptr,
                            c.event);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(harness.takeCalls(), c.quests);
        EXPECT_EQ(splashes() - before, c.splashes);
        EXPECT_TRUE(DrawnAbove(objectAt(1, 1)->orderToken(), objectAt(1, 2)->orderToken()))
            << "the moving chip is brought to the front";
        // The next case starts with the other chip in front.
        objectAt(1, 2)->bringToFront();
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A walk on a board with decor runs the trap search (the decor tests follow the pointer) and
// walks on as before, without a word in the log.
TEST_F(GameFieldTurnEffectsTest, AWalkOnABoardWithDecorWalksOnWithoutAWarning) {
    // The plain board comes first, because the decor stays on the board once added. Each turn has
    // its own log capture.
    for (bool decor : {false, true}) {
        SCOPED_TRACE(decor);
        if (decor)
            board->field.decor().add(board->field, Decor::Make(DecorType::TrapPointer, 2, 2));
        testing_support::LogCapture capture;
        field().onChipsSwap(&from(), &to(), &chipAt(1, 1), nullptr, &SwapEvent::CharacterWalk);
        EXPECT_TRUE(capture.at("warning").empty());
        EXPECT_EQ(takeEffects(), (Lines{golden::CharacterWalk}));
        EXPECT_EQ(harness.takeCalls(), (Lines{"quest_raise(char_walk,{},1)"}));
    }
}

TEST_F(GameFieldTurnEffectsTest, TheSwapSplashRidesOnTheFirstCellPointingToTheSecond) {
    // Each golden case names a second cell beside the first, with the expected rotation and
    // position of the splash.
    for (const golden::Splash& s : golden::Splashes) {
        SCOPED_TRACE(std::to_string(s.toRow) + "," + std::to_string(s.toColumn));
        const size_t before = splashes();
        field().onChipsSwap(&from(), &cell(s.toRow, s.toColumn), &chipAt(1, 1),
                            &chipAt(s.toRow, s.toColumn), &SwapEvent::SwapMove);
        const auto views = drawnAt(SortLayer::Effect);
        // The count must have grown by exactly one, which also makes back() below valid and makes
        // it the splash of this case.
        ASSERT_EQ(views.size(), before + 1);
        // Entries 0 and 2 hold the cosine and sine of the splash's angle, and entries 4 and 5 its
        // position. The position has the looser tolerance, as its numbers are far larger.
        const double* m = views.back().matrix;
        EXPECT_NEAR(m[0], s.cos, 1e-12);
        EXPECT_NEAR(m[2], s.sin, 1e-12);
        EXPECT_NEAR(m[4], s.x, 1e-9);
        EXPECT_NEAR(m[5], s.y, 1e-9);
    }
}

TEST_F(GameFieldTurnEffectsTest, ASwapWithACellOutsideTheLoadedAreaIsRefusedAndShowsNothing) {
    testing_support::LogCapture capture;
    const size_t objects = field().objectCount();
    // Column 3 is not loaded, so the second cell lies outside. The call does not throw: the
    // failure is caught at the report boundary and appears as one line in the log.
    field().onChipsSwap(&cell(1, 2), &cell(1, 3), &chipAt(1, 2), &chipAt(1, 3),
                        &SwapEvent::SwapMove);
    EXPECT_EQ(ReportFailures(capture),
              (Lines{"Match3 engine error 'report_failed'[null]: onChipsSwap failed: swap in "
                     "unloaded area"}));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(field().objectCount(), objects) << "no splash";
}

// Combines.

TEST_F(GameFieldTurnEffectsTest, ACombineRaisesTwoUseBonusAndMakeComboOnceOrTwice) {
    // The chips are given as functions so that each case makes its own when it runs, not when the
    // table is built.
    struct Case {
        const char* name;
        std::function<Chip*()> first;
        std::function<Chip*()> second;
        const Combo* combo;
        // The quest events: both chips used, then the combo once or twice.
        Lines quests;
        Lines effects;
    };
    Field& f = board->field;
    // Two chips of one type raise make_combo once. Different types raise it twice, once in each
    // order, so a quest that names either chip first is counted. The combined effect belongs to
    // the mine with mine case.
    const Case cases[] = {
        {"mine with mine",
         [&] { return MineChip::Make(f); },
         [&] { return MineChip::Make(f); },
         &Combo::MineMine,
         {"quest_raise(use_bonus,{type=mine},1)", "quest_raise(use_bonus,{type=mine},1)",
          "quest_raise(make_combo,{first=mine,second=mine},1)"},
         {"MineMineCombine()"}},
        {"mine with line",
         [&] { return MineChip::Make(f); },
         [&] { return LineChip::Make(f, Direction::Vertical); },
         &Combo::LineMine,
         {"quest_raise(use_bonus,{type=mine},1)", "quest_raise(use_bonus,{type=line},1)",
          "quest_raise(make_combo,{first=mine,second=line},1)",
          "quest_raise(make_combo,{first=line,second=mine},1)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& first = shownChip(c.first());
        Chip& second = shownChip(c.second());
        field().onChipsCombineBegin(&from(), &to(), &first, &second, c.combo, false);
        // The combine context holds from the begin report to the end report, and then the current
        // context is 0 again. Leaving out the end report would carry the context over into the
        // next case.
        EXPECT_EQ(field().eventContext.current(), EventContext::COMBINE);
        EXPECT_EQ(harness.takeCalls(), c.quests);
        EXPECT_EQ(takeEffects(), c.effects);
        field().onChipsCombineEnd();
        EXPECT_EQ(field().eventContext.current(), 0);
        hide(first);
        hide(second);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldTurnEffectsTest, FusesRunTheirIdsOnBothChipsTheSecondaryOneDyingWithIt) {
    for (const golden::Fuse& fuse : golden::Fuses) {
        // A golden row without a primary kind means the plain fuse of a mine with a vertical line
        // chip; other rows name two alternate kinds.
        const bool alternate = *fuse.primaryKind != 0;
        SCOPED_TRACE(std::string(fuse.target ? "target " : "between ") + fuse.primaryKind + "/" +
                     fuse.secondaryKind + (fuse.needSwap ? " swap" : " stay"));
        Chip& primary =
            shownChip(alternate ? altChip(fuse.primaryKind) : MineChip::Make(board->field));
        Chip& secondary = shownChip(alternate ? altChip(fuse.secondaryKind)
                                              : LineChip::Make(board->field, Direction::Vertical));
        ChipObject* primaryObject = field().cells().getObjectMapping(primary);
        ChipObject* secondaryObject = field().cells().getObjectMapping(secondary);
        // The primary chip starts at the back, so finding it above the secondary one later proves
        // that the report raised it.
        primaryObject->bringToBackground();
        const size_t before = splashes();
        if (fuse.target)
            field().onChipsCombineFuseTarget(&primary, &secondary, &from(), &to(), fuse.needSwap);
        else
            field().onChipsCombineFuseBetween(&primary, &secondary, &from(), &to(), fuse.needSwap);
        EXPECT_EQ(takeEffects(), (Lines{fuse.primary, fuse.secondary}));
        // Only the secondary chip is to die. Its dead effect must be the very effect the fuse
        // started on it, which is the first in its list, so that the object goes when that effect
        // ends.
        EXPECT_EQ(primaryObject->deadFX(), nullptr);
        ASSERT_NE(secondaryObject->deadFX(), nullptr);
        EXPECT_EQ(secondaryObject->deadFX(), secondaryObject->fxes().front());
        EXPECT_TRUE(DrawnAbove(primaryObject->orderToken(), secondaryObject->orderToken()));
        EXPECT_EQ(splashes() - before, static_cast<size_t>(fuse.splashes));
        hide(primary);
        hide(secondary);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The chip that goes to the other cell is the primary one only when it has to swap.
TEST_F(GameFieldTurnEffectsTest, ASwappingCombineMovesThePrimaryChipWhenItHasToSwap) {
    for (bool needSwap : {true, false}) {
        SCOPED_TRACE(needSwap);
        Chip& primary = shownChip(MineChip::Make(board->field));
        Chip& secondary = shownChip(MineChip::Make(board->field));
        // With needSwap the primary chip travels, and without it the secondary one does. The same
        // two effects run either way, so the draw order is what tells the cases apart.
        ChipObject* moving = field().cells().getObjectMapping(needSwap ? primary : secondary);
        ChipObject* staying = field().cells().getObjectMapping(needSwap ? secondary : primary);
        // The chip that stays is put in front beforehand; otherwise the order checked below could
        // have been there from the start.
        staying->bringToFront();
        field().onChipsCombineSwap(&primary, &secondary, &from(), &to(), needSwap);
        EXPECT_EQ(takeEffects(), (Lines{golden::SwapTop, golden::SwapBottom}));
        EXPECT_TRUE(DrawnAbove(moving->orderToken(), staying->orderToken()));
        hide(primary);
        hide(secondary);
    }
}

// Falls.

TEST_F(GameFieldTurnEffectsTest, AFallHandsTheMotionTheEngineInstantsAndSpeeds) {
    CellEdge down;
    // One cell down in column 1, with no portal.
    link(down, &cell(1, 1), &cell(2, 1), &Side::Bottom, &Side::Top);
    for (const golden::Fall& fall : golden::Straight) {
        ChipObject* object = objectAt(1, 1);
        // Clears the moves of the previous case, so that the queue holds just those of this fall.
        object->movement.finish();
        setFall(chipAt(1, 1), fall);
        field().onChipFalls(&chipAt(1, 1), &down);
        expectMoves(*object, fall);
        ASSERT_NE(object->movement.queue(), nullptr);
        // Cells are 114 units apart: column 1 gives x = 114 and row 2 gives y = 228, the place of
        // the target cell.
        EXPECT_EQ(object->movement.queue()->x, 114);
        EXPECT_EQ(object->movement.queue()->y, 228);
    }
    EXPECT_TRUE(takeEffects().empty()) << "no portal on the way";
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldTurnEffectsTest, APortalFallTellsBothPortalsTheWholeFallsDuration) {
    // `source` chooses between an edge from a real cell and one from a generator, whose source is
    // null. Without a source the chip has no way out to show, so the source effects and the first
    // of the two moves fall away.
    struct Case {
        const char* name;
        bool source;
        Lines effects;
        int moves;
    };
    const Case cases[] = {
        {"between two cells",
         true,
         {golden::PortalSource, golden::PortalSource, golden::PortalTarget, golden::PortalTarget},
         2},
        {"from a generator", false, {golden::PortalTarget, golden::PortalTarget}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellEdge portal;
        // The ends match the portal link made in SetUp, from the bottom of 0,2 to the top of 2,2,
        // so the field has portal objects to run the effects on.
        link(portal, c.source ? &cell(0, 2) : nullptr, &cell(2, 2), &Side::Bottom, &Side::Top,
             CellEdge::PORTAL_SOFT);
        ChipObject* object = objectAt(0, 2);
        object->movement.finish();
        setFall(chipAt(0, 2), golden::Portal);
        field().onChipFalls(&chipAt(0, 2), &portal);
        EXPECT_EQ(takeEffects(), c.effects);
        // The golden fall describes the passage between two cells, so it is compared in full for
        // that case alone; from a generator just the number of moves is checked.
        if (c.source)
            expectMoves(*object, golden::Portal);
        else
            EXPECT_EQ(moves(*object).size(), 1u) << "slides in from the portal's side";
    }
}

TEST_F(GameFieldTurnEffectsTest, AChipWithoutAnObjectFallingIntoTheLoadedAreaEntersTheView) {
    Chip& chip = chipAt(1, 3);
    // Column 3 is unloaded, so the chip starts without an object; otherwise the test would not
    // show that the fall creates one.
    ASSERT_EQ(field().cells().getObjectMapping(chip), nullptr);
    CellEdge left;
    link(left, &cell(1, 3), &cell(1, 2), &Side::Left, &Side::Right);
    setFall(chip, golden::Straight[0]);
    field().onChipFalls(&chip, &left);
    ChipObject* object = field().cells().getObjectMapping(chip);
    ASSERT_NE(object, nullptr);
    // The object starts at column 3, x = 342, and its single move leads to column 2, x = 228. It
    // therefore slides in from beyond the edge of the view.
    EXPECT_EQ(object->x(), 3 * 114.0) << "placed at its current cell";
    EXPECT_EQ(object->y(), 114.0);
    ASSERT_EQ(moves(*object).size(), 1u);
    EXPECT_EQ(object->movement.queue()->x, 2 * 114.0);

    // Both ends outside: nothing at all, not even the portals' effects.
    const size_t objects = field().objectCount();
    CellEdge outside;
    // Both cells are in the unloaded row 3. The edge is marked as a portal so that the check for
    // no effects has something that could have run.
    link(outside, &cell(3, 2), &cell(3, 3), &Side::Right, &Side::Left, CellEdge::PORTAL_SOFT);
    field().onChipFalls(&chipAt(3, 2), &outside);
    EXPECT_EQ(field().cells().getObjectMapping(chipAt(3, 2)), nullptr);
    EXPECT_EQ(field().objectCount(), objects);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(GameFieldTurnEffectsTest, AGeneratedChipEntersItsLoadedCellAndTheValvePlaysEitherWay) {
    // The edge comes from the board's own generator line, and its valve from SetUp. The valve's
    // object is mapped to the edge, not to a cell.
    CellEdge& feed = generatorEdge(0, 1, Side::Top);
    ASSERT_NE(field().cells().getObjectMapping(feed), nullptr) << "the valve";
    struct Case {
        const char* name;
        EngineCell* target;
        bool shown;
    };
    const Case cases[] = {{"loaded cell", &cell(0, 1), true},
                          // The valve belongs to the edge; the target decides about the chip.
                          {"unloaded cell", &cell(3, 3), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edge belongs to the board, so its real target is kept and put back right after the
        // report, before any check can leave the test.
        EngineCell* target = feed.target;
        feed.target = c.target;
        Chip* chip = NormalChip::Make(board->field);
        loose.push_back(chip);
        setFall(*chip, golden::Generated);
        const size_t objects = field().objectCount();
        field().onChipGenerated(chip, &feed);
        feed.target = target;
        EXPECT_EQ(takeEffects(), (Lines{golden::GeneratedValve}));
        ChipObject* object = field().cells().getObjectMapping(*chip);
        EXPECT_EQ(object != nullptr, c.shown);
        EXPECT_EQ(field().objectCount(), objects + (c.shown ? 1 : 0));
        // In the unloaded case there is no object to examine or hide; the chip itself is in
        // `loose` and is disposed of later.
        if (!object)
            continue;
        // Placed at its cell 0,1, which is x = 114 and y = 0; the way in from the generator is
        // left to the queued move.
        EXPECT_EQ(object->x(), 114.0);
        EXPECT_EQ(object->y(), 0.0);
        expectMoves(*object, golden::Generated);
        hide(*chip);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Landings.

TEST_F(GameFieldTurnEffectsTest, ALandingOutsideTheLoadedAreaDropsTheChipAndItsAttachableCovers) {
    EngineCell& outside = cell(3, 0);
    Chip& chip = chipAt(3, 0);
    // Two covers on the same cell: the frozen one can ride on a chip and the bound one cannot. The
    // landing has to tell them apart.
    auto* frozen = CoverBound::Make(board->field, CoverBound::TYPE_FROZEN, 1, false);
    auto* bound = CoverBound::Make(board->field, CoverBound::TYPE_BOUND, 1, false);
    outside.putCover(board->field, frozen);
    outside.putCover(board->field, bound);
    // Gives a chip in unloaded row 3 an object, as a fall through the view would have done. The
    // frozen cover is loaded along with it.
    ChipObject* object = field().cells().appearChip(&outside, chip);
    ASSERT_NE(field().cells().getObjectMapping(*frozen), nullptr) << "loaded with the chip";
    EXPECT_EQ(field().cells().getObjectMapping(*bound), nullptr) << "does not ride on chips";
    // The bound cover gets an object by a request of its own, so that the landing can be seen to
    // leave it alone.
    field().cells().addCoverLoadRequest(outside, *bound);
    const size_t objects = field().objectCount();

    // Inside the loaded area a landing changes nothing.
    field().onChipFallEnds(&chipAt(1, 1));
    EXPECT_NE(objectAt(1, 1), nullptr);

    field().onChipFallEnds(&chip);
    EXPECT_EQ(field().cells().getObjectMapping(chip), nullptr);
    EXPECT_EQ(field().cells().getObjectMapping(*frozen), nullptr);
    EXPECT_NE(field().cells().getObjectMapping(*bound), nullptr);
    // The mapping is gone at once, but the object stays on the field until the next pass, so it
    // can still be read here.
    EXPECT_NE(object->deadFX(), nullptr);
    field().update(0);
    EXPECT_EQ(field().objectCount(), objects - 2) << "the chip and the frozen cover are gone";
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A decayed chip goes back to the engine's pool, where the next chip made may take its
// address: with the mapping left behind, that chip would take over the dead chip's object
// (and show its colour). The object itself stays for its dying effect.
TEST_F(GameFieldTurnEffectsTest,
       ADecayedChipLeavesTheMappingSoThatAChipInItsPlaceGetsItsOwnObject) {
    // The same chip is used again after its decay to stand for a new chip made at the same
    // address.
    Chip& chip = chipAt(1, 1);
    ChipObject* dead = objectAt(1, 1);
    ASSERT_NE(dead, nullptr);
    field().onChipDecays(&chip);
    EXPECT_EQ(field().cells().getObjectMapping(chip), nullptr);
    ChipObject* fresh = field().cells().appearChip(&cell(1, 1), chip);
    // The dead object is still on the field for its effect, so its address cannot have been given
    // to the new one and comparing the pointers is meaningful.
    EXPECT_NE(fresh, dead);
    EXPECT_EQ(objectAt(1, 1), fresh);
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Chip objects.

TEST_F(GameFieldTurnEffectsTest, AnAppearingChipLoadsTheCoversItCarriesAndWearsThem) {
    Chip& chip = chipAt(1, 3);
    auto* carried = CoverBound::Make(board->field, CoverBound::TYPE_FROZEN, 1, false);
    // The cover is put on the chip itself and not on its cell, so it has to be found through the
    // chip.
    chip.add_cover(carried);
    ChipObject* object = field().cells().appearChip(&cell(1, 3), chip);
    CellLayerObject* cover = field().cells().getObjectMapping(*carried);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(field().cells().coverLoadRequests(*carried), 1);
    ASSERT_EQ(object->covers().size(), 1u);
    EXPECT_EQ(object->covers().front(), cover);
    // A second call for the same chip must return the existing object and leave the cover's
    // request count at 1. A further request would need a further release before the cover could
    // go.
    EXPECT_EQ(field().cells().appearChip(&cell(1, 3), chip), object) << "the same object again";
    EXPECT_EQ(field().cells().coverLoadRequests(*carried), 1) << "no second request";
}

TEST_F(GameFieldTurnEffectsTest, AdoptingAnObjectForAMappedChipIsRefusedAndChangesNothing) {
    ChipObject* before = objectAt(1, 1);
    // The chip already has an object from the loaded corner, so this one is a second object for it
    // and adoption has to fail.
    ChipObject* other = ChipFactory::createChipFromEngineChip(&field(), chipAt(1, 1));
    field().addObject(*other);
    try {
        field().cells().adoptChipObject(*other, chipAt(1, 1));
        ADD_FAILURE() << "adopted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "cannot adopt chip object: a mapping already exists");
    }
    EXPECT_EQ(objectAt(1, 1), before);
    // The refused object has no mapping through which it could be released, so the test takes it
    // off the field by hand.
    field().removeObject(*other);
}

// Bonus spawns.

TEST_F(GameFieldTurnEffectsTest, ASpawnedBonusShowsItsChipAndMarksTheLoadedMemberCells) {
    // Without a spawn cell the bonus has nowhere to appear: no chip is shown and no effects run.
    // The quest event and the cell markers come in both cases.
    struct Case {
        const char* name;
        bool spawnCell;
        Lines effects;
    };
    const Case cases[] = {
        {"in its spawn cell", true, {"BonusSpawn(line)", golden::ConsumeWithBonus}},
        {"without a spawn cell", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Members: the spawn cell's surviving chip, a decaying chip and an unloaded cell.
        Chip& consumed = chipAt(1, 2);
        // Makes this chip the decaying member, in contrast to the one at 1,1, which stays whole.
        consumed.destroy(board->field, 1000, &ChipDestroyReason::Match);
        BonusElement* bonus = BonusElement::Make();
        for (EngineCell* member : {&from(), &to(), &cell(3, 1)})
            bonus->addCell(member);
        // Stores in each member the chip its cell holds at present, since the report looks at the
        // member's chip.
        for (BonusCell* member = bonus->firstCell; member; member = member->next)
            member->chip = member->cell->currentChip;
        Chip* spawned = LineChip::Make(board->field, Direction::Horizontal);
        loose.push_back(spawned);
        bonus->spawnChip = spawned;
        bonus->spawnCell = c.spawnCell ? &from() : nullptr;
        ChipObject* survivor = objectAt(1, 1);
        // Gives the survivor a motion before the report. Were it standing still, the check that it
        // keeps its motion would show nothing.
        survivor->movement.fallTo(1, 1, 2, 1, 0.5, 1, 1);
        const size_t markers = drawnAt(SortLayer::OverTile).size();

        field().onSpawnBonus(bonus);
        // Disposing of the bonus does not end the spawned chip, which is used below and disposed
        // of through `loose`.
        bonus->dispose();
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(harness.takeCalls(), (Lines{"quest_raise(make_bonus,{type=line},1)"}));
        ChipObject* shown = field().cells().getObjectMapping(*spawned);
        EXPECT_EQ(shown != nullptr, c.spawnCell);
        if (shown) {
            EXPECT_EQ(shown->x(), 114.0);
            EXPECT_EQ(shown->y(), 114.0);
        }
        // The decaying chip gets its dying effect just when there is a spawn cell to fly to.
        EXPECT_EQ(objectAt(1, 2)->deadFX() != nullptr, c.spawnCell) << "flies into the bonus";
        EXPECT_FALSE(survivor->movement.isStationary()) << "a surviving chip keeps its motion";
        // Three cells are members, but 3,1 lies in the unloaded row, so two markers are added.
        EXPECT_EQ(drawnAt(SortLayer::OverTile).size() - markers, 2u) << "the loaded members";
        if (shown)
            hide(*spawned);
        // Both the motion and the effects must be over before the next case. The recorded effects
        // last 0.1 s, so a step of 0.2 s ends them, and the second case can then expect no dying
        // effect at 1,2.
        survivor->movement.finish();
        // The effects end, and with them the dying effect.
        field().update(0.2);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A chip mapped before its spawn would keep an object nobody releases: it goes.
TEST_F(GameFieldTurnEffectsTest, ASpawnedChipsEarlierObjectIsReleased) {
    // The chip is mapped before the spawn, and the bonus has no member cells, so the replaced
    // object is the one thing under test.
    Chip& spawned = shownChip(MineChip::Make(board->field));
    ChipObject* earlier = field().cells().getObjectMapping(spawned);
    BonusElement* bonus = BonusElement::Make();
    bonus->spawnChip = &spawned;
    bonus->spawnCell = &from();
    field().onSpawnBonus(bonus);
    bonus->dispose();
    ChipObject* shown = field().cells().getObjectMapping(spawned);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, earlier);
    // Both references must be gone for the next pass to remove the old object. It can still be
    // read here because no pass has run since the report; hide() runs one, so it comes last.
    EXPECT_FALSE(earlier->engineHoldsRef());
    EXPECT_FALSE(earlier->visualHoldsRef());
    hide(spawned);
}

// A new alternate omni shows its charge right after its spawn, and then waits out the pause.
TEST_F(GameFieldTurnEffectsTest, ASpawnedAlternateOmniShowsItsChargeAtOnce) {
    Chip* spawned = AltOmniChip::Make(board->field);
    loose.push_back(spawned);
    BonusElement* bonus = BonusElement::Make();
    bonus->spawnChip = spawned;
    bonus->spawnCell = &from();
    field().onSpawnBonus(bonus);
    bonus->dispose();
    // The order matters: the spawn effect comes first and the charge follows within the same
    // report, without a pass of the field.
    EXPECT_EQ(takeEffects(), (Lines{"BonusSpawn(altomni)", "AltOmniCharge()"}));
    auto* omni = dynamic_cast<AltOmniChipObject*>(field().cells().getObjectMapping(*spawned));
    ASSERT_NE(omni, nullptr);
    // The charge shown at the spawn starts the full pause again, so the next one does not follow
    // at once.
    EXPECT_EQ(omni->nextChargeDelay, AltOmniChipObject::ChargeDelay);
    EXPECT_TRUE(std::isnan(omni->nudge()));
    hide(*spawned);
}

// Subchips.

TEST_F(GameFieldTurnEffectsTest, ASubchipFallWithoutAnObjectIsRefusedUnlessBothEndsAreOutside) {
    // The cube gets no object on the field, which is the condition both reports are checked under.
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    SubchipCell* a = SubchipCell::Make(nullptr, 1, 1);
    SubchipCell* b = SubchipCell::Make(nullptr, 2, 1);
    SubchipCell* c = SubchipCell::Make(nullptr, 3, 3);
    SubchipCell* d = SubchipCell::Make(nullptr, 3, 2);
    // The subchip cells are tied to the engine's cells by hand: a and b lie in the loaded corner,
    // c and d in the unloaded row 3. This link lets the field tell whether a fall can be seen.
    a->fieldCell = &cell(1, 1);
    b->fieldCell = &cell(2, 1);
    c->fieldCell = &cell(3, 3);
    d->fieldCell = &cell(3, 2);
    SubchipEdge inside;
    inside.source = a;
    inside.target = b;
    SubchipEdge outside;
    outside.source = c;
    outside.target = d;
    testing_support::LogCapture capture;
    // The fall outside comes first and must leave the log without a failure. After it, the one
    // line expected can come just from the fall inside.
    field().onSubchipFalls(cube, &outside);
    EXPECT_TRUE(ReportFailures(capture).empty());
    field().onSubchipFalls(cube, &inside);
    EXPECT_EQ(ReportFailures(capture),
              (Lines{"Match3 engine error 'report_failed'[null]: onSubchipFalls failed: falling "
                     "invisible subchip"}));
    // The fixture looks after loose chips alone, so the subchip and its cells are disposed of
    // here.
    for (SubchipCell* node : {a, b, c, d})
        node->dispose();
    cube->dispose();
}

}  // namespace
}  // namespace match3
