#include "match3/engine/field/generator/PseudoGenerator.h"

#include <gtest/gtest.h>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Weights = std::array<int32_t, 8>;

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
    EXPECT_EQ(edge->generator(), pseudo);
    EXPECT_EQ(pseudo->edges, (std::vector<CellEdge*>{edge}));
    for (const Side* side : {&Side::Top, &Side::Left, &Side::Right})
        pseudo->countGenerator(*board.field.generators.find(0, 0, *side));
    EXPECT_EQ(pseudo->colorWeights, (Weights{100000, 100000, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pseudo->totalWeight, 200000);
    pseudo->countSingle(board.cell(0, 0)->currentChip->getColor());
    pseudo->countSingle(nullptr);
    EXPECT_EQ(pseudo->colorInstances, (Weights{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pseudo->totalInstances, 1);
    EXPECT_FALSE(pseudo->willGenerate(board.field, *edge));
    pseudo->dispose();
    EXPECT_EQ(edge->generator(), nullptr);
}

}  // namespace
