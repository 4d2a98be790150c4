/*
 * Drives SpecialGeneration on small ASCII boards and checks the pieces it gives as well as the
 * bookkeeping behind them. Placement tests add an enabled state with addState, run it through
 * apply() for spawn mode or GenerateRig's request() for generate mode, and read the accumulator
 * and count back through the returned reference. Where random draws matter, the engine's RNG is
 * copied before the call, the expected draws are replayed on the copy and sameState compares the
 * two, so an extra or missing draw fails the test. In the numbers used here 10000 accumulator
 * units buy one piece. The closing tests build the state list from a level, or save it and read it
 * back.
 */
#include "match3/engine/field/generator/SpecialGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/CellTag.h"
#include "match3/level/Level.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;
using match3::testing_io::JsonRead;
using match3::testing_io::storedJson;

namespace {

using Type = SpecialGeneratorType;
using Mode = SpecialGeneratorMode;
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// 'x' stands for a diamond, so that a board can start with pieces present.
AsciiBoard::ChipFactory diamondsForX() {
    // The factory makes the coloured chips too, not just the diamonds, so it has to handle both
    // kinds of slot: a negative one for a character that is no colour, and a colour index
    // otherwise. "x a" therefore starts with one diamond and one normal chip.
    return [](Field& field, EngineCell&, int32_t slot) -> Chip* {
        if (slot < 0)
            return DiamondChip::Make(field);
        return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
    };
}

// The board's list holds the very object made here, not a copy, which is why tests can change the
// returned reference after adding it and read its accumulator after a pass. The reference must not
// be used once the list has been reset. The default count of -1 puts no cap on the pieces, while a
// count of 0 means the generator is finished.
SpecialGeneratorState& addState(AsciiBoard& board, const SpecialGeneratorType& type,
                                const SpecialGeneratorMode& mode, int32_t max, int32_t percent,
                                int32_t count = -1) {
    SpecialGeneratorState* state = SpecialGeneratorState::Make(type, mode, max, percent, count);
    // Set by hand so that the state takes part in passes; the save test turns it off again to
    // check that the flag is stored.
    state->enabled = true;
    board.field.specialGeneration().addGenerator(state);
    return *state;
}

// Looks at incomingChip rather than currentChip, so a piece counts as soon as a pass has assigned
// it to a cell, without the board having to play a move first. Cells with no incoming chip are
// skipped.
int32_t diamondsOn(const AsciiBoard& board) {
    int32_t n = 0;
    for (EngineCell* cell : board.field.activeCells)
        n += cell->incomingChip && cell->incomingChip->isDiamond() ? 1 : 0;
    return n;
}

// Both generators come in by value, so the draws made for the comparison advance copies and leave
// the board's own sequence untouched. Two draws of 32 bits are compared, since a single equal
// value would be weaker evidence that both stand at the same point.
bool sameState(EngineRNG a, EngineRNG b) {
    return a.next(32) == b.next(32) && a.next(32) == b.next(32);
}

// Matches a part of a recorded line, so callers can name the event alone and need not know which
// arguments the listener writes after it.
bool heard(const AsciiBoard& board, const std::string& call) {
    const std::vector<std::string>& lines = board.listener.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(call) != std::string::npos;
    });
}

TEST(SpecialGenerationTest, NothingOnTheBoardRaisesTheAccumulatorToOnePieceAfterADraw) {
    // Three pieces are missing, so the pass adds 3 * 2500 = 7500, which is short of a piece. With
    // no diamond on the board that is raised to 10000, and the piece is then certain and uses the
    // whole accumulator. The single cell leaves no tie to break, so the chance draw is the only
    // one.
    AsciiBoard board("a");
    SpecialGeneratorState& state = addState(board, Type::Diamonds, Mode::Spawn, 3, 2500);
    // A copy taken before the pass; drawing from it predicts the board's RNG without moving it.
    EngineRNG expected = board.engine.rng();
    expected.nextInt(SpecialGeneratorState::FullCount);
    EXPECT_TRUE(board.field.specialGeneration().apply());
    EXPECT_EQ(diamondsOn(board), 1);
    EXPECT_EQ(state.accumulator, 0);
    EXPECT_TRUE(sameState(board.engine.rng(), expected)) << "one chance draw, no tie draws";
    EXPECT_TRUE(heard(board, "onSpecialGeneratorGenerationBegin"));
    EXPECT_TRUE(heard(board, "onSpecialGeneratorGenerationEnd"));
}

