/*
 * Runs the character chip on small boards drawn as text and checks its eating, walking, bumping,
 * swap return, derived edges, saving and goal counting. Most tests lay road tiles, queue their
 * action at tick 100 with at(), let finish() run the engine until nothing is left to simulate, and
 * only then read the listener's log through walkLines(). Expected ticks are built from
 * gameConstants(), so they follow a change of the constants. The log is shared: WalkRecord writes
 * goal events into it between the engine's own reports, which lets a test compare the order of
 * both.
 */
#include "match3/engine/field/chip/CharacterChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/ChipSnapshot.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/support/ObstacleRig.h"
#include "match3/level/Side.h"
#include "match3/level/TaskTypeID.h"

using namespace match3;
using namespace match3::testing;
using Lines = std::vector<std::string>;

namespace {

// Road masks: left 1, top 2, right 4, bottom 8.
constexpr int32_t L = 1;
constexpr int32_t T = 2;
constexpr int32_t R = 4;
constexpr int32_t B = 8;

AsciiBoard::ChipFactory characterAtX() {
    return [](Field& field, EngineCell&, int32_t slot) -> Chip* {
        // A negative slot, which the "x" of a drawing gives here, is no color index, so it has to
        // be caught before atIndex() is reached.
        if (slot < 0)
            return CharacterChip::Make(field);
        return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
    };
}

// The goal events of the walk, and the listener lines with the walk's reports, each as
// "<tick> <line>".
struct WalkRecord : IGoalEventSink {
    // The sink is a bare pointer held by the field's goal watcher. Declare the record after its
    // board, so that it is destroyed first and can still clear the pointer.
    explicit WalkRecord(AsciiBoard& board) : board(board) { board.field.goalWatcher().sink = this; }
    ~WalkRecord() override { board.field.goalWatcher().sink = nullptr; }
    void onCoverGoalEvent(const GoalEventType&, Cover*, const Cover*) override {}
    void onTileGoalEvent(const GoalEventType&, Tile*) override {}
    void onPlateGoalEvent(const GoalEventType&, Plate*) override {}
    void onChipGoalEvent(const GoalEventType& type, Chip*) override {
        // Marking into the board's listener, not into a list of its own, keeps the goal event in
        // sequence with the swap it belongs to.
        board.listener.mark("goal " + std::string(type.id));
    }
    AsciiBoard& board;
};

CharacterChip& characterIn(AsciiBoard& board, int32_t row, int32_t column) {
    // The cast is unchecked, so the cell must be known to hold the character. Where its arrival is
    // itself in question, compare currentChip directly.
    return *static_cast<CharacterChip*>(board.cell(row, column)->currentChip);
}

// The mask opens sides of this one cell only. The tests set both halves of a connection, R in the
// left cell and L in its right neighbour.
void road(AsciiBoard& board, int32_t row, int32_t column, int32_t mask) {
    board.cell(row, column)->putTile(RoadTile::Make(board.field, mask));
}

// The action runs later, inside simulate(). Locals it captures by reference must therefore still
// be alive when finish() is called.
void at(AsciiBoard& board, int32_t tick, std::function<void()> action) {
    board.engine.queueEvent(
        tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                              [action = std::move(action)](Match3Engine&) { action(); }));
}

void finish(AsciiBoard& board) {
    // Each call moves the limit 100000 ticks past the current timestamp, so long runs need no
    // total estimate. A board that never settles would keep this loop going.
    while (board.engine.simulate(board.engine.timestamp() + 100000) !=
           Match3Engine::SimulationCompleted) {
    }
}

// The lines that hold any of the parts, each after the tick of the report before it.
Lines walkLines(const AsciiBoard& board, const std::vector<std::string>& parts) {
    Lines out;
    // Lines logged before the first timestamp report are listed under tick 0.
    std::string tick = "0";
    for (const std::string& line : board.listener.lines()) {
        // "onTimestamp(" is 12 characters long, and the 13 also drops the closing parenthesis. For
        // "onTimestamp(250)" found at 0 the line has 16 characters, so 16 - 0 - 13 = 3 are taken
        // from position 12, giving "250".
        const size_t at = line.find("onTimestamp(");
        if (at != std::string::npos)
            tick = line.substr(at + 12, line.size() - at - 13);
        for (const std::string& part : parts) {
            if (line.find(part) != std::string::npos) {
                out.push_back(tick + " " + line);
                // A line that holds several of the parts is listed once.
                break;
            }
        }
    }
    return out;
}

