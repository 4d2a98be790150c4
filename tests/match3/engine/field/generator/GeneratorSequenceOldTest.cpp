#include "match3/engine/field/generator/GeneratorSequenceOld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "random/JavaLCG.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;
using Lines = std::vector<std::string>;

namespace {

// Weighted draws always give slot 5, so that they show in the chips.
constexpr std::array<int32_t, 8> OnlySlotFive{0, 0, 0, 0, 0, 100, 0, 0};

// "id/slot" ("-" without a colour), with the line's direction and the fish.
std::string describe(const Chip* chip) {
    if (!chip)
        return "none";
    std::string out = chip->getID() + "/";
    out += chip->getColor() ? std::to_string(chip->getColor()->index) : std::string("-");
    if (const auto* line = dynamic_cast<const LineChip*>(chip))
        out += " " + std::string(line->direction()->id);
    if (const auto* mundane = dynamic_cast<const MundaneChip*>(chip); mundane && mundane->fishy)
        out += " fishy";
    return out;
}

// A board of one cell fed from the top by a node holding the legacy text.
struct Rig {
    explicit Rig(const std::string& text) : board(".\ngen 0,0 top\n") {
        node.adjustedWeights = OnlySlotFive;
        node.setSequenceOld(GeneratorSequenceOld::Make(node, text));
    }
    // One step straight from the sequence, the target active or not.
    std::string step(bool active = true) {
        Chip* chip = node.sequenceOld->doGenerate(board.field, edge, cell, active, node.rng);
        const std::string out = describe(chip);
        chip->dispose();
        return out;
    }
    Lines steps(size_t count) {
        Lines out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(step());
        return out;
    }
    AsciiBoard board;
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    EngineCell& cell = *board.cell(0, 0);
    CellEdge& edge = *cell.ingoingFirst;
};

std::string stored(const GeneratorNode& node) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    node.store(json);
    json.finalize();
    return bytes.toString();
}