TEST(SpecialGenerationTest, OnePresentGivesHalfAPieceAndTheNextPassCompletesIt) {
    bool placedAtOnce = false;
    bool placedNext = false;
    // One diamond of three is present, so a pass adds 2 * 2500 = 5000, an even chance of a piece.
    // A range of seeds is run so that both outcomes turn up.
    for (int32_t seed = 1; seed <= 24; ++seed) {
        AsciiBoard board("x a", seed, diamondsForX());
        SpecialGeneratorState& state = addState(board, Type::Diamonds, Mode::Spawn, 3, 2500);
        EngineRNG predict = board.engine.rng();
        // The same draw that apply() will make, taken from a copy: a value from 0 to 4999 places
        // the piece at once, 5000 to 9999 leaves it for the next pass.
        const bool lucky = predict.nextInt(SpecialGeneratorState::FullCount) < 5000;
        EXPECT_EQ(board.field.specialGeneration().apply(), lucky) << seed;
        if (lucky) {
            placedAtOnce = true;
            EXPECT_EQ(state.accumulator, 0) << seed;
            EXPECT_EQ(diamondsOn(board), 2) << seed;
            continue;
        }
        // The failed draw keeps its 5000 units. The second pass adds another 5000 and reaches
        // exactly 10000, which any value below FullCount satisfies, yet the draw is still made and
        // has to be replayed on the copy.
        placedNext = true;
        EXPECT_EQ(state.accumulator, 5000) << seed;
        EXPECT_EQ(diamondsOn(board), 1) << seed;
        EngineRNG again = board.engine.rng();
        again.nextInt(SpecialGeneratorState::FullCount);
        EXPECT_TRUE(board.field.specialGeneration().apply()) << seed;
        EXPECT_EQ(state.accumulator, 0) << seed;
        EXPECT_EQ(diamondsOn(board), 2) << seed;
        EXPECT_TRUE(sameState(board.engine.rng(), again)) << "a certain piece still draws";
    }
    // Without these two checks the loop would also pass if every seed took the same branch,
    // leaving the other one untested.
    EXPECT_TRUE(placedAtOnce);
    EXPECT_TRUE(placedNext);
}

TEST(SpecialGenerationTest, ARemainderAboveAPieceStaysUntilNothingIsMissing) {
    AsciiBoard board("a");
    // One missing piece adds 30000 units. That is more than a piece, so it is placed without a
    // chance draw and 20000 remain.
    SpecialGeneratorState& state = addState(board, Type::Diamonds, Mode::Spawn, 1, 30000);
    const EngineRNG before = board.engine.rng();
    EXPECT_TRUE(board.field.specialGeneration().apply());
    EXPECT_EQ(diamondsOn(board), 1);
    EXPECT_EQ(state.accumulator, 20000);
    EXPECT_TRUE(sameState(board.engine.rng(), before)) << "whole pieces need no draw";
    // The diamond placed above now fills the maximum of 1. A pass with nothing missing places
    // nothing and clears the accumulator, so the 20000 left over can't turn into a burst of pieces
    // later.
    EXPECT_FALSE(board.field.specialGeneration().apply());
    EXPECT_EQ(state.accumulator, 0);
}

TEST(SpecialGenerationTest, ACountCapsThePiecesAndFallsWithEachOne) {
    AsciiBoard board("a a a");
    // Three pieces are missing and 3 * 30000 units would pay for all of them, with a cell for
    // each, so the count of 2 is what limits the pass. Each placed piece takes one off the count.
    SpecialGeneratorState& state = addState(board, Type::Diamonds, Mode::Spawn, 3, 30000, 2);
    EXPECT_TRUE(board.field.specialGeneration().apply());
    EXPECT_EQ(diamondsOn(board), 2);
    EXPECT_EQ(state.count, 0);
    EXPECT_FALSE(board.field.specialGeneration().apply()) << "a finished generator is skipped";
    EXPECT_EQ(diamondsOn(board), 2);
}