TEST(CharacterChipTest, ThreePortionsAreEatenApartAndEachLetsItWalkOneRoadStep) {
    AsciiBoard board("x . . . .", 7, characterAtX());
    WalkRecord record(board);
    road(board, 0, 0, R);
    road(board, 0, 1, L | R);
    road(board, 0, 2, L | R);
    road(board, 0, 3, L | R);
    // The road offers four steps but only three portions are fed, so stopping in column 3 shows
    // that the food ends the walk and not the end of the road.
    road(board, 0, 4, L);
    CharacterChip& bear = characterIn(board, 0, 0);
    at(board, 100, [&] {
        for (int i = 0; i < 3; ++i)
            bear.feed(board.field, nullptr);
        // feed() only queues. Within the same tick all three portions are pending and none counts
        // as eaten.
        EXPECT_EQ(bear.getPendingFood(), 3);
        EXPECT_EQ(bear.getFoodLevel(), 0);
    });
    finish(board);
    const EngineConstants& k = gameConstants();
    const int32_t eat = 100 + k.FoodConsumeTime;
    const int32_t d = k.FoodConsumeDelay;
    const std::string e0 = std::to_string(eat);
    const std::string e1 = std::to_string(eat + d);
    const std::string e2 = std::to_string(eat + 2 * d);
    // All three reports come at tick 100, when the food is given; the last argument is the tick at
    // which that portion will be eaten. Portions fed together are spaced by FoodConsumeDelay, so
    // portion i is due at 100 + FoodConsumeTime + i * FoodConsumeDelay.
    const Lines eats = walkLines(board, {"onCharacterEats"});
    EXPECT_EQ(eats, (Lines{"100 114 onCharacterEats(CharacterChip#1, none, " + e0 + ")",
                           "100 114 onCharacterEats(CharacterChip#1, none, " + e1 + ")",
                           "100 114 onCharacterEats(CharacterChip#1, none, " + e2 + ")"}));
    // The first step starts CharacterPreWalkTime after its portion; the end of each step
    // (CharacterWalkTime long) starts the next while portions are left. Every step raises the
    // walk goal.
    const int32_t step = k.CharacterWalkTime;
    const std::string s0 = std::to_string(eat + k.CharacterPreWalkTime);
    const std::string s1 = std::to_string(eat + k.CharacterPreWalkTime + step);
    const std::string s2 = std::to_string(eat + k.CharacterPreWalkTime + 2 * step);
    const std::string swap = " 5 onChipsSwap(EngineCell#";
    // Within a step the goal event comes before the swap report. The full list also proves that
    // there is no fourth step and no walk of another kind.
    EXPECT_EQ(walkLines(board, {"characterWalk", "goal character_walks"}),
              (Lines{s0 + " # goal character_walks",
                     s0 + swap + "1, EngineCell#2, Chip#1, none, characterWalk)",
                     s1 + " # goal character_walks",
                     s1 + swap + "2, EngineCell#3, Chip#1, none, characterWalk)",
                     s2 + " # goal character_walks",
                     s2 + swap + "3, EngineCell#4, Chip#1, none, characterWalk)"}));
    EXPECT_EQ(&characterIn(board, 0, 3), &bear);
    EXPECT_EQ(bear.lastWalk, &Side::Right);
    // Three portions were eaten and three steps made, so each step has used up one portion.
    EXPECT_EQ(bear.getFoodLevel(), 0);
    EXPECT_FALSE(bear.isWalking());
}

