/*
 * Exercises the snail chip from its creation to the moment it turns into the next chip of the
 * sequence it holds. The tests place a snail, either directly or through the generator or
 * importer, then hit its cell at a chosen tick and run the rig past the conversion time. The two
 * seeds and the held sequence decide what comes out, so the tests fix the seeds, compare them with
 * a twin generator, or carry them through a snapshot. Results are read as short texts: the cell's
 * content, the listener's transcript and the goal events.
 */
#include "match3/engine/field/chip/SnailChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipSnapshot.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "random/JavaLCG.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;
using Lines = std::vector<std::string>;

namespace {

// Puts the snail in row 0 with colour slot 2, so an unconverted one reads "snail/2" in chipIn. The
// sequence is parsed from text, and the default seeds serve tests that don't depend on them.
SnailChip* snailIn(PieceRig& rig, int32_t column, std::string_view content, int32_t seed1 = 5,
                   int32_t seed2 = 9) {
    SnailChip* snail = SnailChip::Make(rig.field, seed1, seed2);
    snail->colorize(rig.engine.colors().atIndex(2));
    snail->setGenerator(sequence::GeneratorParser::Instance().parse(content));
    rig.cell(0, column).putChip(rig.field, snail);
    return snail;
}

// The chip in the cell as "id/slot".
std::string chipIn(PieceRig& rig, int32_t column) {
    const Chip* chip = rig.cell(0, column).currentChip;
    // An empty cell gets its own word, so a conversion that yields nothing can be told apart from
    // one that did not happen.
    if (!chip)
        return "none";
    return chip->getID() + "/" +
           (chip->getColor() ? std::to_string(chip->getColor()->index) : std::string("-"));
}

// Records chip goals as text and ignores cover, tile and plate goals, so a test can compare the
// complete list of chip goals in order.
struct ChipGoals : IGoalEventSink {
    void onCoverGoalEvent(const GoalEventType&, Cover*, const Cover*) override {}
    void onTileGoalEvent(const GoalEventType&, Tile*) override {}
    void onPlateGoalEvent(const GoalEventType&, Plate*) override {}
    void onChipGoalEvent(const GoalEventType& type, Chip* chip) override {
        texts.push_back("goal " + std::string(type.id) + " " + chip->getDescription());
    }
    Lines texts;
};

TEST(SnailChipTest, TheFirstHitConvertsItIntoItsNextStep) {
    PieceRig rig;
    ChipGoals goals;
    // The field gets a plain pointer to a local object, which the end of the test has to take
    // back.
    rig.field.goalWatcher().sink = &goals;
    const int32_t convert = rig.constants.SnailConvertTime;
    const int32_t protect = rig.constants.SnailProtectTime;
    SnailChip* snail = snailIn(rig, 1, "bomb 4");
    rig.at(100, [&] {
        rig.hit(0, 1, HitSource::ID_MATCH, 1);
        EXPECT_TRUE(snail->converting);
        EXPECT_FALSE(snail->isDecaying()) << "the hit does not destroy it";
        // A second hit is refused: the transcript has one hit bracket.
        rig.hit(0, 1, HitSource::ID_LINE_ARROW, 2);
    });
    rig.at(101, [&] {
        // The hit at 100 reserves the cell for the conversion and for the new chip's protection
        // together, while the snail itself is still standing in it.
        EXPECT_EQ(rig.cell(0, 1).releaseTimestamp, 100 + convert + protect);
        EXPECT_EQ(chipIn(rig, 1), "snail/2");
    });
    rig.runUntil(100 + convert + 1);
    // The sequence's colour 4 comes out as slot 3, and the snail's own slot was 2, so the colour
    // comes from the sequence and is not inherited.
    EXPECT_EQ(chipIn(rig, 1), "bomb/3");
    // The new chip's protection ends on the same tick as the hold on the cell.
    EXPECT_EQ(rig.cell(0, 1).currentChip->protectionEndTimestamp, 100 + convert + protect);
    Lines lines;
    // Tick and landing lines are dropped, which leaves a list that can be compared exactly: an
    // extra, absent or reordered event fails the test.
    for (const std::string& l : rig.listener.lines()) {
        if (l.find("onTimestamp") == std::string::npos &&
            l.find("onChipFallEnds") == std::string::npos)
            lines.push_back(l);
    }
    EXPECT_EQ(lines, (Lines{
                         "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
                         "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
                         "150 onChipSnailConvertBegins(SnailChip#1)",
                         "44 onChipDestroyed(Chip#1, snail_convert)",
                         "43 onChipProcs(Chip#1)",
                         "52 onChipInstantlyDecaysForBonus(Chip#1)",
                         "23 onChipTriggersEventBegin(Chip#1, (chipevent:snail-converts))",
                         "151 onChipContainerSpawnsChip(EngineCell#1, Chip#2)",
                         "24 onChipTriggersEventEnd()",
                     }));
    // The goal is credited once, to the snail, although it was hit twice and was replaced rather
    // than destroyed by the hit.
    EXPECT_EQ(goals.texts, (Lines{"goal chip_destroy snail"}));
    // goals is declared after rig and so is destroyed first; clearing the pointer keeps the field
    // from holding a dangling sink while the rig is torn down.
    rig.field.goalWatcher().sink = nullptr;
}

TEST(SnailChipTest, EqualSeedsAndSequencesChooseAlikeAndAnEmptySequenceLeavesTheCellEmpty) {
    PieceRig rig(1, 4);
    const std::string bag = "[1: 1, 1: 2, 1: 3, 1: 4, 1: 5, 1: 6]";
    snailIn(rig, 0, bag, 11, 12);
    snailIn(rig, 1, bag, 11, 12);
    snailIn(rig, 2, bag, 11, 12);
    snailIn(rig, 3, "()");
    // The engine's generator is not drawn from between the conversions.
    rig.at(100, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    // The equal snails are hit at ticks 100, 700 and 900, so equal results show that the moment of
    // the hit has no influence.
    rig.at(700, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 2); });
    rig.at(900, [&] {
        rig.hit(0, 2, HitSource::ID_MATCH, 3);
        rig.hit(0, 3, HitSource::ID_MATCH, 4);
    });
    rig.runUntil(900 + rig.constants.SnailConvertTime + 1);
    // Without this check the two comparisons below would also pass if none of the three had
    // converted.
    EXPECT_NE(chipIn(rig, 0), "snail/2");
    EXPECT_EQ(chipIn(rig, 1), chipIn(rig, 0));
    EXPECT_EQ(chipIn(rig, 2), chipIn(rig, 0));
    EXPECT_EQ(chipIn(rig, 3), "none");
}

