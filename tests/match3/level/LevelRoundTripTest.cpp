/*
 * Reads level files, writes the levels back as source text and in compressed form, and compares
 * the output exactly. Bytes go through the parser into a fresh Level, and the writer turns that
 * Level into bytes again, so a value lost on either side shows up as a difference. Three tests run
 * this loop over one table of fixtures: source against expected source, through the compressed
 * form, and through the source form. The last test backs up the others, since a round trip proves
 * nothing about chip kinds the fixture does not contain.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

using kestrel::ByteArray;

// Opens the file in binary mode so that line endings reach the parser and the text comparisons
// unchanged. A file that cannot be opened gives an empty array here, so the failure only shows up
// in the caller's parse or comparison.
ByteArray fixture(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/levels/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ByteArray::fromString(text.str());
}

std::string source(Level& level) {
    ByteArray out;
    LevelWriter writer;
    writer.saveText(level, out);
    return out.toString();
}

ByteArray compressed(Level& level) {
    ByteArray out;
    LevelWriter writer;
    writer.saveBinary(level, out);
    return out;
}

// Returns the form the parser recognised. The parser is a local, and callers use the view after it
// is gone, so the view must not point into the parser.
std::string_view read(Level& level, const ByteArray& bytes) {
    LevelGenericParser parser;
    return parser.parseData(level, bytes);
}

// The source fixtures: the file, and the source form its level writes.
struct Fixture {
    const char* file;
    const char* written;
};
// Each expected file is also listed as an input that must write itself, so the written form is a
// fixed point: old-format.match3 becomes old-format.expected.match3, which then stays the same.
// The all-kinds file is already in that form and needs no separate expected file.
constexpr Fixture kFixtures[] = {
    {"all-kinds.match3", "all-kinds.match3"},
    {"old-format.match3", "old-format.expected.match3"},
    {"old-format.expected.match3", "old-format.expected.match3"},
    {"no-script.match3", "no-script.expected.match3"},
    {"no-script.expected.match3", "no-script.expected.match3"},
};

TEST(LevelRoundTripTest, SourceFixturesWriteTheirExpectedSource) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        EXPECT_EQ(read(level, fixture(f.file)), LevelGenericParser::TYPE_SOURCE);
        EXPECT_EQ(source(level), fixture(f.written).toString());
    }
}

TEST(LevelRoundTripTest, CompressedFormReadsBackAndWritesTheSameBytes) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        read(level, fixture(f.file));
        const ByteArray first = compressed(level);

        Level again;
        EXPECT_EQ(read(again, first), LevelGenericParser::TYPE_COMPRESSED);
        // Compares the compressed bytes themselves, so the writer must give identical output for
        // equal levels, not merely output that reads back alike.
        EXPECT_EQ(compressed(again), first);
        // Checks against the fixture on disk as well, because two compressed outputs could agree
        // while both lack the same value.
        EXPECT_EQ(source(again), fixture(f.written).toString());
    }
}

TEST(LevelRoundTripTest, SourceFormReadsBackAndWritesTheSameText) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        read(level, fixture(f.file));
        const std::string first = source(level);
        // Taken from the level as first read, before any text round trip, so that the last check
        // can tell whether the source form drops something the compressed form keeps.
        const ByteArray packed = compressed(level);

        Level again;
        read(again, ByteArray::fromString(first));
        EXPECT_EQ(source(again), first);
        EXPECT_EQ(compressed(again), packed);
    }
}

// The fixture holds what its README says: every chip kind the writer can write, each mundane
// and coloured kind in every colour it may take, each parameterised kind at every value.
TEST(LevelRoundTripTest, AllKindsFixtureHoldsEveryChipKind) {
    Level level;
    read(level, fixture("all-kinds.match3"));
    std::set<const ChipType*> held;
    // Chips in waves count as well as those on the field, since visitCells goes through both.
    // Kinds are collected by address, which works only while the parser gives chips the same
    // shared type objects that the registries return below.
    level.visitCells([&](int32_t, int32_t, Cell& cell) {
        if (cell.chip())
            held.insert(cell.chip()->type());
    });

    std::vector<const ChipType*> every;
    for (ChipMundaneRegistry* registry : {&ChipRegistry::Regulars(), &ChipRegistry::Fishy()}) {
        for (const Color* color : Color::ALL) {
            every.insert(every.end(),
                         {&registry->Normal(*color), &registry->Mine(*color),
                          &registry->Bomb(*color), &registry->Tint(*color),
                          &registry->LineHorizontal(*color), &registry->LineVertical(*color)});
        }
        // Omni sits outside the colour loop because it takes no colour, so each registry adds it
        // once.
        every.push_back(&registry->Omni());
    }
    for (const Color* color : Color::ALL) {
        every.push_back(&ChipSnail::Get(*color));
        every.push_back(&ChipWaterFish::Get(*color));
        for (int32_t frogLevel = 0; frogLevel < ChipFrog::MaxLevels; ++frogLevel)
            every.push_back(&ChipFrog::Get(*color, ChipFrog::TRAIT_NORMAL, frogLevel));
    }
    for (int32_t i = 0; i < ChipRegistry::WaferLevelCount; ++i)
        every.push_back(&ChipRegistry::Wafer(i));
    for (int32_t i = 0; i < ChipRegistry::EggLevelCount; ++i)
        every.push_back(&ChipRegistry::Egg(i));
    for (int32_t i = 0; i < ChipRegistry::FoodLevelCount; ++i)
        every.push_back(&ChipRegistry::Food(i));
    for (int32_t i = 0; i < ChipTypeCookie::MaxLevel; ++i)
        every.push_back(&ChipTypeCookie::Get(i));
    // The type bound is inclusive while the level bound below is exclusive. A type numbered above
    // TYPE_PINK would not be covered until this bound is raised.
    for (int32_t type = 0; type <= ChipTypeGrassBall::TYPE_PINK; ++type) {
        for (int32_t i = 0; i < ChipTypeGrassBall::MaxLevels; ++i)
            every.push_back(ChipTypeGrassBall::Get(type, i));
    }
    every.insert(every.end(),
                 {&ChipRegistry::Bird(0), &ChipRegistry::Bird(1), &ChipRegistry::Clam(false),
                  &ChipRegistry::Clam(true), &ChipRegistry::AltLineH(), &ChipRegistry::AltLineV(),
                  &ChipRegistry::Diamond(), &ChipRegistry::AltMine(), &ChipRegistry::AltBomb(),
                  &ChipRegistry::AltOmni(), &ChipRegistry::Coin(), &ChipRegistry::MagicChip(),
                  &Character::Bear().characterChip()});
    // Checks one direction only: a listed kind that the fixture lacks fails by name, but a kind
    // the fixture holds and this list omits goes unnoticed. A new chip kind therefore has to be
    // added to the list as well as to the fixture.
    for (const ChipType* kind : every)
        EXPECT_EQ(held.count(kind), 1u) << kind->getName();
}

}  // namespace
}  // namespace match3