TEST(SpecialGenerationTest, AStoneGeneratorNeverPlacesAndTheGenerateModeNeverSpawns) {
    AsciiBoard board("a a a");
    // Two missing pieces add 60000 units. The cost of both, 20000, is taken off before the first
    // is tried, so the failure leaves 40000 and not 50000.
    SpecialGeneratorState& stone = addState(board, Type::Stone, Mode::Spawn, 2, 30000);
    addState(board, Type::Diamonds, Mode::Generate, 2, 30000);
    // The stone's first piece chooses among three tied cells (draws with bounds 2 and 3), then
    // fails, which ends its pass; the generate-mode state draws nothing.
    EngineRNG expected = board.engine.rng();
    // The tied cells are chosen among while they are being scanned: the second candidate draws
    // with bound 2 and the third with bound 3, the first needing no draw. The order matters, as
    // swapped bounds would leave the copy in step but describe another choice.
    expected.nextInt(2);
    expected.nextInt(3);
    // Copied before the pass, because the state's generator is a separate one from the engine's
    // and is compared on its own below.
    const kestrel::JavaLCG stoneRng = stone.rng;
    EXPECT_FALSE(board.field.specialGeneration().apply());
    EXPECT_EQ(diamondsOn(board), 0);
    EXPECT_FALSE(heard(board, "onSpecialGeneratorGenerationBegin"));
    EXPECT_TRUE(sameState(board.engine.rng(), expected));
    EXPECT_EQ(stone.accumulator, 40000) << "two pieces were due; the pass ended at the first";
    kestrel::JavaLCG a = stone.rng;
    kestrel::JavaLCG b = stoneRng;
    EXPECT_EQ(a.next(32), b.next(32)) << "the state's own generator is not drawn";
}

// Sets up a request as the flow would make it: a filled cell at 0,0 fed by a generator from above,
// and an empty cell at 0,1 whose reach type decides whether more requests are to be expected. A
// chip that request() returns belongs to the test, which disposes of it.
struct GenerateRig {
    GenerateRig() : board("a .\ngen 0,0 top") {
        edge = board.cell(0, 0)->ingoingFirst;
        // Edges that come from another cell have a source; the generator's edge has none. The walk
        // stops at that edge, or at null if there is no such edge.
        while (edge && edge->source)
            edge = edge->nextIngoing;
    }
    Chip* request(bool probablyLast) {
        // Another cell the flow can still fill, waiting for a chip, means more requests come.
        board.cell(0, 1)->reachType =
            probablyLast ? EngineCell::REACH_NONE : EngineCell::REACH_SELF;
        return board.field.specialGeneration().generate(*board.cell(0, 0), nullptr, *edge,
                                                        board.field.colorSet().atIndex(2));
    }
    AsciiBoard board;
    CellEdge* edge = nullptr;
};

TEST(SpecialGenerationTest, AGenerateRequestAddsATenthWithoutTheFraction) {
    GenerateRig rig;
    // request() dereferences the edge, so this has to be established before the first request.
    ASSERT_NE(rig.edge, nullptr);
    // A request adds a tenth of the percentage in whole numbers: 5 / 10 gives 0, so any number of
    // such requests leaves the accumulator where it was.
    SpecialGeneratorState& state = addState(rig.board, Type::Diamonds, Mode::Generate, 1, 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.request(false), nullptr);
    EXPECT_EQ(state.accumulator, 0) << "half a unit is dropped every time";
    // With no other cell waiting, this may be the last chance to reach the maximum of 1. The
    // accumulator is raised to a full piece despite standing at 0, and handing the piece out
    // brings it back to 0.
    Chip* chip = rig.request(true);
    ASSERT_NE(chip, nullptr) << "none present and the last cell waiting forces a piece";
    EXPECT_TRUE(chip->isDiamond());
    EXPECT_EQ(state.accumulator, 0);
    chip->dispose();
}