TEST(CharacterChipTest, EveryFoodLayerFeedsItRightAfterTheLayerAndIsEatenInTurn) {
    ObstacleRig rig(1, 3);
    CharacterChip* bear = CharacterChip::Make(rig.field);
    rig.cell(0, 0).putChip(rig.field, bear);
    rig.cell(0, 1).putChip(rig.field, FoodChip::Make(rig.field, 2));
    // A single destroying hit goes through the whole food chip. Made with 2, it feeds three times,
    // which is why the loops below run to 3.
    rig.at(100, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1, HitSource::FLAG_DESTROY); });
    const EngineConstants& k = gameConstants();
    const int32_t eat = 100 + k.FoodConsumeTime;
    const int32_t d = k.FoodConsumeDelay;
    // Portions eaten and still waiting, just after each consume tick.
    std::vector<std::string> eaten;
    // The first sample, one tick before the first portion is due, must still show everything
    // waiting. The others come one tick late, so they don't depend on the order of events within
    // the consume tick.
    for (int32_t tick : {eat - 1, eat + 1, eat + d + 1, eat + 2 * d + 1}) {
        rig.at(tick, [&, tick] {
            eaten.push_back(std::to_string(tick) + " " + std::to_string(bear->getFoodLevel()) +
                            "+" + std::to_string(bear->getPendingFood()));
        });
    }
    // The last sample is queued at eat + 2 * d + 1, and the run stops before the events of its
    // limit, hence the + 2.
    rig.runUntil(eat + 2 * d + 2);
    const auto feedAt = [](int32_t tick) {
        return std::vector<std::string>{
            "23 onChipTriggersEventBegin(Chip#2, (chipevent:feed))",
            "114 onCharacterEats(CharacterChip#1, FoodChip#1, " + std::to_string(tick) + ")",
            "24 onChipTriggersEventEnd()"};
    };
    // The food is the first chip the listener meets, the character the second.
    std::vector<std::string> expected{"166 onApplyChipHitBegin(Chip#1, HitQueue#1)"};
    // Each layer reports its goal first and feeds directly after it, before the next layer goes.
    // Only after the last layer do the chip's own destruction and its goal follow.
    for (int32_t i = 0; i < 3; ++i) {
        expected.push_back("goal chip_layer_destroy food");
        for (const std::string& line : feedAt(eat + i * d))
            expected.push_back(line);
    }
    for (const char* line : {"44 onChipDestroyed(Chip#1, match)", "goal chip_destroy food",
                             "43 onChipProcs(Chip#1)", "167 onApplyChipHitEnd(Chip#1, HitQueue#1)"})
        expected.push_back(line);
    std::vector<std::string> hit = rig.transcript();
    // Only the beginning of the transcript is compared, as later lines are not the subject here.
    // Taking the smaller size keeps a short transcript short, so missing lines show as a
    // difference instead of being padded with empty strings.
    hit.resize(std::min(hit.size(), expected.size()));
    EXPECT_EQ(hit, expected);
    // The two numbers add up to 3 in every sample: a portion moves from pending to eaten and none
    // is lost. No step is made here, so the food level climbs instead of being spent.
    EXPECT_EQ(eaten,
              (std::vector<std::string>{
                  std::to_string(eat - 1) + " 0+3", std::to_string(eat + 1) + " 1+2",
                  std::to_string(eat + d + 1) + " 2+1", std::to_string(eat + 2 * d + 1) + " 3+0"}));
}

TEST(CharacterChipTest, AtARoadJunctionReachedFromTheLeftItTurnsToTheBottom) {
    AsciiBoard board(R"(
        . . .
        x . .
        . . .
    )",
                     7, characterAtX());
    road(board, 1, 0, R);
    road(board, 0, 1, B);
    // The junction is open to the top and the bottom, and both neighbours have a matching road.
    // Either turn would be possible, so the end cell shows which one is preferred.
    road(board, 1, 1, L | T | B);
    road(board, 2, 1, T);
    CharacterChip& bear = characterIn(board, 1, 0);
    // One portion pays for the step onto the junction, the second for the step off it.
    at(board, 100, [&] {
        bear.feed(board.field, nullptr);
        bear.feed(board.field, nullptr);
    });
    finish(board);
    EXPECT_EQ(&characterIn(board, 2, 1), &bear);
    EXPECT_EQ(bear.lastWalk, &Side::Bottom);
    EXPECT_EQ(walkLines(board, {"characterWalk"}).size(), 2u);
}

TEST(CharacterChipTest, APlateAheadMakesItBumpOnceAndRetrySilently) {
    // The roads of both cells connect, so the plate on the edge between them is the only thing in
    // the way.
    AsciiBoard board("x .\nplate 0,0 right", 7, characterAtX());
    road(board, 0, 0, R);
    road(board, 0, 1, L);
    CharacterChip& bear = characterIn(board, 0, 0);
    at(board, 100, [&] { bear.feed(board.field, nullptr); });
    finish(board);
    const EngineConstants& k = gameConstants();
    const std::string bump = std::to_string(100 + k.FoodConsumeTime + k.CharacterPreWalkTime);
    // The filter lets steps through as well, so a single line means one bump, no repeated report
    // for later tries and no walk at all.
    EXPECT_EQ(walkLines(board, {"onCharacterBumps", "characterWalk"}),
              (Lines{bump + " 90 onCharacterBumps(CharacterChip#1, EngineCell#1)"}));
    EXPECT_EQ(&characterIn(board, 0, 0), &bear);
}

