/*
 * Checks the generator that stands on an edge leading into the visible frame and speaks for what
 * lies behind it. It is given counts of the upstream generators and of the waiting chips, and from
 * these it picks a colour when an arriving chip needs one. Some tests make one by hand on an edge
 * and fill its counts; others let the field's rescan place and count them. Random choices are
 * predicted on a copy of the engine's generator taken just before the call. The last test follows
 * the count, shared by all boards, of edges that have both a source and a producer.
 */
#include "match3/engine/field/generator/PseudoGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/SpecialGeneratorState.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Side.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Weights = std::array<int32_t, 8>;

// Each generator with a weight adds 100000, shared out in proportion to its weights: 1,1 and
// 200,200 both give 50000 to slots 0 and 1, which makes 100000 each and 200000 in total. The
// generator with only zero weights adds nothing.
TEST(PseudoGeneratorTest, UpstreamGeneratorsCountAlikeAndChipsCountByColour) {
    AsciiBoard board(R"(
        a
        .
        gen 0,0 top w=1,1,0,0,0,0
        gen 0,0 left w=200,200,0,0,0,0
        gen 0,0 right w=0,0,0,0,0,0
    )");
    CellEdge* edge = board.cell(1, 0)->ingoingFirst;
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(edge->source, nullptr);
    PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
    // Make has already attached the new generator to the edge; dispose undoes this at the end of
    // the test.
    EXPECT_EQ(edge->generator(), pseudo);
    EXPECT_EQ(pseudo->edges, (std::vector<CellEdge*>{edge}));
    for (const Side* side : {&Side::Top, &Side::Left, &Side::Right})
        pseudo->countGenerator(*board.field.generators().find(0, 0, *side));
    EXPECT_EQ(pseudo->colorWeights, (Weights{100000, 100000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pseudo->totalWeight, 200000);
    pseudo->countSingle(board.cell(0, 0)->currentChip->getColor());
    // A chip without a colour passes null here, and neither the slots nor the total may change.
    pseudo->countSingle(nullptr);
    EXPECT_EQ(pseudo->colorInstances, (Weights{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pseudo->totalInstances, 1);
    EXPECT_FALSE(pseudo->willGenerate(board.field, *edge));
    pseudo->dispose();
    EXPECT_EQ(edge->generator(), nullptr);
}

// The column's top two cells lie outside the frame: the edge into the frame gets the pseudo
// generator, which counts both chips behind it and the generator feeding them.
constexpr const char* Column = R"(
    b
    a
    .
    gen 0,0 top w=0,0,0,4,0,0
    frame 2,0 2,0
)";

CellEdge* entryEdge(AsciiBoard& board) {
    // Skips edges without a source, such as a generator's own, and returns the first that comes
    // from another cell. The result is null if there is none, so callers check it before use.
    for (CellEdge* edge = board.cell(2, 0)->ingoingFirst; edge; edge = edge->nextIngoing) {
        if (edge->source)
            return edge;
    }
    return nullptr;
}

// Both arguments are copies, so comparing does not advance the engine's generator. The second
// output makes a chance match of different states less likely.
bool sameState(EngineRNG a, EngineRNG b) {
    return a.next(32) == b.next(32) && a.next(32) == b.next(32);
}

TEST(PseudoGeneratorTest, TheFieldPutsOneOnEveryEdgeEnteringTheFrame) {
    AsciiBoard board(Column);
    board.field.rescanGenerators();
    CellEdge* edge = entryEdge(board);
    ASSERT_NE(edge, nullptr);
    auto* pseudo = dynamic_cast<PseudoGenerator*>(edge->generator());
    ASSERT_NE(pseudo, nullptr);
    // The chips a and b behind the edge fill slots 0 and 1, while the generator's lone weight of 4
    // in slot 3 is scaled up to the full 100000.
    EXPECT_EQ(pseudo->colorInstances, (Weights{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pseudo->colorWeights, (Weights{0, 0, 0, 100000, 0, 0, 0, 0}));
    // A rebuild gives the edge a fresh one with the same counts.
    board.field.rescanGenerators();
    auto* again = dynamic_cast<PseudoGenerator*>(edge->generator());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->colorInstances, pseudo->colorInstances);
    EXPECT_EQ(again->totalWeight, 100000);
}

TEST(PseudoGeneratorTest, ColourChoiceDrawsOnTheEngineGenerator) {
    AsciiBoard board(Column);
    Field& field = board.field;
    CellEdge* edge = entryEdge(board);
    ASSERT_NE(edge, nullptr);
    ColorSet& colors = field.colorSet();
    {
        PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
        // A copy, not a reference, so it keeps the state from before the call.
        const EngineRNG before = board.engine.rng();
        EXPECT_EQ(pseudo->generateColor(nullptr, field), colors.atIndex(0));
        EXPECT_TRUE(sameState(board.engine.rng(), before)) << "nothing counted: no draw";
        pseudo->dispose();
    }
    for (int32_t seed = 1; seed <= 12; ++seed) {
        // Chips behind the edge only: one allowed colour, so a given colour is kept when the
        // draw with bound 2 gives 0, and the counts decide otherwise.
        PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
        pseudo->countSingle(colors.atIndex(4));
        board.engine.rng().initialize(0, seed);
        // Copied after seeding and before the call, so its first draw is the one generateColor is
        // about to make.
        EngineRNG predict = board.engine.rng();
        const bool keep = predict.nextInt(2) == 0;
        // Slot 4 is the only one counted, so a colour that is not kept can only become slot 4,
        // whatever is drawn after the first decision.
        EXPECT_EQ(pseudo->generateColor(colors.atIndex(1), field), colors.atIndex(keep ? 1 : 4))
            << seed;
        pseudo->dispose();
    }
    {
        // Generators and one chip behind: the draw over the chip count has bound 1 and
        // costs nothing, the adjusted weights decide.
        PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
        pseudo->countSingle(colors.atIndex(0));
        // The weights are written by hand here, so the total has to be kept equal to their sum, 5
        // + 5 + 5 = 15.
        pseudo->adjustedWeights = Weights{0, 0, 5, 5, 5, 0, 0, 0};
        pseudo->colorWeights = pseudo->adjustedWeights;
        pseudo->totalWeight = 15;
        EngineRNG predict = board.engine.rng();
        const int32_t r = predict.nextInt(15);
        // Each slot covers five values of r: 0 to 4 give slot 2, 5 to 9 slot 3 and 10 to 14 slot
        // 4, so r = 7 picks slot 3.
        EXPECT_EQ(pseudo->generateColor(colors.atIndex(0), field), colors.atIndex(2 + r / 5));
        // The copy made a single draw, so equal states show that the call made no other.
        EXPECT_TRUE(sameState(board.engine.rng(), predict));
        pseudo->dispose();
    }
}

TEST(PseudoGeneratorTest, AnArrivingChipOfALockedColourIsRecolouredAndReported) {
    AsciiBoard board(Column);
    Field& field = board.field;
    ColorSet& colors = field.colorSet();
    field.rescanGenerators();
    CellEdge* edge = entryEdge(board);
    ASSERT_NE(edge, nullptr);
    auto* pseudo = dynamic_cast<PseudoGenerator*>(edge->generator());
    ASSERT_NE(pseudo, nullptr);
    pseudo->colorWeights = Weights{0, 0, 0, 10, 10, 10, 0, 0};
    pseudo->totalWeight = 30;
    // Has to follow the two assignments, so that the adjusted weights are worked out from these
    // values and not from the rescan's.
    pseudo->adjust(field);
    Chip* own = board.cell(1, 0)->incomingChip;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getColor(), colors.atIndex(0));
    EXPECT_EQ(pseudo->generate(field, *edge, own), own) << "unlocked: kept";
    EXPECT_EQ(own->getColor(), colors.atIndex(0));
    // Locks slot 0, the colour of the arriving chip, leaving the weighted slots 3 to 5 open.
    field.lockGenerationForColor(1 << 0, 100000);
    ASSERT_TRUE(field.isColorGenerationLocked(0));
    // Clears earlier events, so that the line read below was reported by this call.
    board.listener.clear();
    // The same chip comes back: it changes colour in place and is not replaced.
    EXPECT_EQ(pseudo->generate(field, *edge, own), own);
    const int32_t slot = own->getColor()->index;
    // Slots 3 to 5 weigh the same and the random state is not fixed here, so any of the three is
    // accepted.
    EXPECT_TRUE(slot >= 3 && slot <= 5) << slot;
    ASSERT_FALSE(board.listener.lines().empty());
    EXPECT_NE(board.listener.lines().back().find("onChipRecolored"), std::string::npos)
        << board.listener.lines().back();
    // A chip without a colour is never recoloured.
    Chip* diamond = DiamondChip::Make(field);
    EXPECT_EQ(pseudo->generate(field, *edge, diamond), diamond);
    EXPECT_EQ(diamond->getColor(), nullptr);
    diamond->dispose();
}

TEST(PseudoGeneratorTest, SpecialGenerationDropsItsPieceInsteadOfTheArrivingChip) {
    AsciiBoard board(Column);
    Field& field = board.field;
    field.rescanGenerators();
    CellEdge* edge = entryEdge(board);
    ASSERT_NE(edge, nullptr);
    SpecialGeneratorState* diamonds = SpecialGeneratorState::Make(
        SpecialGeneratorType::Diamonds, SpecialGeneratorMode::Generate, 1, 200000, 1);
    diamonds->enabled = true;
    field.specialGeneration().addGenerator(diamonds);
    Chip* own = board.cell(1, 0)->incomingChip;
    // Asks through the edge's base generator, so the override of the pseudo generator is what
    // runs.
    Chip* made = edge->generator()->generate(field, *edge, own);
    ASSERT_NE(made, own);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isDiamond());
    EXPECT_EQ(board.cell(1, 0)->incomingChip, own) << "the arriving chip stays behind";
    EXPECT_EQ(diamonds->count, 0);
    // With the count at 0 the same call falls back to handing over the arriving chip.
    EXPECT_EQ(edge->generator()->generate(field, *edge, own), own) << "the count is spent";
    // The test received this new piece and has to release it, while the arriving chip still
    // belongs to its cell.
    made->dispose();
}

TEST(PseudoGeneratorTest, EachCellBehindTheFrameCountsForOnePseudoGeneratorOnly) {
    AsciiBoard board(R"(
        a b c
        d e a
        . . .
        frame 2,0 2,2
    )");
    board.field.rescanGenerators();
    std::vector<PseudoGenerator*> seen;
    int32_t edges = 0;
    for (EngineCell* cell : board.field.activeCells) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            auto* pseudo = dynamic_cast<PseudoGenerator*>(edge->generator());
            // Holds both ways: an edge from another cell must have a pseudo generator, and an edge
            // without a source must not.
            ASSERT_EQ(pseudo != nullptr, edge->source != nullptr);
            ++edges;
            if (std::find(seen.begin(), seen.end(), pseudo) == seen.end())
                seen.push_back(pseudo);
        }
    }
    EXPECT_EQ(static_cast<int32_t>(seen.size()), edges) << "one pseudo generator per edge";
    // The empty braces set all slots to zero; without them the sums would start from undefined
    // values.
    Weights total{};
    for (const PseudoGenerator* pseudo : seen) {
        for (size_t slot = 0; slot < total.size(); ++slot)
            total[slot] += pseudo->colorInstances[slot];
    }
    // The six chips behind the frame are a, b, c, d, e and a again, so slot 0 holds 2 and slots 1
    // to 4 hold 1 each. A cell counted by two neighbouring edges would push the sum above six.
    EXPECT_EQ(total, (Weights{2, 1, 1, 1, 1, 0, 0, 0}));
}