TEST(SpecialGenerationTest, GenerateModeMakesEachTypeWithTheEdgeColour) {
    // An empty id marks a type that gives no chip in this mode. Types are held by pointer, so the
    // table refers to the shared type objects themselves.
    const struct {
        const SpecialGeneratorType* type;
        std::string id;
        bool fishy;
    } cases[] = {
        {&Type::Fish, "normal", true},  {&Type::WaterFish, "waterfish", false},
        {&Type::Food_3, "food", false}, {&Type::Diamonds, "diamond", false},
        {&Type::GoldTile, "", false},   {&Type::Stone, "", false},
    };
    for (const auto& c : cases) {
        GenerateRig rig;
        // A tenth of 200000 is 20000, more than a whole piece, so the outcome depends on the type
        // alone and not on chance.
        addState(rig.board, *c.type, Mode::Generate, 1, 200000);
        Chip* chip = rig.request(false);
        if (c.id.empty()) {
            EXPECT_EQ(chip, nullptr) << c.type->id;
            continue;
        }
        ASSERT_NE(chip, nullptr) << c.type->id;
        EXPECT_EQ(chip->getID(), c.id);
        const auto* mundane = dynamic_cast<const MundaneChip*>(chip);
        // A fish is a normal chip with a mark on it, so the id can't tell it from a plain one and
        // the mark is checked as well. For chips that aren't mundane the cast gives null and the
        // expression is false, as the table expects.
        EXPECT_EQ(mundane && mundane->fishy, c.fishy) << c.type->id;
        // Chips without a colour are left out of the comparison, but a fish must have one: a null
        // colour there fails instead of being skipped.
        if (chip->getColor() || c.fishy) {
            EXPECT_EQ(chip->getColor(), rig.board.field.colorSet().atIndex(2)) << c.type->id;
        }
        if (const auto* food = dynamic_cast<const FoodChip*>(chip)) {
            // Levels count from 0, so the third food type has level 2.
            EXPECT_EQ(food->level, 2);
        }
        chip->dispose();
    }
}

TEST(SpecialGenerationTest, TheFirstStateThatGivesAPieceEndsTheRequest) {
    GenerateRig rig;
    // States are asked in the order they were added. The first gains 5000 / 10 = 500 and gives
    // nothing, the second gains 20000 and pays 10000 for its piece. Had the third been asked it
    // would hold units of its own, so its 0 shows that the request had ended.
    SpecialGeneratorState& first = addState(rig.board, Type::Diamonds, Mode::Generate, 1, 5000);
    SpecialGeneratorState& second = addState(rig.board, Type::Food_1, Mode::Generate, 1, 200000);
    SpecialGeneratorState& third = addState(rig.board, Type::WaterFish, Mode::Generate, 1, 50000);
    Chip* chip = rig.request(false);
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isFood());
    EXPECT_EQ(first.accumulator, 500) << "asked first, short of a piece";
    EXPECT_EQ(second.accumulator, 10000);
    EXPECT_EQ(third.accumulator, 0) << "not asked";
    chip->dispose();
}

TEST(SpecialGenerationTest, AReachedScoreGoalStopsGenerateModeButNotSpawnMode) {
    GenerateRig rig;
    SpecialGeneratorState& generate =
        addState(rig.board, Type::Diamonds, Mode::Generate, 1, 200000);
    SpecialGeneratorState& spawn = addState(rig.board, Type::GoldTile, Mode::Spawn, 1, 30000);
    // A goal of one point is met by the single point added next. Both states have ample units for
    // a piece, so a missing chip can only be due to the goal.
    rig.board.engine.env().scoreGoal = 1;
    rig.board.field.addScore(1, nullptr, nullptr, nullptr);
    ASSERT_TRUE(rig.board.engine.isScoreGoalReached());
    EXPECT_EQ(rig.request(false), nullptr);
    EXPECT_EQ(generate.accumulator, 0) << "not even asked";
    // The spawn state gains 30000 and pays for one gold tile, which leaves the 20000 checked
    // below.
    EXPECT_TRUE(rig.board.field.specialGeneration().apply());
    EXPECT_EQ(spawn.accumulator, 20000);
}

// A custom generator's pieces come from its sequence and are counted by its counter tasks.
TEST(SpecialGenerationTest, ACustomGeneratorPlacesAndHandsOutItsSequence) {
    {
        AsciiBoard board(". .");
        SpecialGeneratorState& custom = addState(board, Type::Custom1, Mode::Spawn, 1, 30000);
        // The sequence decides what is placed, the tasks decide what counts as present; here both
        // name the purple chip, so a placed piece is counted against the maximum of 1.
        custom.sequence = sequence::GeneratorParser::Instance().parse("1");
        custom.fillTasksFrom("purple");
        EXPECT_EQ(board.field.specialGeneration().countOnBoard(custom), 0);
        EXPECT_TRUE(board.field.specialGeneration().apply());
        // The two null tests differ exactly when one cell has a chip and the other has none. Which
        // cell it is depends on the tie draw, so the test doesn't fix it.
        EXPECT_NE(board.cell(0, 0)->incomingChip == nullptr,
                  board.cell(0, 1)->incomingChip == nullptr)
            << "one piece in one of the two empty cells";
        EXPECT_EQ(board.field.specialGeneration().countOnBoard(custom), 1);
        EXPECT_FALSE(board.field.specialGeneration().apply()) << "nothing missing any more";
        EXPECT_EQ(custom.accumulator, 0);
    }
    {
        GenerateRig rig;
        SpecialGeneratorState& custom =
            addState(rig.board, Type::Custom2, Mode::Generate, 3, 200000);
        custom.sequence = sequence::GeneratorParser::Instance().parse("1");
        custom.fillTasksFrom("purple");
        // The sequence holds a single step, so the second request finds it used up and has to
        // start it over to deliver another chip.
        for (int i = 0; i < 2; ++i) {
            Chip* chip = rig.request(false);
            ASSERT_NE(chip, nullptr) << "the sequence starts again once it ran out";
            EXPECT_EQ(chip->getID(), "normal");
            EXPECT_NE(chip->getColor(), nullptr);
            chip->dispose();
        }
    }
}

