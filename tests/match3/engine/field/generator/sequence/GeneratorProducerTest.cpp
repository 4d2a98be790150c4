/*
 * Runs sequence texts through the shared GeneratorProducer on small ASCII boards and compares what
 * comes out with expected strings and random-generator states. A text is parsed into a sequence
 * tree, and a call to spawn, spawnWithWave or generate takes a step from that tree, so calls that
 * share a sequence depend on their order. spawn puts pieces straight into a cell, spawnWithWave
 * leaves part of the work to the wave's commit, and generate returns a chip that the test disposes
 * itself. The describe helpers flatten a chip or cell into one line, so a table row can state the
 * whole outcome. The seeds are fixed, so the drawn colours in the expectations hold only while the
 * number and order of draws stay the same.
 */
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"

#include <gtest/gtest.h>

#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorParts.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Direction.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/Side.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::sequence;
using namespace match3::testing;
using match3::testing_io::storedJson;
using Lines = std::vector<std::string>;

namespace {

GeneratorProducer& producer() {
    return GeneratorProducer::Instance();
}

// The producer is handed the raw pointer, so a test keeps the returned GeneratorPtr alive for as
// long as it goes on spawning from it.
GeneratorPtr parse(std::string_view text) {
    return GeneratorParser::Instance().parse(text);
}

// A chip as "id/slot" (slot "-" without a colour), with its direction and fish, "(destroyed)"
// once destroyed, and the covers it carries.
std::string describeChip(const Chip* chip) {
    // An empty cell has no chip, which is why rows that place only a cover or tile on "." start
    // with "none".
    if (!chip)
        return "none";
    std::string out = chip->getID() + "/";
    // The number printed is the engine's colour slot, counted from zero: the text "1" shows up as
    // "/0" and "5 L |" as "line/4".
    out += chip->getColor() ? std::to_string(chip->getColor()->index) : std::string("-");
    // The two line kinds are asked for separately. The rows expect the direction once, so a chip
    // must not answer to both casts.
    if (const auto* line = dynamic_cast<const LineChip*>(chip))
        out += " " + std::string(line->direction()->id);
    if (const auto* line = dynamic_cast<const AltLineChip*>(chip))
        out += " " + std::string(line->direction()->id);
    // The fish flag is read from MundaneChip, so a chip of another class never prints "fishy",
    // whatever its text asked for.
    if (const auto* mundane = dynamic_cast<const MundaneChip*>(chip); mundane && mundane->fishy)
        out += " fishy";
    // A destroyed chip can still be the cell's currentChip for a while. Without this suffix
    // "chocolate" on "a" would read the same as "1+chocolate", where the chip stays whole.
    if (chip->isDecaying())
        out += " (destroyed)";
    // These are the covers that belong to the chip itself, such as the frozen one it drops with.
    // Covers lying on the cell are listed by describeCell instead.
    for (const Cover* cover = chip->own_covers; cover; cover = cover->next)
        out += " carries " + storedJson([&](kestrel::IStore& s) { cover->save(s); });
    return out;
}

// The cell's chip, then each cover and tile from the top as its saved record, then its
// subchip.
std::string describeCell(const EngineCell& cell) {
    std::string out = describeChip(cell.currentChip);
    // Covers and tiles are linked lists walked from the top through next, so the topmost piece is
    // printed first. "gum v2" leaves one of each and reads "none | cover ... | tile {}".
    for (const Cover* cover = cell.covers.top; cover; cover = cover->next)
        out += " | cover " + storedJson([&](kestrel::IStore& s) { cover->save(s); });
    for (const Tile* tile = cell.tiles.top; tile; tile = tile->next)
        out += " | tile " + storedJson([&](kestrel::IStore& s) { tile->save(s); });
    if (cell.subchip)
        out += " | subchip " + std::string(cell.subchip->getID());
    return out;
}

// The warnings of the producer, as formatted messages.
Lines warnings(const testing_support::LogCapture& log) {
    Lines out;
    // Lines from other senders are skipped, so an empty list in a row says only that the generator
    // logged nothing.
    for (const auto& line : log.lines)
        if (line.sender == "generator")
            out.push_back(line.text);
    return out;
}

// The listener's reports of spawned, spread, wave-replaced and destroyed pieces.
Lines reports(const AsciiBoard& board) {
    Lines out;
    for (const std::string& line : board.listener.lines()) {
        // Matching is by part of the name and is case-sensitive: "Spawns" catches the chip, cover
        // and tile variants of onChipContainerSpawns at once, while events of other kinds are
        // dropped.
        for (const char* kind : {"Spawns", "Spreads", "onWaveReplaced", "Destroyed"}) {
            if (line.find(kind) != std::string::npos) {
                out.push_back(line);
                // Leaving after the first match keeps a line from being listed twice if it
                // contains two of the words.
                break;
            }
        }
    }
    return out;
}

// Each row builds its own board, random generator and sequence and takes one step, so rows do not
// influence each other and can be reordered freely.
TEST(GeneratorProducer, SpawnPlacesEachStepKindInACell) {
    struct Case {
        const char* text;
        // A one-cell board: "." is an empty cell and "a" holds a normal chip of colour slot 0, as
        // the "none" row shows by leaving it as "normal/0".
        const char* board;
        // The return value of spawn. It is false for "none" and for a step that holds nothing but
        // a level, and in both rows the cell keeps its chip.
        bool produced;
        const char* cell;
        Lines warnings;
    };
    // A level tag is stored one lower than written: "ice v3" saves level 2, "honey bee v2" saves
    // level 1, and a level of 0 on ice leaves the key out. Coloredstone saves 2 without a level
    // and also for "v5", while "v1" saves 0. Numbers are summed into the aquarium's level, so #2
    // and #3 give 5. Rows without a colour, such as "N" or "C", expect slot 4 because that is what
    // these seeds draw.
    const Case cases[] = {
        {"1", "a", true, "normal/0", {}},
        {"N", ".", true, "normal/4", {}},
        {"L-", "b", true, "line/4 horizontal", {}},
        {"5 L |", ".", true, "line/4 vertical", {}},
        {"S B", ".", true, "bomb/4", {"Color is unused with bomb"}},
        {"1 F", ".", true, "normal/0 fishy", {}},
        {"L F -", ".", true, "line/4 horizontal fishy", {}},
        {"magicchip F", ".", true, "magicchip/6", {"Fish is unused with magicchip"}},
        {"M v3 ver",
         ".",
         true,
         "mine/4",
         {"Level is unused with mine", "Direction is unused with mine"}},
        {"C alttint", ".", true, "normal/4", {"Tag is unused for chip: alttint"}},
        {"magicchip", ".", true, "magicchip/6", {}},
        {"chocolate",
         "a",
         true,
         "normal/0 (destroyed) | cover {\"type\":2,\"level\":0,\"bee\":false}",
         {}},
        {"1+chocolate", "b", true, "normal/0 | cover {\"type\":2,\"level\":0,\"bee\":false}", {}},
        {"honey bee v2", "a", true, "normal/0 | cover {\"type\":1,\"level\":1,\"bee\":true}", {}},
        {"stone 3 v3",
         "a",
         true,
         "normal/0 (destroyed) | cover {\"type\":3,\"level\":2,\"bee\":false}",
         {}},
        {"aquarium #2 #3", ".", true, "none | cover {\"type\":12,\"level\":5,\"bee\":false}", {}},
        // The numbers add up without wrapping and are held to 32 bits.
        {"aquarium #2147483647 #1",
         ".",
         true,
         "none | cover {\"type\":12,\"level\":2147483647,\"bee\":false}",
         {}},
        {"jreciever", "a", true, "normal/0 (destroyed) | cover {\"type\":1}", {}},
        {"gum", ".", true, "none | tile {}", {}},
        {"gum v2", ".", true, "none | cover {\"type\":10,\"level\":0,\"bee\":false} | tile {}", {}},
        {"ice v3", "a", true, "normal/0 | tile {\"level\":2}", {}},
        {"ice 1", ".", true, "none | tile {}", {"Tag is unused for tile: purple"}},
        {"coloredstone", ".", true, "none | cover {\"level\":2,\"color\":4}", {}},
        {"coloredstone v5 red", ".", true, "none | cover {\"level\":2,\"color\":4}", {}},
        {"coloredstone v1 1", ".", true, "none | cover {\"level\":0,\"color\":0}", {}},
        // Engine slot 4 is red; the other cats take colours drawn for the cell.
        {"catsbusket red v3",
         ".",
         true,
         "none | cover {\"color1\":4,\"color2\":4,\"color3\":5}",
         {}},
        {"catsbusket red", ".", true, "none | cover {\"color1\":4}", {}},
        // A colour read before the basket is not listed.
        {"red catsbusket", ".", true, "none | cover {}", {}},
        {"catsbusket",
         ".",
         true,
         "none | cover {\"color1\":4,\"color2\":5,\"color3\":5,\"color4\":2}",
         {}},
        {"1+energycube", ".", true, "normal/0 | subchip energycube", {}},
        {"energycube v2",
         "a",
         true,
         "normal/0 | subchip energycube",
         {"Tag is unused for subchip: v2"}},
        {"none", "a", false, "normal/0", {}},
        {"v2", "a", false, "normal/0", {"Invalid layer generated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AsciiBoard board(c.board);
        // The capture has to exist before the spawn runs, because the warnings are read back from
        // it afterwards.
        testing_support::LogCapture log;
        kestrel::JavaLCG rng(3, 4);
        GeneratorPtr sequence = parse(c.text);
        EngineCell& cell = *board.cell(0, 0);
        EXPECT_EQ(producer().spawn(board.field, rng, cell, sequence.get(), 500), c.produced);
        // The whole cell is compared and not just the new piece, so a row also notices a chip,
        // tile or subchip that was changed by accident.
        EXPECT_EQ(describeCell(cell), c.cell);
        EXPECT_EQ(warnings(log), c.warnings);
    }
}

// One sequence feeds four spawns into the same cell, so the order of the reports is part of the
// contract. Replacing a chip reports the destruction first and the new chip second, whereas
// chocolate reports its cover before the chip under it is destroyed. The second ice names Tile#1
// as the tile it takes over from.
TEST(GeneratorProducer, SpawnReportsWhatItReplacesAndDestroys) {
    AsciiBoard board("a");
    kestrel::JavaLCG rng(3, 4);
    GeneratorPtr sequence = parse("2, chocolate, ice, ice v2");
    EngineCell& cell = *board.cell(0, 0);
    // The four calls use up the four steps "2", "chocolate", "ice" and "ice v2", which is what
    // makes the fifth call below return false.
    for (int i = 0; i < 4; ++i)
        producer().spawn(board.field, rng, cell, sequence.get(), 500);
    EXPECT_EQ(reports(board),
              (Lines{"44 onChipDestroyed(Chip#1, generator_replace)",
                     "151 onChipContainerSpawnsChip(EngineCell#1, Chip#2)",
                     "152 onChipContainerSpawnsCover(EngineCell#1, none, Cover#1)",
                     "44 onChipDestroyed(Chip#2, generator_replace)",
                     "153 onChipContainerSpawnsTile(EngineCell#1, none, Tile#1)",
                     "153 onChipContainerSpawnsTile(EngineCell#1, Tile#1, Tile#2)"}));
    // spawn never restarts a sequence by itself; a caller that wants another round has to call
    // resetIfEmpty, as the egg test does.
    EXPECT_FALSE(producer().spawn(board.field, rng, cell, sequence.get(), 500))
        << "an exhausted sequence is not reset";
}

// The second spawn still returns true although nothing new appears, so true means that the step
// was a valid one and not that a piece was added.
TEST(GeneratorProducer, AnEnergyCubeSpreadsIntoACellThatHoldsNone) {
    AsciiBoard board("a");
    kestrel::JavaLCG rng(3, 4);
    GeneratorPtr sequence = parse("energycube, energycube");
    EngineCell& cell = *board.cell(0, 0);
    EXPECT_TRUE(producer().spawn(board.field, rng, cell, sequence.get(), 0));
    // The address is kept because describeCell would print the same text for a cube that had been
    // replaced by a new one.
    const Subchip* cube = cell.subchip;
    EXPECT_TRUE(producer().spawn(board.field, rng, cell, sequence.get(), 0));
    EXPECT_EQ(cell.subchip, cube) << "a cell holding a cube takes no second one";
    EXPECT_EQ(describeCell(cell), "normal/0 | subchip energycube");
    EXPECT_EQ(reports(board),
              Lines{"120 onEnergycubeSpreads(EngineCell#1, SubchipEnergycube#1, false)"});
}

// Three columns take one step each: chocolate lands on the chip in column 0, a chip with ice in
// column 1, and the cube in column 2. Between begin and commit the cells already show the pieces,
// but the listener has heard only of the cube.
TEST(GeneratorProducer, SpawnThroughAWavePlacesAtOnceAndReportsAtCommit) {
    AsciiBoard board("a . .");
    kestrel::JavaLCG rng(3, 4);
    GeneratorPtr sequence = parse("chocolate, N+ice v2, energycube");
    WaveGenerator& wave = board.field.waveGenerator();
    // Drops whatever was reported while the board was set up, so that the first comparison sees
    // the reports of this wave alone.
    board.listener.clear();
    // The batch must be open before pieces are placed through it, and it stays open until commit.
    wave.begin();
    for (int32_t column = 0; column < 3; ++column) {
        EXPECT_TRUE(producer().spawnWithWave(board.field, rng, *board.cell(0, column),
                                             sequence.get(), 0, wave));
    }
    // The pieces are in their cells; the chip waits for its colour and the chocolate's
    // removal of the chip under it for the commit; the cube spreads at once.
    EXPECT_EQ(describeCell(*board.cell(0, 0)),
              "normal/0 | cover {\"type\":2,\"level\":0,\"bee\":false}");
    // The "-" shows that the chip stands in its cell without a colour until the commit, so code
    // running in between must cope with a null colour.
    EXPECT_EQ(describeCell(*board.cell(0, 1)), "normal/- | tile {\"level\":1}");
    EXPECT_EQ(reports(board),
              Lines{"120 onEnergycubeSpreads(EngineCell#1, SubchipEnergycube#1, false)"});
    // Clearing again separates the reports made at commit from the earlier one of the cube.
    board.listener.clear();
    wave.commit();

    EXPECT_EQ(describeCell(*board.cell(0, 0)),
              "none | cover {\"type\":2,\"level\":0,\"bee\":false}");
    // Only the presence of a colour is checked, since which one is drawn is not what this test is
    // about.
    EXPECT_NE(board.cell(0, 1)->currentChip->getColor(), nullptr);
    EXPECT_EQ(describeCell(*board.cell(0, 2)), "none | subchip energycube");
    // Numbers are given in order of first mention and start again after clear. EngineCell#1 was
    // column 2 in the cube's report and is column 0 here. Chip#1 is the new chip in column 1, so
    // the old chip under the chocolate, mentioned last, becomes Chip#2.
    EXPECT_EQ(reports(board), (Lines{"69 onWaveReplacedCover(EngineCell#1, none, Cover#1, false)",
                                     "68 onWaveReplacedChip(EngineCell#2, none, Chip#1, false)",
                                     "70 onWaveReplacedTile(EngineCell#2, none, Tile#1, false)",
                                     "68 onWaveReplacedChip(EngineCell#1, Chip#2, none, false)"}));
    EXPECT_FALSE(
        producer().spawnWithWave(board.field, rng, *board.cell(0, 0), sequence.get(), 0, wave))
        << "an exhausted sequence places nothing and needs no batch";
}

// The counterpart of the "chocolate" row above, where a plain chip is destroyed. Here the first
// spawn makes a chip with fish or a line chip, and the second lays chocolate over it without
// marking it as decaying.
TEST(GeneratorProducer, ChocolateLeavesFishyAndBonusChips) {
    for (const char* chip : {"1 F", "L"}) {
        SCOPED_TRACE(chip);
        AsciiBoard board(".");
        kestrel::JavaLCG rng(3, 4);
        EngineCell& cell = *board.cell(0, 0);
        GeneratorPtr sequence = parse(std::string(chip) + ", chocolate");
        producer().spawn(board.field, rng, cell, sequence.get(), 0);
        producer().spawn(board.field, rng, cell, sequence.get(), 0);
        EXPECT_FALSE(cell.currentChip->isDecaying());
    }
}

// generate hands back one chip instead of filling the cell, so only the chip part of a step, and
// the frozen cover it carries, can come through an edge. For steps without a chip part the node's
// default chip drops; "chocolate" also logs a warning while "none" stays silent.
TEST(GeneratorProducer, AnEdgeDropsTheStepsChipWithItsFrozenCover) {
    struct Case {
        const char* text;
        const char* chip;
        Lines warnings;
    };
    const Case cases[] = {
        {"1", "normal/0", {}},
        {"red L", "line/4 vertical", {}},
        {"1+frozen v2", "normal/0 carries {\"type\":5,\"level\":1,\"bee\":false}", {}},
        // Without a chip group the node's default chip drops, with its own colour draw.
        {"2 frozen", "normal/4 carries {\"type\":5,\"level\":0,\"bee\":false}", {}},
        {"chocolate", "normal/4", {"Invalid layer generated"}},
        {"none", "normal/4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second line of the board text puts a generator node on the top side of cell 0,0. The
        // node is then looked up by the same position and side.
        AsciiBoard board(".\ngen 0,0 top\n");
        testing_support::LogCapture log;
        GeneratorNode* node = board.field.generators().find(0, 0, Side::Top);
        // The first edge leading into the cell, the one the chip would enter through.
        CellEdge& edge = *board.cell(0, 0)->ingoingFirst;
        kestrel::JavaLCG rng(3, 4);
        GeneratorPtr sequence = parse(c.text);
        // The last argument is whether special generation is allowed. With false the node draws no
        // colour ahead of the step, so the colours expected here come from the step or from its
        // own single draw.
        Chip* chip = producer().generate(board.field, edge, *board.cell(0, 0), true, rng,
                                         sequence.get(), node, false);
        EXPECT_EQ(describeChip(chip), c.chip);
        EXPECT_EQ(warnings(log), c.warnings);
        // The chip was never put into the cell, so the test has to release it.
        chip->dispose();
    }
}

// Separates the two random sources: directions must come from the generator passed in and colours
// from the one in the node. Both are checked by comparing states, which reveals an extra or absent
// draw even when the resulting chip looks right. The four calls share one sequence and must stay
// in this order.
TEST(GeneratorProducer, AnEdgeDrawsColoursFromItsNodeAndDirectionsFromTheStep) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode* node = board.field.generators().find(0, 0, Side::Top);
    CellEdge& edge = *board.cell(0, 0)->ingoingFirst;
    EngineCell& cell = *board.cell(0, 0);
    GeneratorPtr sequence = parse("red L, L, 1");

    // "red L": one direction draw on the step's generator and no colour draw.
    kestrel::JavaLCG step(3, 4);
    // A twin with the same seeds, moved on by hand for each draw that is expected. If the states
    // match, the producer has drawn just as often.
    kestrel::JavaLCG expectedStep(3, 4);
    // A copy by value, so it keeps the state from before the call while the node's own generator
    // moves on.
    const kestrel::JavaLCG nodeBefore = node->rng;
    Chip* first =
        producer().generate(board.field, edge, cell, true, step, sequence.get(), node, false);
    expectedStep.nextInt(2);
    EXPECT_EQ(step.stateToString(), expectedStep.stateToString());
    EXPECT_EQ(node->rng.stateToString(), nodeBefore.stateToString());
    first->dispose();

    // "L": the direction on the step's generator, the colour on the node's.
    Chip* second =
        producer().generate(board.field, edge, cell, true, step, sequence.get(), node, false);
    // The twin carries on from the first draw, so it has now made two, one for each line chip.
    expectedStep.nextInt(2);
    EXPECT_EQ(step.stateToString(), expectedStep.stateToString());
    EXPECT_NE(node->rng.stateToString(), nodeBefore.stateToString());
    EXPECT_NE(second->getColor(), nullptr);
    second->dispose();

    // Special generation allowed: the node draws a colour for it first; none is made yet, so
    // the step's chip drops.
    const kestrel::JavaLCG nodeThen = node->rng;
    Chip* third =
        producer().generate(board.field, edge, cell, true, step, sequence.get(), node, true);
    EXPECT_EQ(describeChip(third), "normal/0");
    // The step "1" brings its own colour, so the changed state can only come from the draw made
    // for special generation.
    EXPECT_NE(node->rng.stateToString(), nodeThen.stateToString());
    third->dispose();

    // Exhausted: the node's default chip, and the sequence stays exhausted.
    Chip* fourth =
        producer().generate(board.field, edge, cell, true, step, sequence.get(), node, false);
    // Unlike spawn, which returns false at this point, generate still delivers a chip, so an edge
    // does not run dry with its sequence.
    EXPECT_EQ(fourth->getID(), "normal");
    EXPECT_FALSE(sequence->has_more(board.field.generator_context()));
    fourth->dispose();
    // Restarting is a separate call. has_more takes the field's context because named references
    // are looked up there.
    GeneratorProducer::resetIfEmpty(board.field, sequence.get());
    EXPECT_TRUE(sequence->has_more(board.field.generator_context()));

    // Without a node a chip that needs a colour has no colour source.
    EXPECT_EQ(
        producer().generate(board.field, edge, cell, true, step, parse("N").get(), nullptr, false),
        nullptr);
}

TEST(GeneratorProducer, ObstacleChipsTakeTheirLevelFromTheLevelTag) {
    struct Case {
        const char* text;
        const char* chip;
        Lines warnings;
    };
    // The level tag is stored one lower for food (v3 gives 2), wafer (v5 gives 4) and grassball.
    // The clam turns it into a flag, open without a tag and closed with v2. The bird saves state 1
    // with or without v1, and v4 is held to the same state with a warning.
    const Case cases[] = {
        {"food v3", "food {\"level\":2}", {}},
        {"coin v3", "coin {}", {"Level is unused with coin"}},
        {"wafer v5", "multistone {\"level\":4}", {}},
        {"cookie", "cookie {\"level\":0}", {}},
        {"grassball_pink v2", "grassball {\"level\":1,\"type\":2}", {}},
        {"grassball_double", "grassball {\"level\":0,\"type\":1}", {}},
        {"bird", "bird {\"state\":1}", {}},
        {"bird v1", "bird {\"state\":1}", {}},
        {"bird v4", "bird {\"state\":1}", {"Bird state is clamped to sleepy with bird"}},
        {"clam", "clam {\"open\":true}", {}},
        {"clam v2", "clam {\"open\":false}", {}},
        // The seeds are the first two next(31) of JavaLCG(3, 4) (the model of
        // tests/tools/random_golden.py).
        {"egg v2",
         "egg {\"level\":1,\"s1\":674771347,\"s2\":439490784}",
         {"Doesn't have generator for egg!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AsciiBoard board(".");
        testing_support::LogCapture log;
        kestrel::JavaLCG rng(3, 4);
        GeneratorPtr sequence = parse(c.text);
        EngineCell& cell = *board.cell(0, 0);
        EXPECT_TRUE(producer().spawn(board.field, rng, cell, sequence.get(), 500));
        // Stops the test here, because the next lines dereference the chip.
        ASSERT_NE(cell.currentChip, nullptr);
        // The ID is part of the comparison because it can differ from the tag: "wafer" makes a
        // chip whose ID is "multistone", and both grassball tags share one ID and differ in the
        // saved type.
        EXPECT_EQ(cell.currentChip->getID() + " " +
                      storedJson([&](kestrel::IStore& s) { cell.currentChip->save(s); }),
                  c.chip);
        EXPECT_EQ(warnings(log), c.warnings);
    }
}

// Eggs made from the same literal must not share a generator, since taking steps from one would
// use up those of the other.
TEST(GeneratorProducer, AnEggFromASequenceHatchesIntoItsOwnCopyOfTheNestedSequences) {
    AsciiBoard board("..");
    kestrel::JavaLCG rng(3, 4);
    GeneratorPtr sequence = parse("egg'1, 2'");
    ASSERT_TRUE(producer().spawn(board.field, rng, *board.cell(0, 0), sequence.get(), 500));
    // The sequence has a single step and the first egg used it. Without this reset the second
    // spawn would return false.
    GeneratorProducer::resetIfEmpty(board.field, sequence.get());
    ASSERT_TRUE(producer().spawn(board.field, rng, *board.cell(0, 1), sequence.get(), 500));
    auto* first = dynamic_cast<EngineChipEgg*>(board.cell(0, 0)->currentChip);
    auto* second = dynamic_cast<EngineChipEgg*>(board.cell(0, 1)->currentChip);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->generator, nullptr);
    EXPECT_NE(first->generator.get(), second->generator.get()) << "every egg has its own copy";
    // Both eggs draw their seeds from the same generator, one after the other, so equal seeds
    // would mean that it had not moved on.
    EXPECT_NE(first->seed1, second->seed1);

    // Several nested sequences: a join of a copy of each.
    GeneratorPtr two = parse("egg'1''2'");
    // A fresh board, so that the egg with two nested sequences goes into an empty cell and the
    // earlier eggs stay as they are.
    AsciiBoard other(".");
    ASSERT_TRUE(producer().spawn(other.field, rng, *other.cell(0, 0), two.get(), 500));
    auto* joined = dynamic_cast<EngineChipEgg*>(other.cell(0, 0)->currentChip);
    ASSERT_NE(joined, nullptr);
    EXPECT_NE(dynamic_cast<GeneratorJoin*>(joined->generator.get()), nullptr);
}

// The bonus tags make the alternate kinds in the alternate bonus mode, and the alternate tags
// make them in either mode; the plain mine stays. Colours and fish do not take on them.
TEST(GeneratorProducer, BonusTagsFollowTheBonusMode) {
    struct Case {
        const char* text;
        // Chooses between the board's alternate preset and none, and so the mode in which the
        // bonus tags are read.
        bool alternate;
        const char* cell;
        Lines warnings;
    };
    const Case cases[] = {
        {"L-", true, "altline/- horizontal", {}},
        {"5 B", true, "altbomb/-", {"Color is unused with bomb"}},
        {"O F", true, "altomni/-", {"Fish is unused with omni"}},
        {"T", true, "altomni/-", {}},
        // The plain mine takes a colour drawn for the cell.
        {"M", true, "mine/", {}},
        {"altline |", false, "altline/- vertical", {}},
        {"altbomb v2", false, "altbomb/-", {"Level is unused with altbomb"}},
        {"altomni", false, "altomni/-", {}},
        {"altmine", false, "altmine/-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AsciiBoard board(".", 7, AsciiBoard::RegularChips(),
                         c.alternate ? &alternatePiecesPreset() : nullptr);
        testing_support::LogCapture log;
        kestrel::JavaLCG rng(3, 4);
        GeneratorPtr sequence = parse(c.text);
        EngineCell& cell = *board.cell(0, 0);
        EXPECT_TRUE(producer().spawn(board.field, rng, cell, sequence.get(), 0));
        const std::string made = describeCell(cell);
        // This row holds only a prefix. The mine's colour is drawn, so the first five characters
        // are compared and the next check rules out "mine/-", a mine without a colour.
        if (std::string(c.cell) == "mine/") {
            EXPECT_EQ(made.substr(0, 5), c.cell);
            EXPECT_NE(made, "mine/-") << "a coloured mine";
        } else {
            EXPECT_EQ(made, c.cell);
        }
        EXPECT_EQ(warnings(log), c.warnings);
    }
}

}  // namespace