TEST(SnailChipTest, ASnapshotBeforeTheConversionConvertsAlike) {
    PieceRig rig(1, 2);
    SnailChip* snail = snailIn(rig, 0, "[1: 1, 1: 2, 1: 3, 1: 4], 5", 21, 22);
    EXPECT_EQ(snail->getKind(), &ChipKind::Regular);
    // The first 25 characters stop after the first digit of the second seed, 22, which is why the
    // expected text ends in a lone 2.
    EXPECT_EQ(savedKeys(*snail).substr(0, 25), R"({"color":2,"s1":21,"s2":2)");
    Chip* back = roundTrip(rig.engine, *snail);
    auto* copy = dynamic_cast<SnailChip*>(back);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->seed1, 21);
    EXPECT_EQ(copy->seed2, 22);
    EXPECT_EQ(copy->getColor(), snail->getColor());
    // Comparing the complete saved text also covers what the field checks above leave out.
    EXPECT_EQ(savedKeys(*copy), savedKeys(*snail));
    rig.cell(0, 1).putChip(rig.field, copy);
    rig.at(100, [&] {
        rig.hit(0, 0, HitSource::ID_MATCH, 1);
        rig.hit(0, 1, HitSource::ID_MATCH, 2);
    });
    // Both snails were hit on the same tick, so one wait covers both conversions.
    rig.runUntil(100 + rig.constants.SnailConvertTime + 1);
    EXPECT_EQ(chipIn(rig, 1), chipIn(rig, 0));
    // Two empty cells would also be equal, so this makes sure that something was produced.
    EXPECT_NE(chipIn(rig, 0), "none");
}