// The accumulator stops at the 32-bit maximum; wrapping would make it negative and stop the
// generator for good.
TEST(SpecialGenerationTest, TheAccumulatorSaturatesInsteadOfWrapping) {
    {
        GenerateRig rig;
        SpecialGeneratorState& state = addState(rig.board, Type::Diamonds, Mode::Generate, 1, 1000);
        // A tenth of 1000 adds 100 units to a value 5 short of the limit. The sum is held at the
        // limit, and the piece handed out then takes 10000 off it.
        state.accumulator = Max32 - 5;
        Chip* chip = rig.request(false);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(state.accumulator, Max32 - SpecialGeneratorState::FullCount);
        chip->dispose();
    }
    {
        AsciiBoard board("x a", 7, diamondsForX());
        SpecialGeneratorState& state = addState(board, Type::Diamonds, Mode::Spawn, 2, 10000);
        // One of two diamonds is missing, so the pass adds 10000 and meets the limit in the same
        // way. Spawn mode does its own sum, hence the second case.
        state.accumulator = Max32 - 5;
        EXPECT_TRUE(board.field.specialGeneration().apply());
        EXPECT_EQ(state.accumulator, Max32 - SpecialGeneratorState::FullCount);
        EXPECT_EQ(diamondsOn(board), 2);
    }
}

TEST(SpecialGenerationTest, CellPrioritiesFollowWhatTheCellHolds) {
    AsciiBoard board("a . a .");
    Field& field = board.field;
    SpecialGeneration& gen = field.specialGeneration();
    EngineCell& plain = *board.cell(0, 0);
    EngineCell& empty = *board.cell(0, 1);
    EngineCell& food = *board.cell(0, 3);
    food.putChip(field, FoodChip::Make(field, 0));
    EngineCell& fishy = *board.cell(0, 2);
    // The cast relies on the board's letters making mundane chips; the mark turns this cell into
    // one that already holds a fish.
    dynamic_cast<MundaneChip*>(fishy.currentChip)->makeFishy();
    // A higher number is preferred and 0 rules the cell out. A fish would rather mark a plain chip
    // (3) than fill an empty cell (2) or replace food (1), and it can't go where a fish already
    // is.
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::Fish, nullptr), 3);
    EXPECT_EQ(gen.getEgliblilityForGeneration(empty, Type::Fish, nullptr), 2);
    EXPECT_EQ(gen.getEgliblilityForGeneration(food, Type::Fish, nullptr), 1);
    EXPECT_EQ(gen.getEgliblilityForGeneration(fishy, Type::Fish, nullptr), 0);
    EXPECT_EQ(gen.getEgliblilityForGeneration(food, Type::Food_2, nullptr), 0);
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::Diamonds, nullptr), 2);
    EXPECT_EQ(gen.getEgliblilityForGeneration(empty, Type::Custom1, nullptr), 3);
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::Custom1, nullptr), 2);
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::Stone, nullptr), 2);
    // The tile goes on after the plain cell's other priorities were read, since it changes the
    // answers: a second gold tile and a custom piece are both ruled out there.
    plain.putTile(TileEngineGold::Make(field, 0));
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::GoldTile, nullptr), 0);
    EXPECT_EQ(gen.getEgliblilityForGeneration(plain, Type::Custom2, nullptr), 0);
    EXPECT_EQ(gen.getEgliblilityForGeneration(empty, Type::GoldTile, nullptr), 2);
    // This tag is never added to the level, so the test disposes of it itself. The cell's list is
    // cleared first, or it would keep a pointer to a tag that is gone.
    CellTag* tag = CellTag::Make(std::string("SpecialGen"));
    EXPECT_EQ(gen.getEgliblilityForGeneration(empty, Type::Diamonds, tag), 0);
    empty.tags.push_back(tag);
    EXPECT_EQ(gen.getEgliblilityForGeneration(empty, Type::Diamonds, tag), 2);
    empty.tags.clear();
    tag->dispose();

    // The fish prefers the one plain chip left unmarked over the empty cell: no tie draw.
    SpecialGeneratorState& fish = addState(board, Type::Fish, Mode::Spawn, 2, 30000);
    // The one fish counted is the chip marked above. The plain cell still wins for a fish although
    // it now carries a gold tile.
    EXPECT_EQ(gen.countOnBoard(fish), 1);
    EXPECT_EQ(gen.findCellForGeneration(Type::Fish, nullptr), &plain);
}

