/*
 * Checks a single generator node on a one-cell board: how it picks a colour slot, when it agrees
 * to generate, how long it reports a velocity, and how it is imported, stored and read back.
 * Boards are built from a small text drawing, and many tests then write the node's public fields
 * directly to set up a case. Draws are judged by the slot and also by how far the random generator
 * moved, so an extra or missing draw shows even when the slot is right. The storage tests carry a
 * node through JSON text into a second board.
 */
#include "match3/engine/field/generator/GeneratorNode.h"

#include <gtest/gtest.h>

#include "match3/engine/EngineInitializer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/gravity_golden.py: twelve draws on a node seeded (12345, 678), the slot drawn
// and the generator words each draw took.
struct DrawCase {
    const char* name;
    std::array<int32_t, 8> weights;
    // Slot numbers, not a mask: the test turns them into bits, so {0, 1} becomes 3.
    std::vector<size_t> locked;
    // False stands for a target outside the frame, for which drawSlot ignores the locks.
    bool active;
    std::array<int32_t, 12> slots;
    std::array<int32_t, 12> words;
};
// Where a draw costs two words, one of them goes into deciding whether the lock is ignored. A
// locked slot in the results marks the draws that ignored it: slot 0 comes up on draws 0 and 1
// with two unlocked slots, and on draws 4, 7 and 11 with one.
const DrawCase kDraws[] = {
    {"three unlocked: locks honoured",
     {100, 100, 100, 100, 0, 0, 0, 0},
     {0},
     true,
     {2, 1, 2, 1, 1, 3, 1, 1, 2, 1, 2, 2},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"two unlocked: one in three ignores the lock",
     {100, 100, 100, 0, 0, 0, 0, 0},
     {0},
     true,
     {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2},
     {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"one unlocked: one in two ignores the lock",
     {300, 100, 0, 0, 0, 0, 0, 0},
     {0},
     true,
     {1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0},
     {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"all weighted colours locked: drawn anyway",
     {100, 100, 0, 0, 0, 0, 0, 0},
     {0, 1},
     true,
     {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"target outside the frame: locks ignored",
     {100, 100, 100, 100, 0, 0, 0, 0},
     {0, 1, 2},
     false,
     {2, 3, 0, 3, 3, 2, 0, 0, 0, 2, 1, 2},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"all weights zero: slot 0 without a draw",
     {0, 0, 0, 0, 0, 0, 0, 0},
     {},
     true,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Takes the next output from a copy, so that looking does not advance the generator under test.
int32_t peek(const kestrel::JavaLCG& rng) {
    kestrel::JavaLCG copy = rng;
    return copy.generate();
}

TEST(GeneratorNodeTest, LockAwareWeightedDrawsTakeTheGoldenSlotsAndWords) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    for (const DrawCase& c : kDraws) {
        SCOPED_TRACE(c.name);
        int32_t lockedMask = 0;
        for (size_t slot : c.locked)
            lockedMask |= 1 << slot;
        board.field.lockGenerationForColor(lockedMask, 1);
        node.adjustedWeights = c.weights;
        // Seeding again for each case keeps its expected draws independent of the cases before it.
        node.rng.initialize(12345, 678);
        kestrel::JavaLCG reference(12345, 678);
        for (size_t i = 0; i < 12; ++i) {
            EXPECT_EQ(node.drawSlot(board.field, c.active), c.slots[i]) << "draw " << i;
            // The reference moves by the words this draw should cost, and equal next outputs then
            // show that the node took as many. At two words a draw, the reference has taken four
            // after draw 1. Comparing inside the loop names the first draw that goes astray.
            for (int32_t w = 0; w < c.words[i]; ++w)
                reference.generate();
            EXPECT_EQ(peek(node.rng), peek(reference)) << "words of draw " << i;
        }
        // All cases share one board, so the queue is emptied before the next case sets its own
        // lock.
        board.engine.queue().drop(board.engine);
    }
}

// Slot 3 alone has a weight, so a colour that is drawn rather than kept can be predicted without
// knowing the random state.
TEST(GeneratorNodeTest, AGivenColourIsKeptUnlessLockedForAnActiveTarget) {
    AsciiBoard board(".\ngen 0,0 top\n");
    Field& field = board.field;
    GeneratorNode& node = *field.generators().find(0, 0, Side::Top);
    node.adjustedWeights = {0, 0, 0, 100, 0, 0, 0, 0};
    EngineColor* given = field.colorSet().translate(Color::Exact(0));
    ASSERT_NE(given, nullptr);
    field.lockGenerationForColor(given->colorMask, 1);
    // The same locked colour is passed both times; only the active flag differs, and with it
    // whether the lock counts.
    EXPECT_EQ(node.generateColor(field, false, &Color::Exact(0)), given);
    EXPECT_EQ(node.generateColor(field, true, &Color::Exact(0)), field.colorSet().atIndex(3));
}

TEST(GeneratorNodeTest, LiquidOnlyAndEnabledDecideWillGenerate) {
    AsciiBoard board(".\ngen 0,0 top\n");
    Field& field = board.field;
    GeneratorNode& node = *field.generators().find(0, 0, Side::Top);
    CellEdge& edge = *board.cell(0, 0)->ingoingFirst;
    EngineCell& cell = *board.cell(0, 0);
    struct Row {
        bool liquidOnly, waterlogged, enabled, generates;
    };
    // An enabled node generates when liquidOnly and waterlogged agree, either both set or both
    // clear. The last row has them agree with enabled off, which is enough to refuse.
    const Row rows[] = {{false, false, true, true},
                        {false, true, true, false},
                        {true, true, true, true},
                        {true, false, true, false},
                        {false, false, false, false}};
    for (const Row& r : rows) {
        node.liquidOnly = r.liquidOnly;
        node.enabled = r.enabled;
        cell.waterlogged = r.waterlogged;
        EXPECT_EQ(node.willGenerate(field, edge), r.generates)
            << r.liquidOnly << r.waterlogged << r.enabled;
    }
    cell.waterlogged = false;
}

TEST(GeneratorNodeTest, TheVelocityTrainHoldsUntilTheLastFallEnds) {
    AsciiBoard board(".\ngen 0,0 top\n");
    Field& field = board.field;
    GeneratorNode& node = *field.generators().find(0, 0, Side::Top);
    const int32_t now = field.engine().timestamp();
    // The last argument is the time up to which the velocity holds, inclusive: an end equal to the
    // current timestamp still reports 4200, and one tick earlier reports 0.
    node.sendOutgoingVelocity(field, 4200, now);
    EXPECT_EQ(node.getOutgoingVelocity(field), 4200);
    node.sendOutgoingVelocity(field, 4200, now - 1);
    EXPECT_EQ(node.getOutgoingVelocity(field), 0);
    node.sendOutgoingVelocity(field, 4200, now + 10);
    // The end lies ten ticks ahead here, so the 0 that follows comes from starting the turn and
    // not from time running out.
    node.initializeTurn(field);
    EXPECT_EQ(node.getOutgoingVelocity(field), 0);
}

TEST(GeneratorNodeTest, LevelWeightsAreCheckedAtImportNamingTheGenerator) {
    AsciiBoard board(".\n");
    struct Row {
        int32_t weight;
        const char* error;
    };
    // Both ends of the accepted range, 0 and 1000000, are tried along with their neighbours
    // outside it. The expected texts stop before the slot number, so they do not depend on which
    // slot the colour maps to.
    const Row rows[] = {
        {0, nullptr},
        {1000000, nullptr},
        {-1, "generator at (0, 0) top has weight -1 for colour slot "},
        {1000001, "generator at (0, 0) top has weight 1000001 for colour slot "},
        {2147483647, "generator at (0, 0) top has weight 2147483647 for colour slot "},
    };
    for (const Row& r : rows) {
        Generator* level = Generator::Make(0, 0, Side::Top);
        level->setUseDefaults(false);
        // With the other weights at zero, the row's weight is the only one that can be out of
        // range.
        level->resetWeightsToZero();
        level->setWeightForColor(Color::Exact(2), r.weight);
        try {
            board.engine.initializer().visitGenerator(*level);
            // Reached only if the import did not throw, so a row that expects an error fails here.
            EXPECT_EQ(r.error, nullptr) << r.weight;
        } catch (const EngineExternalError& e) {
            ASSERT_NE(r.error, nullptr) << r.weight;
            EXPECT_EQ(e.code(), "invalid_generator_weight");
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(e.why().rfind(r.error, 0), 0u) << e.why();
        }
        level->dispose();
    }
}

TEST(GeneratorNodeTest, ImportSeedsFromTheEngineGeneratorAndStoresTheSnapshotKeys) {
    AsciiBoard board(".\ngen 0,0 left edgeonly w=100,0,100,100,100,100\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Left);
    node.enabled = false;
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    node.store(json);
    json.finalize();
    const std::string text = bytes.toString();
    // The random generator's state is the first object in the text, so the first "}," closes it.
    // Cutting there keeps its contents out of the key and weight searches below.
    const size_t rngEnd = text.find("},");
    ASSERT_NE(rngEnd, std::string::npos);
    // The second level colour weighs 0, and so do the super slot (not a colour of this
    // level) and the spare slot; the others are 100 and carry no "w".
    const std::string rest = text.substr(rngEnd + 2);
    // Matches one unbroken run of text, so key order, tabs and line breaks are all part of what is
    // checked.
    EXPECT_NE(rest.find("\t\"row\":0,\n\t\"column\":0,\n\t\"side\":\"left\",\n"
                        "\t\"edgeonly\":true,\n\t\"enabled\":false,\n\t\"weight\":["),
              std::string::npos)
        << text;
    size_t zeros = 0;
    // Going on from at + 1 finds the next match and ends the loop once none is left.
    for (size_t at = rest.find("\"w\":0"); at != std::string::npos;
         at = rest.find("\"w\":0", at + 1))
        ++zeros;
    EXPECT_EQ(zeros, 3u) << text;
    EXPECT_EQ(rest.find("\"w\":100"), std::string::npos) << text;
}

}  // namespace

namespace {

kestrel::Value parse(const std::string& text) {
    return kestrel::JsonParser::parse(text);
}

TEST(GeneratorNodeTest, ASnapshotElementReadsBackWhatStoreWrote) {
    AsciiBoard board(".\ngen 0,0 left edgeonly w=100,0,100,100,100,100\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Left);
    node.enabled = false;
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    node.store(json);
    json.finalize();
    // This board has no generator of its own, so the node examined below comes from the reading
    // alone.
    AsciiBoard other(".\n");
    kestrel::ReadObject read;
    read.setSource(parse(bytes.toString()));
    GeneratorNode& copy = other.field.generators().readNode(read);
    EXPECT_EQ(copy.weights, node.weights);
    EXPECT_TRUE(copy.edgeOnly);
    EXPECT_FALSE(copy.enabled);
    // Equal next outputs show that the random state was carried over too, so the copy goes on with
    // the same draws.
    EXPECT_EQ(peek(copy.rng), peek(node.rng));
}

TEST(GeneratorNodeTest, ANodeWhoseWeightsAreAll100ReadsBackWithAll100) {
    AsciiBoard board(".\ngen 0,0 left\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Left);
    // Overwrites every slot, including the super and spare ones, because a single other weight
    // would bring the "weight" key back.
    node.weights.fill(GeneratorNode::DefaultWeight);
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    node.store(json);
    json.finalize();
    // With the key left out, the reader has to fill in the default for each slot itself, which the
    // last check confirms.
    EXPECT_EQ(bytes.toString().find("\"weight\""), std::string::npos);
    AsciiBoard other(".\n");
    kestrel::ReadObject read;
    read.setSource(parse(bytes.toString()));
    EXPECT_EQ(other.field.generators().readNode(read).weights, node.weights);
}

TEST(GeneratorNodeTest, BadSnapshotElementsAreRejectedByName) {
    AsciiBoard board(".\n");
    struct Row {
        const char* json;
        const char* code;
    };
    // Each row is meant to trip one check. A side name that is not known gives the same code as a
    // missing side, and the last row leaves out row and column yet is refused for its weight, not
    // its position.
    const Row rows[] = {
        {R"({"rng":{},"row":0,"column":0})", "no_generator_side"},
        {R"({"rng":{},"side":"rightbottom"})", "no_generator_side"},
        {R"({"side":"top"})", "no_generator_rng"},
        {R"({"rng":{},"side":"top","row":99999})", "generator_out_of_range"},
        {R"({"rng":{},"side":"top","weight":[{"w":-5}]})", "invalid_generator_weight"},
    };
    for (const Row& r : rows) {
        kestrel::ReadObject read;
        read.setSource(parse(r.json));
        try {
            board.field.generators().readNode(read);
            // Without this, an element that is wrongly accepted would pass unnoticed, since the
            // other check sits in the catch block.
            ADD_FAILURE() << r.json;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), r.code) << r.json;
        }
    }
}

}  // namespace