TEST(GeneratorSequenceOld, TextsYieldTheirStepsInReadingOrder) {
    const struct {
        const char* text;
        Lines chips;
    } cases[] = {
        {"12", {"normal/0", "normal/1", "normal/5"}},
        {"1L", {"line/0 vertical", "normal/5"}},
        {"-L", {"line/5 horizontal", "normal/5"}},
        {"|3L", {"line/2 vertical", "normal/5"}},
        {"f3", {"normal/2 fishy", "normal/5"}},
        {"ff", {"normal/5 fishy", "normal/5 fishy", "normal/5"}},
        {"(1)", {"normal/0", "normal/0", "normal/0", "normal/0"}},
        {"12)", {"normal/0", "normal/1", "normal/0", "normal/1"}},
        {"1@", {"food/-", "normal/5"}},
        // A pending colour before a colourless chip ends the step with a regular chip.
        {"1d", {"normal/0", "diamond/-", "normal/5"}},
        {"2O", {"normal/1", "omni/-", "normal/5"}},
        {"0?3", {"normal/5", "normal/5", "normal/2"}},
        {"S*SB", {"normal/6", "bomb/6", "normal/5"}},
        {"4M6T*", {"mine/3", "tint/5", "normal/5"}},
        {"B", {"bomb/5", "normal/5"}},
        {"1, 2 x 9 3", {"normal/0", "normal/1", "normal/2", "normal/5"}},
        {"1f*", {"normal/0 fishy", "normal/5"}},
        {"{12}", {"normal/0", "normal/1", "normal/5"}},
        {"1)2", {"normal/0", "normal/0", "normal/0"}},
        // Loops that make nothing end the step with the weighted chip instead of reading on.
        {")", {"normal/5", "normal/5"}},
        {"()", {"normal/5", "normal/5"}},
        {"(-|)", {"normal/5", "normal/5"}},
        {"({)", {"normal/5", "normal/5"}},
        {"(_)", {"normal/5", "normal/5"}},
        {"", {"normal/5", "normal/5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig(c.text);
        EXPECT_EQ(rig.steps(c.chips.size()), c.chips);
    }
}

TEST(GeneratorSequenceOld, ReadPositionAndOverrideLevelMoveAsTheStepsRead) {
    Rig rig("{1f2}3");
    EXPECT_EQ(rig.step(), "normal/0 fishy");
    EXPECT_EQ(rig.node.sequenceOld->seqPointer, 3);
    EXPECT_EQ(rig.node.sequenceOld->overrideLevel, 1);
    EXPECT_EQ(rig.step(), "normal/1");
    EXPECT_EQ(rig.node.sequenceOld->seqPointer, 4);
    EXPECT_EQ(rig.step(), "normal/2");
    EXPECT_EQ(rig.node.sequenceOld->seqPointer, 6);
    EXPECT_EQ(rig.node.sequenceOld->overrideLevel, 0);
}

TEST(GeneratorSequenceOld, DrawsComeOnlyWhereTheTextLeavesAChoice) {
    const struct {
        const char* text;
        bool active;
        // Draws on the node's generator for the first step: nextInt bounds in order.
        std::vector<int32_t> bounds;
    } cases[] = {
        // A given colour and direction draw nothing.
        {"1-L", true, {}},
        // The direction comes before the colour.
        {"1L", true, {2}},
        // Outside the active frame the colour draw ignores the locks (one draw with the total
        // weight); inside, one weighted colour costs a draw with bound 2 first.
        {"B", false, {100}},
        {"B", true, {2, 100}},
        // The text is read, the target outside the frame: no special generation.
        {"1", false, {}},
        // A raised override level asks special generation after the text's chip, even outside
        // the frame; it takes the pending colour as given ("{1") and draws one otherwise.
        {"{1", false, {}},
        {"{B", false, {100, 100}},
        {"{", false, {100, 100}},
        // Exhausted: outside the frame only the default chip's draw, inside special
        // generation's colour draw first.
        {"", false, {100}},
        {"", true, {2, 100, 2, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.active ? " active" : " inactive"));
        Rig rig(c.text);
        rig.node.rng.initialize(11, 12);
        kestrel::JavaLCG expected(11, 12);
        for (int32_t bound : c.bounds)
            expected.nextInt(bound);
        rig.step(c.active);
        EXPECT_EQ(rig.node.rng.stateToString(), expected.stateToString());
    }
}

TEST(GeneratorSequenceOld, ALockedPendingColourIsDrawnAgainOnlyForAnActiveTarget) {
    Rig rig("11");
    Field& field = rig.board.field;
    EngineColor* purple = field.colorSet().translate(Color::Purple);
    field.lockGenerationForColor(purple->colorMask, 1);
    EXPECT_EQ(rig.step(true), "normal/5");
    EXPECT_EQ(rig.step(false), "normal/0");
}

TEST(GeneratorSequenceOld, TheNodeDropsItsStepsAndSavesThemInItsSnapshotElement) {
    Rig rig("12B");
    Chip* first = rig.node.generate(rig.board.field, rig.edge, nullptr);
    EXPECT_EQ(describe(first), "normal/0");
    first->dispose();
    EXPECT_FALSE(rig.node.hasContent());
    rig.node.sequenceOld->overrideLevel = -2;
    const std::string text = stored(rig.node);
    EXPECT_NE(text.find("\"sequence_old\":{\n\t\t\"seqp\":1,\n\t\t\"override\":-2,\n\t\t"
                        "\"sequence\":\"12B\"\n\t}"),
              std::string::npos)
        << text;

    AsciiBoard other(".\n");
    kestrel::ReadObject read;
    read.setSource(kestrel::JsonParser::parse(text));
    GeneratorNode& copy = other.field.generators().readNode(read);
    ASSERT_NE(copy.sequenceOld, nullptr);
    EXPECT_EQ(copy.sequenceOld->parent, &copy);
    EXPECT_EQ(stored(copy), text);

    // A fresh text saves nothing but itself.
    rig.node.setSequenceOld(GeneratorSequenceOld::Make(rig.node, "12"));
    EXPECT_NE(stored(rig.node).find("\"sequence_old\":{\n\t\t\"sequence\":\"12\"\n\t}"),
              std::string::npos);
}

TEST(GeneratorSequenceOld, DuringTheSplashABonusFromTheTextGivesWayToAWeightedChip) {
    Rig rig("1B1B");
    Field& field = rig.board.field;
    const auto drop = [&] {
        Chip* chip = rig.node.generate(field, rig.edge, nullptr);
        const std::string out = describe(chip);
        chip->dispose();
        return out;
    };
    EXPECT_EQ(drop(), "bomb/0");
    field.setValeSplashPhase(1);
    EXPECT_EQ(drop(), "normal/5");
    // The text has moved on all the same.
    EXPECT_EQ(rig.node.sequenceOld->seqPointer, 4);
}

// "code: message" of reading the record, or "read" when it reads.
std::string readFailure(GeneratorNode& node, const char* json) {
    kestrel::ReadObject read;
    read.setSource(kestrel::JsonParser::parse(json));
    try {
        GeneratorSequenceOld::Read(node, read)->dispose();
        return "read";
    } catch (const EngineExternalError& e) {
        return e.code() + ": " + e.what();
    }
}

TEST(GeneratorSequenceOld, AReadPositionOutsideTheTextIsRefused) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    const struct {
        const char* json;
        const char* failure;
    } cases[] = {
        {R"({"seqp":3,"sequence":"123"})", "read"},
        {R"({})", "read"},
        {R"({"seqp":4,"sequence":"123"})",
         "invalid_generator_sequence: legacy generator sequence position 4 lies outside its "
         "text of length 3"},
        {R"({"seqp":-1,"sequence":"1"})",
         "invalid_generator_sequence: legacy generator sequence position -1 lies outside its "
         "text of length 1"},
        {R"({"seqp":1})",
         "invalid_generator_sequence: legacy generator sequence position 1 lies outside its "
         "text of length 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFailure(node, c.json), c.failure) << c.json;
}

TEST(GeneratorSequenceOld, ANodeWithALanguageSequencePlaysItThroughTheProducer) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    node.adjustedWeights = OnlySlotFive;
    node.setSequence(sequence::GeneratorParser::Instance().parse("2, bomb"));
    EXPECT_TRUE(node.hasContent());
    CellEdge& edge = *board.cell(0, 0)->ingoingFirst;
    Lines chips;
    for (int i = 0; i < 3; ++i) {
        Chip* chip = node.generate(board.field, edge, nullptr);
        chips.push_back(describe(chip));
        chip->dispose();
    }
    EXPECT_EQ(chips, (Lines{"normal/1", "bomb/5", "normal/5"}));
    EXPECT_FALSE(node.hasContent());
    const std::string text = stored(node);
    EXPECT_NE(text.find("\"sequence\":{"), std::string::npos) << text;
    AsciiBoard other(".\n");
    kestrel::ReadObject read;
    read.setSource(kestrel::JsonParser::parse(text));
    GeneratorNode& copy = other.field.generators().readNode(read);
    ASSERT_NE(copy.sequence, nullptr);
    EXPECT_EQ(copy.sequenceOld, nullptr);
    EXPECT_EQ(stored(copy), text);
}

}  // namespace