TEST(SpecialGenerationTest, FoodTypesCountTheSameFoodInLevels) {
    AsciiBoard board(". a");
    Field& field = board.field;
    // Level 2 counts as 2 + 1 = 3, whichever food type asks, so one grown food fills three places
    // of a generator's maximum.
    board.cell(0, 0)->putChip(field, FoodChip::Make(field, 2));
    SpecialGeneratorState& low = addState(board, Type::Food_1, Mode::Spawn, 5, 0);
    SpecialGeneratorState& high = addState(board, Type::Food_3, Mode::Spawn, 5, 0);
    SpecialGeneratorState& diamonds = addState(board, Type::Diamonds, Mode::Spawn, 5, 0);
    EXPECT_EQ(field.specialGeneration().countOnBoard(low), 3);
    EXPECT_EQ(field.specialGeneration().countOnBoard(high), 3);
    EXPECT_EQ(field.specialGeneration().countOnBoard(diamonds), 0);
}

TEST(SpecialGenerationTest, TheLevelsGeneratorsAreBuiltInIdOrderWithTheirTags) {
    AsciiBoard board("a");
    Level& level = *board.instance.level;
    CellTag* special = CellTag::Make(std::string("SpecialGen"));
    level.tags.add(special);
    // The generators are requested as Fish, Diamonds, Custom2, which is not the order expected in
    // the list, so a list kept in order of request would fail.
    level.getSpecialGenerator(Type::Fish).tag = "  ";
    level.getSpecialGenerator(Type::Diamonds).tag = "Elsewhere";
    SpecialGenerator& custom = level.getSpecialGenerator(Type::Custom2);
    custom.mode = &Mode::Spawn;
    // The two spaces are deliberate input: the gap between them must not produce a task or a
    // warning of its own, so "nosuch" alone is reported.
    custom.counters = "red  nosuch";
    custom.sequence = "1, 2";
    SpecialGeneration& gen = board.field.specialGeneration();
    gen.reset();
    // Copied after reset() and before the build, as each state is seeded from one 31-bit draw of
    // the engine's RNG, in list order. Building the states in another order would give them
    // different seeds and so change how a level plays.
    EngineRNG predict = board.engine.rng();
    testing_support::LogCapture log;
    gen.initializeFromLevel();
    ASSERT_EQ(gen.states().size(), 3u);
    const SpecialGeneratorType* order[] = {&Type::Custom2, &Type::Diamonds, &Type::Fish};
    for (size_t i = 0; i < 3; ++i) {
        const SpecialGeneratorState& state = *gen.states()[i];
        EXPECT_EQ(state.type, order[i]);
        EXPECT_TRUE(state.enabled);
        kestrel::JavaLCG seeded;
        seeded.initialize(0, predict.next(31));
        // Drawn from a copy because the states are reached here through const references.
        kestrel::JavaLCG copy = state.rng;
        EXPECT_EQ(copy.next(32), seeded.next(32)) << state.type->id;
    }
    const SpecialGeneratorState& first = *gen.states()[0];
    EXPECT_EQ(first.mode, &Mode::Spawn);
    EXPECT_EQ(first.tag, special) << "no tag text: the level's SpecialGen tag";
    ASSERT_NE(first.sequence, nullptr);
    ASSERT_EQ(first.tasks.size(), 1u);
    EXPECT_EQ(first.tasks[0]->id(), "red");
    EXPECT_EQ(gen.states()[1]->tag, nullptr) << "a tag the level does not have: every cell";
    EXPECT_EQ(gen.states()[2]->tag, special) << "blank text";
    EXPECT_EQ(gen.getGeneratorIndex(*gen.states()[2]), 2);
    EXPECT_EQ(gen.getByIndex(3), nullptr);
    std::vector<std::string> warnings;
    // Other senders may log during the build, so just the generator's own lines are kept. Each is
    // joined from level, template and final text, which checks the placeholder as well as its
    // replacement.
    for (const auto& line : log.lines) {
        if (line.sender == "specialgen")
            warnings.push_back(line.level + " " + line.tmpl + " " + line.text);
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "warning No such counter task '$(task)' No such counter task 'nosuch'"}));
}