TEST(CharacterChipTest, ATileAboveTheRoadBlocksTheStepAndOneBelowItDoesNot) {
    for (bool above : {true, false}) {
        AsciiBoard board("x .", 7, characterAtX());
        road(board, 0, 0, R);
        // The stack keeps the lowest layer on top; the road's layer is 5.
        auto* ice = new FakeTile(above ? 3 : 7);
        // A tile that does not let actions through stops the character only when it lies over the
        // road. With layer 3 it does, with layer 7 the road covers it.
        ice->actThrough = false;
        // The tile is put in before the road in both rounds, so the outcome depends on the layers
        // and not on the order of insertion.
        board.cell(0, 1)->putTile(ice);
        road(board, 0, 1, L);
        CharacterChip& bear = characterIn(board, 0, 0);
        at(board, 100, [&] { bear.feed(board.field, nullptr); });
        finish(board);
        EXPECT_EQ(walkLines(board, {"onCharacterBumps"}).size(), above ? 1u : 0u) << above;
        // In the blocked round the target cell doesn't hold the character, so the pointer is
        // compared without characterIn().
        EXPECT_EQ(board.cell(0, 1)->currentChip == &bear, !above) << above;
    }
}

TEST(CharacterChipTest, SwappedAwayItWalksBackWithoutEatingOrCounting) {
    AsciiBoard board("x a", 7, characterAtX());
    WalkRecord record(board);
    CharacterChip& bear = characterIn(board, 0, 0);
    at(board, 100, [&] {
        EXPECT_TRUE(bear.canSwap());
        // The return cell is set during startSwap() itself, not when the swap ends. That is what
        // already forbids a second swap within this same action.
        board.field.startSwap(board.cell(0, 0), board.cell(0, 1), true);
        EXPECT_EQ(bear.returnCell, board.cell(0, 0));
        EXPECT_FALSE(bear.canSwap()) << "not while it walks back";
    });
    finish(board);
    EXPECT_EQ(&characterIn(board, 0, 0), &bear);
    EXPECT_EQ(bear.returnCell, nullptr);
    // "goal" matches every mark of the record, so exactly one line means the walk back happened
    // once and raised no goal event.
    const Lines back = walkLines(board, {"characterBacktrack", "goal"});
    ASSERT_EQ(back.size(), 1u);
    // The cells as the listener first met them: the one it was swapped into first.
    EXPECT_EQ(back[0].substr(back[0].find(' ') + 1),
              "5 onChipsSwap(EngineCell#1, EngineCell#2, Chip#1, Chip#2, characterBacktrack)");
    EXPECT_TRUE(bear.canSwap());
}

TEST(CharacterChipTest, ChipsPassThroughItsCellAlongDerivedEdges) {
    // A generator into the character's cell carries on to the cell below; a column above it
    // passes through it.
    AsciiBoard top("x\n.\ngen 0,0 top", 7, characterAtX());
    // The character fills the cell under the generator, so a chip in row 1 can only have come
    // through that cell.
    finish(top);
    EXPECT_NE(top.cell(1, 0)->currentChip, nullptr);
    const std::vector<CellEdge*>& derived = characterIn(top, 0, 0).derivedEdges();
    ASSERT_EQ(derived.size(), 1u);
    // An edge derived from a generator has no source cell. It takes over the generator instead and
    // is marked as inherited.
    EXPECT_EQ(derived[0]->source, nullptr);
    EXPECT_NE(derived[0]->generator(), nullptr);
    EXPECT_EQ(derived[0]->portal, CellEdge::PORTAL_INHERITED);

    AsciiBoard middle(".\nx\n.\ngen 0,0 top", 7, characterAtX());
    finish(middle);
    EXPECT_NE(middle.cell(0, 0)->currentChip, nullptr);
    EXPECT_NE(middle.cell(2, 0)->currentChip, nullptr);
    // With a cell above, the derived edge joins the two neighbours of the character, from row 0
    // straight to row 2.
    const std::vector<CellEdge*>& through = characterIn(middle, 1, 0).derivedEdges();
    ASSERT_EQ(through.size(), 1u);
    EXPECT_EQ(through[0]->source, middle.cell(0, 0));
    EXPECT_EQ(through[0]->target, middle.cell(2, 0));
    EXPECT_TRUE(through[0]->derived);
}