// The flow pass leaves the kept keys of a plain fall's edges standing only while no edge with a
// source has a producer: the count follows every way an edge takes or loses one.
TEST(PseudoGeneratorTest, AnEdgeWithASourceCountsAsAProducerWhileItHoldsOne) {
    {
        // The inner scope destroys this board before the next check. The count is static, so a
        // board still alive would keep it above zero.
        AsciiBoard board(Column);
        board.field.rescanGenerators();
        EXPECT_TRUE(CellEdge::AnyProducerWithSource()) << "the edge entering the frame";
    }
    EXPECT_FALSE(CellEdge::AnyProducerWithSource()) << "released with its field";
    AsciiBoard board(".\n.\ngen 0,0 top\n");
    EXPECT_FALSE(CellEdge::AnyProducerWithSource()) << "a generator's own edge has no source";
    CellEdge* edge = board.cell(1, 0)->ingoingFirst;
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(edge->source, nullptr);
    PseudoGenerator* pseudo = PseudoGenerator::Make(*edge);
    EXPECT_TRUE(CellEdge::AnyProducerWithSource());
    pseudo->dispose();
    EXPECT_FALSE(CellEdge::AnyProducerWithSource()) << "detached by its dispose";
    GeneratorNode* node = board.field.generators().find(0, 0, Side::Top);
    edge->setGenerator(node);
    EXPECT_TRUE(CellEdge::AnyProducerWithSource());
    // Setting the same producer again must not count the edge twice, or the single reset to null
    // below would leave the count at one.
    edge->setGenerator(node);
    edge->setGenerator(nullptr);
    EXPECT_FALSE(CellEdge::AnyProducerWithSource()) << "counted once";
    pseudo = PseudoGenerator::Make(*edge);
    // Taking the edge out drops the count while the pseudo generator still exists; it is disposed
    // afterwards, when the edge has already let go of it.
    edge->extract();
    EXPECT_FALSE(CellEdge::AnyProducerWithSource()) << "an edge leaving its cells lets go";
    pseudo->dispose();
}

}  // namespace