TEST(SpecialGenerationTest, ALevelSequenceWhoseSnailHoldsNothingIsRefused) {
    AsciiBoard board("a");
    SpecialGenerator& custom = board.instance.level->getSpecialGenerator(Type::Custom3);
    custom.mode = &Mode::Spawn;
    // The snail sits in a bag inside a list, so the check has to search the whole tree, not just
    // its top.
    custom.sequence = "1, [2, snail]";
    SpecialGeneration& gen = board.field.specialGeneration();
    gen.reset();
    try {
        gen.initializeFromLevel();
        FAIL() << "built";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(std::string(e.code()), "invalid_generator");
        EXPECT_EQ(e.why(), "Special generator custom3: doesn't have generator for snail");
    }
    // The failure comes before the state is added, so no half-built generator stays in the list.
    EXPECT_TRUE(gen.states().empty());
}

TEST(SpecialGenerationTest, TheListSavesAndReadsBackByteForByte) {
    AsciiBoard board("a");
    Level& level = *board.instance.level;
    level.tags.add(CellTag::Make(std::string("One")));
    level.tags.add(CellTag::Make(std::string("Two")));
    SpecialGeneration& gen = board.field.specialGeneration();
    SpecialGeneratorState& custom = addState(board, Type::Custom1, Mode::Spawn, 4, 2500, 7);
    custom.sequence = sequence::GeneratorParser::Instance().parse("1, 2");
    custom.fillTasksFrom("red");
    // The tag is stored as its position in the level's tags, here 1, and not by name. Reading
    // therefore needs the same level with its tags in the same order.
    custom.tag = &level.tags.getAt(1);
    custom.accumulator = 1234;
    custom.rng.initialize(5, 6);
    SpecialGeneratorState& stone = addState(board, Type::Stone, Mode::Generate, 0, 0);
    stone.enabled = false;
    // Saved before reset(), which drops both states; their references are not used after that.
    const std::string saved = storedJson([&](kestrel::IStore& s) { gen.save(s); });
    EXPECT_NE(saved.find("\"tag\":1"), std::string::npos) << saved;
    gen.reset();
    JsonRead in(saved);
    gen.read(in.reader);
    ASSERT_EQ(gen.states().size(), 2u);
    EXPECT_EQ(gen.states()[0]->tag, &level.tags.getAt(1));
    EXPECT_FALSE(gen.states()[1]->enabled);
    // Saving again compares every stored field at once, including the accumulator, count and
    // random state that have no check of their own.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { gen.save(s); }), saved);
}

TEST(SpecialGenerationTest, ADamagedRecordIsRefusedByNameAndAddsNothing) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"gens":[{"mode":"spawn"}]})", "Invalid special generator"},
        {R"({"gens":[{"type":"fish","mode":"sometimes"}]})", "Invalid special generator"},
        {R"({"gens":[{"type":"fish","mode":"spawn"},{"type":"tile","mode":"spawn","tag":1}]})",
         "Invalid special generator: tag index 1 is outside -1 to 0"},
        {R"({"gens":[{"type":"fish","mode":"spawn","tag":-2}]})",
         "Invalid special generator: tag index -2 is outside -1 to 0"},
    };
    // The level has a single tag, so 0 is its one valid index and -1 stands for no tag. In the
    // third record a good entry comes before the bad one, and the list must still end up empty:
    // entries are added after all have been read, or not at all.
    for (const auto& c : cases) {
        AsciiBoard board("a");
        board.instance.level->tags.add(CellTag::Make(std::string("One")));
        JsonRead in(c.json);
        try {
            board.field.specialGeneration().read(in.reader);
            ADD_FAILURE() << c.json;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_specialgen");
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(board.field.specialGeneration().states().empty()) << c.json;
    }
}

}  // namespace