TEST(SnailChipTest, AGeneratedSnailCopiesItsNestedSequencesAndFailsWithoutAny) {
    PieceRig rig;
    sequence::GeneratorProducer& producer = sequence::GeneratorProducer::Instance();
    // The first step carries a nested sequence in quotes and the second has none. The two spawn
    // calls below take these steps in turn.
    sequence::GeneratorPtr steps = sequence::GeneratorParser::Instance().parse("snail'4' 2, snail");
    kestrel::JavaLCG rng(3, 4);
    // A twin with the same starting state predicts the draws: seed1 is the first 31-bit output and
    // seed2 the second.
    kestrel::JavaLCG expected(3, 4);
    producer.spawn(rig.field, rng, rig.cell(0, 0), steps.get(), 0);
    auto* snail = dynamic_cast<SnailChip*>(rig.cell(0, 0).currentChip);
    ASSERT_NE(snail, nullptr);
    EXPECT_EQ(snail->seed1, expected.next(31));
    EXPECT_EQ(snail->seed2, expected.next(31));
    EXPECT_EQ(snail->getColor(), rig.engine.colors().translate(Color::Blue));
    ASSERT_TRUE(snail->generator);
    EXPECT_TRUE(snail->generator->has_more(rig.field.generator_context()));
    // A snail without a nested sequence fails the step before anything of it is made or placed.
    Chip* before = rig.cell(0, 1).currentChip;
    // FAIL leaves the test when no exception comes, so the checks after the block run only after a
    // refused spawn.
    try {
        producer.spawn(rig.field, rng, rig.cell(0, 1), steps.get(), 0);
        FAIL() << "spawned";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(std::string(e.code()), "invalid_generator");
        EXPECT_EQ(e.why(), "doesn't have generator for snail");
    }
    EXPECT_EQ(rig.cell(0, 1).currentChip, before);
    // Both generators have given two outputs by now. If the failed spawn had drawn a seed, rng
    // would be ahead and its next output would differ.
    EXPECT_EQ(rng.next(31), expected.next(31)) << "no seeds were drawn";
}

TEST(SnailChipTest, TheImportDrawsTwoSeedsAndReadsItsContainer) {
    PieceRig rig;
    // The second case refers to its content by this name, so it must be registered before the
    // import.
    rig.field.generator_context().register_generator(
        "named", sequence::GeneratorParser::Instance().parse("3"));
    struct Case {
        ChipDataContainer* data;
        const char* error;  // none: imported
    };
    // Expected errors are prefixes. In the case of two open brackets the reported position 2 is
    // the end of the text, and the parser's own wording after it is left open.
    const Case cases[] = {
        {ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, std::string("bomb 1")), nullptr},
        {ChipDataContainer::Make(ChipDataContainer::TYPE_LUT, std::string("named")), nullptr},
        {nullptr,
         "missing_chip_data: Chip 'snail' at row 0, column 2 has no container data saying what it "
         "holds"},
        {ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, std::string("((")),
         "generator_parse_failed: Snail at row 0, column 2: parse failed at 2: "},
        // Content that would hatch into a snail holding nothing.
        {ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, std::string("1, [snail 2]")),
         "invalid_generator: Snail at row 0, column 2: doesn't have generator for snail"},
    };
    for (const Case& c : cases) {
        ChipTemplate* level = ChipTemplate::Make(ChipSnail::Get(Color::Red), c.data);
        LevelImporter& importer = LevelImporter::Instance();
        importer.beginImport(rig.field);
        // This is a copy, so drawing from it leaves the engine's generator where it is. It is
        // taken after beginImport, so it starts from the state that importChip will see.
        EngineRNG draws = rig.engine.rng();
        // The import takes 32 bits for a seed, where the spawned snail above takes 31.
        const int32_t seed1 = draws.next(32);
        const int32_t seed2 = draws.next(32);
        try {
            Chip* chip = importer.importChip(level, rig.cell(0, 2));
            // Reaching this line means the import succeeded, which is wrong for a case that
            // expects an error.
            ASSERT_EQ(c.error, nullptr);
            auto* snail = dynamic_cast<SnailChip*>(chip);
            ASSERT_NE(snail, nullptr);
            EXPECT_EQ(snail->seed1, seed1);
            EXPECT_EQ(snail->seed2, seed2);
            EXPECT_EQ(snail->getColor(), rig.engine.colors().translate(Color::Red));
            ASSERT_TRUE(snail->generator);
            EXPECT_TRUE(snail->generator->has_more(rig.field.generator_context()));
            // The test does not put the imported chip into a cell, so it disposes of it here.
            chip->dispose();
        } catch (const EngineExternalError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            // A match found at position 0 makes rfind a test for the prefix.
            EXPECT_EQ((std::string(e.code()) + ": " + e.why()).rfind(c.error, 0), 0u) << e.why();
        }
        // Runs after success and failure alike, so the next case can begin its own import on the
        // same field.
        importer.abortImport(rig.field);
        level->dispose();
    }
}

}  // namespace
