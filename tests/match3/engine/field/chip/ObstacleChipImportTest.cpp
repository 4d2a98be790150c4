/*
 * Checks the two ways an obstacle chip comes into being: from level data through LevelImporter,
 * and from a snapshot record through the engine's ChipRegistry. The import tests build a template,
 * import it into cell (0, 0) and inspect the engine chip or the error. The snapshot tests write a
 * record into a byte buffer, rewind it and let the registry build a chip from it. Refused input is
 * expected to surface as an exception whose type, code or text names the problem.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/support/ObstacleRig.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// One chip of the level kind imported into cell (0, 0); the template's data is its own.
Chip* importOne(ObstacleRig& rig, const ChipType& type, ChipData* data = nullptr) {
    ChipTemplate* chip = ChipTemplate::Make(type, data);
    LevelImporter::Instance().beginImport(rig.field);
    Chip* made = nullptr;
    // The importer is a shared instance, so each beginImport() has to be matched by endImport() on
    // success or abortImport() on failure. Otherwise a failed import would stay open for the
    // imports that follow.
    try {
        made = LevelImporter::Instance().importChip(chip, rig.cell(0, 0));
    } catch (...) {
        LevelImporter::Instance().abortImport(rig.field);
        chip->dispose();
        // A bare throw passes on the original exception with its own type, which the callers check
        // for.
        throw;
    }
    LevelImporter::Instance().endImport();
    // The template is disposed of on both paths. The engine chip outlives it and is left to the
    // caller to dispose of.
    chip->dispose();
    return made;
}

// In the rows whose kind takes a level, that level is the highest one, one below the expected
// count: Wafer(4) has 5 levels and Food(2) has 3. getLevels() therefore reports how many levels
// the kind has, not the one the chip is at.
TEST(ObstacleChipImportTest, EachLevelKindBecomesItsEngineChipWithItsLevelOrState) {
    ObstacleRig rig;
    struct Case {
        const ChipType* kind;
        const char* id;
        int32_t levels;
    };
    const Case cases[] = {
        {&ChipRegistry::Coin(), "coin", 1},
        {&ChipRegistry::Wafer(4), "multistone", 5},
        {&ChipTypeCookie::Get(2), "cookie", 3},
        {ChipTypeGrassBall::Get(ChipTypeGrassBall::TYPE_PINK, 1), "grassball", 2},
        {&ChipRegistry::Food(2), "food", 3},
        {&ChipRegistry::Bird(1), "bird", 2},
        {&ChipRegistry::Clam(true), "clam", 1},
        {&ChipRegistry::MagicChip(), "magicchip", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Chip* chip = importOne(rig, *c.kind);
        // This has to be a fatal check, since the lines after it dereference the chip.
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->getID(), c.id);
        EXPECT_EQ(chip->getLevels(), c.levels);
        // The casts add checks for the kinds that carry more than a level. For the other kinds
        // they give null and the block is skipped.
        if (auto* ball = dynamic_cast<GrassBallChip*>(chip)) {
            EXPECT_EQ(ball->type, GrassBallChip::TYPE_PINK);
        }
        if (auto* clam = dynamic_cast<EngineChipClam*>(chip)) {
            EXPECT_TRUE(clam->open);
            EXPECT_TRUE(clam->willOpen);
        }
        if (auto* magic = dynamic_cast<MagicChip*>(chip)) {
            EXPECT_EQ(magic->getColor(), rig.engine.colors().getMagicColor());
        }
        chip->dispose();
    }
}

TEST(ObstacleChipImportTest, AnEggDrawsItsTwoSeedsFromTheEngineAndTakesItsContentFromItsData) {
    ObstacleRig rig;
    // Drawing from a copy of the generator foretells the engine's draws without using them up. The
    // copy has to be taken before the import, and its draws made in the order seed1, seed2.
    EngineRNG copy = rig.engine.rng();
    const int32_t seed1 = copy.next(32);
    const int32_t seed2 = copy.next(32);

    auto* inlineEgg = static_cast<EngineChipEgg*>(importOne(
        rig, ChipRegistry::Egg(3), ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "1")));
    EXPECT_EQ(inlineEgg->seed1, seed1);
    EXPECT_EQ(inlineEgg->seed2, seed2);
    EXPECT_EQ(inlineEgg->level, 3);
    ASSERT_NE(inlineEgg->generator, nullptr);
    // Inline content is parsed into a generator of its own, while content of the table type
    // becomes a GeneratorRef that holds just the name, as the second egg shows.
    EXPECT_EQ(dynamic_cast<sequence::GeneratorRef*>(inlineEgg->generator.get()), nullptr);
    inlineEgg->dispose();

    auto* named = static_cast<EngineChipEgg*>(importOne(
        rig, ChipRegistry::Egg(0), ChipDataContainer::Make(ChipDataContainer::TYPE_LUT, "eggs")));
    // The copy has made two draws so far, so its third matches this egg's first seed only if the
    // first import drew exactly twice.
    EXPECT_EQ(named->seed1, copy.next(32)) << "the next two draws";
    auto* ref = dynamic_cast<sequence::GeneratorRef*>(named->generator.get());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->name(), "eggs");
    named->dispose();

    // A bad inline sequence leaves the import with the parser's error and no egg behind.
    EXPECT_THROW(importOne(rig, ChipRegistry::Egg(0),
                           ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "[7]")),
                 sequence::GeneratorParseError);
    // So does content that would hatch into a snail holding nothing.
    try {
        // This text gets past the parser and is refused later by a different exception type, whose
        // message gives the row and column of the egg's cell.
        importOne(rig, ChipRegistry::Egg(0),
                  ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "snail 1"));
        FAIL() << "imported";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(std::string(e.code()), "invalid_generator");
        EXPECT_EQ(e.why(), "Egg at row 0, column 0: doesn't have generator for snail");
    }
}

// Writes one chip record as the snapshot writer does and reads it back through the registry.
Chip* roundTrip(ObstacleRig& rig, const Chip& chip) {
    // The id is written ahead of the chip's own fields because save() leaves it to the caller, and
    // the reader needs it first to choose which kind to build.
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", chip.getID());
    chip.save(store);
    store.finalize();
    // Writing leaves the position at the end of the data, so the buffer is rewound before reading.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    // The registry goes on reading the chip's fields from the same archive, so the reader is
    // finalized only after the chip has been made. The original chip is untouched, and the caller
    // disposes of both.
    Chip* back = engine::ChipRegistry::Make(rig.engine, id, reader);
    reader.finalize();
    return back;
}

TEST(ObstacleChipImportTest, EveryKindReadsBackFromItsSnapshotRecord) {
    ObstacleRig rig;
    using Describe = std::function<std::string(const Chip&)>;
    // Pairs a chip with a function that turns the fields of interest into text, so that kinds with
    // different fields can share one loop.
    struct Case {
        Chip* chip;
        Describe describe;
    };
    // The downcast is unchecked, so this may be used only for kinds derived from LevelledChip. The
    // other kinds bring their own function.
    const auto levelled = [](const Chip& c) {
        return std::to_string(static_cast<const LevelledChip&>(c).level);
    };
    // A negative seed shows that the sign survives the round trip.
    EngineChipEgg* egg = EngineChipEgg::Make(rig.field, 3, -5, 77);
    egg->generator = sequence::GeneratorParser::Instance().parse("1, 2");
    EngineChipClam* clam = EngineChipClam::Make(rig.field, true);
    // Both fields are moved away from what a newly made open clam has. The chip read back is
    // expected to show "open opening 0", so neither the false flag nor the 40 was carried by the
    // record.
    clam->willOpen = false;
    clam->targetedByMissileAt = 40;
    const Case cases[] = {
        {CoinChip::Make(rig.field), levelled},
        {WaferChip::Make(rig.field, 3), levelled},
        {CookieChip::Make(rig.field, 2), levelled},
        {FoodChip::Make(rig.field, 1), levelled},
        {GrassBallChip::Make(rig.field, GrassBallChip::TYPE_DOUBLE, 1),
         [](const Chip& c) {
             const auto& ball = static_cast<const GrassBallChip&>(c);
             return std::to_string(ball.level) + " " + std::to_string(ball.type) +
                    (ball.converting ? " converting" : "");
         }},
        {EngineChipBird::Make(rig.field, 1),
         [](const Chip& c) { return std::to_string(static_cast<const EngineChipBird&>(c).state); }},
        {clam,
         [](const Chip& c) {
             const auto& cl = static_cast<const EngineChipClam&>(c);
             return std::string(cl.open ? "open" : "closed") + (cl.willOpen ? " opening" : "") +
                    " " + std::to_string(cl.targetedByMissileAt);
         }},
        {egg,
         [](const Chip& c) {
             const auto& e = static_cast<const EngineChipEgg&>(c);
             return std::to_string(e.level) + " " + std::to_string(e.seed1) + " " +
                    std::to_string(e.seed2) + (e.generator ? " with content" : "");
         }},
    };
    // Matched to the cases by position, so a new case needs its text at the same index. The grass
    // ball's "1 1" is its level followed by its type, and the egg's text is level, seed1, seed2
    // and whether it has content.
    const char* const expected[] = {
        "0", "3", "2", "1", "1 1", "1", "open opening 0", "3 -5 77 with content"};
    size_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip->getID());
        Chip* back = roundTrip(rig, *c.chip);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getID(), c.chip->getID());
        // The index moves on once per case here, in step with the loop.
        EXPECT_EQ(c.describe(*back), expected[i++])
            << "the flags that are not saved come back as made";
        back->dispose();
        c.chip->dispose();
    }
}

TEST(ObstacleChipImportTest, ASnapshotLevelOutsideTheKindsLevelsIsRefusedNamingIt) {
    ObstacleRig rig;
    // The key differs by kind because the limited field is not always a level: the grass ball is
    // tested on its type and the bird on its state.
    struct Case {
        const char* id;
        const char* key;
        int32_t value;
        const char* message;
    };
    // The upper bound is the number of values less one, so food with 3 levels accepts 0 to 2 and 3
    // is the first value refused. The cookie and egg rows go below zero instead.
    const Case cases[] = {
        {"multistone", "level", 5, "Chip 'multistone' has level 5, outside 0 to 4"},
        {"cookie", "level", -1, "Chip 'cookie' has level -1, outside 0 to 2"},
        {"food", "level", 3, "Chip 'food' has level 3, outside 0 to 2"},
        {"grassball", "type", 3, "Chip 'grassball' has type 3, outside 0 to 2"},
        {"bird", "state", 2, "Chip 'bird' has state 2, outside 0 to 1"},
        {"egg", "level", -7, "Chip 'egg' has level -7, outside 0 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        // The record holds just the field under test. No id is written, since it is passed
        // straight to the registry.
        store.storeInt(c.key, c.value);
        store.finalize();
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        try {
            engine::ChipRegistry::Make(rig.engine, c.id, reader);
            // Reached only if the registry accepts the value. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const EngineExternalError& e) {
            // The message is compared in full, so it must name the chip, the field, the refused
            // value and the allowed range.
            EXPECT_EQ(e.code(), "invalid_chip_level");
            EXPECT_EQ(e.why(), c.message);
        }
    }
}

}  // namespace