TEST(CharacterChipTest, CellsAndTheCharacterMayGoInEitherOrderWithoutADoubleFree) {
    for (bool characterFirst : {true, false}) {
        // The board is held by pointer so that the test can choose whether it goes before or after
        // the character.
        auto board = std::make_unique<AsciiBoard>(".\nx\n.\ngen 0,0 top", 7, characterAtX());
        finish(*board);
        CharacterChip* bear = &characterIn(*board, 1, 0);
        ASSERT_EQ(bear->derivedEdges().size(), 1u);
        CellEdge* derived = bear->derivedEdges()[0];
        EXPECT_EQ(derived->refs(), 2) << "the graph's reference and the character's";
        // Once extracted, the character no longer goes with the board, so the test has to dispose
        // of it in both orders.
        board->cell(1, 0)->extractChip(board->field);
        if (characterFirst) {
            EXPECT_NO_THROW(bear->dispose());
            EXPECT_NO_THROW(board.reset());
        } else {
            EXPECT_NO_THROW(board.reset());
            EXPECT_NO_THROW(bear->dispose());
        }
    }
}

TEST(CharacterChipTest, ASnapshotKeepsBothWalkSidesAndTheReturnCellButNoFood) {
    AsciiBoard board("x a", 7, characterAtX());
    CharacterChip& bear = characterIn(board, 0, 0);
    bear.lastWalk = &Side::Bottom;
    bear.nextWalk = &Side::Left;
    bear.returnCell = board.cell(0, 1);
    // The food level is set to a value other than 0 so that its absence from the saved keys and
    // the 0 in the copy mean something.
    bear.foodLevel = 2;
    // Sides are saved by index, which is not the road mask: Bottom is 2 here and 8 in a mask, Left
    // is 4 here and 1 in a mask.
    EXPECT_EQ(savedKeys(bear), R"({"last_walk":2,"next_walk":4,"return":{"r":0,"c":1}})");
    Chip* back = roundTrip(board.engine, bear);
    auto* copy = dynamic_cast<CharacterChip*>(back);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->lastWalk, &Side::Bottom);
    EXPECT_EQ(copy->nextWalk, &Side::Left);
    EXPECT_EQ(copy->returnCell, board.cell(0, 1));
    EXPECT_EQ(copy->getFoodLevel(), 0);
    // The restored chip was never put into a cell, so nothing else would dispose of it.
    back->dispose();
    bear.returnCell = nullptr;

    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // 8 is the first index past the valid range of 0 to 7, so this checks the boundary itself.
    store.storeInt("next_walk", 8);
    store.finalize();
    // Writing moved the position, so it goes back to the start before the reader takes the buffer.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    try {
        engine::ChipRegistry::Make(board.engine, "character", reader);
        // Reached only if the bad index is accepted. An exception of another type passes the
        // handler below and fails the test too.
        ADD_FAILURE() << "read";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_character_side");
        EXPECT_EQ(e.why(), "Character side index 8 is outside 0 to 7");
    }
}

TEST(CharacterChipTest, TheRoadWalkGoalCountsStepsAndTheFoodLeftOnTheBoard) {
    AsciiBoard board("x . .", 7, characterAtX());
    TaskType& walk = *TaskTypeRegistry::Get(TaskTypeID::Walk);
    CharacterChip& bear = characterIn(board, 0, 0);
    // Called directly, without a walk: the step event counts one, while the destruction of the
    // character counts nothing.
    EXPECT_EQ(walk.onChipGoalEvent(board.field, GoalEventType::CharacterWalks, &bear), 1);
    EXPECT_EQ(walk.onChipGoalEvent(board.field, GoalEventType::ChipDestroy, &bear), 0);
    EXPECT_EQ(walk.countGoalsChip(&bear), 0);
    // Only isFood() sets this chip apart, so being counted cannot depend on a concrete food class.
    // It lives on the stack, hence the empty dispose().
    struct Food final : Chip {
        void dispose() override {}
        bool isFood() const override { return true; }
    };
    Food food;
    EXPECT_EQ(walk.countGoalsChip(&food), 1);

    // Two steps paid with food, and a walk back that counts nothing.
    GoalTask* task = GoalTask::Make(&walk, 5, 0, false);
    // The task is added before the run so that it hears both steps. The direct calls above came
    // before it existed and leave its count at 0.
    board.engine.taskList().addTask(task);
    road(board, 0, 0, R);
    road(board, 0, 1, L | R);
    road(board, 0, 2, L);
    at(board, 100, [&] {
        bear.feed(board.field, nullptr);
        bear.feed(board.field, nullptr);
    });
    finish(board);
    EXPECT_EQ(&characterIn(board, 0, 2), &bear);
    EXPECT_EQ(task->current, 2);
}

}  // namespace
