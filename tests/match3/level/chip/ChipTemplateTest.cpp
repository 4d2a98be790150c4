/*
 * Tests reading chips from JSON into a ChipTemplate, writing them back, and the errors for bad
 * input, together with the registries, chip data and characters behind them. A template pairs a
 * chip type with optional data. Types are shared objects, so the tests compare their addresses;
 * data records are compared by content through ChipData::IsSame. Templates and data come from Make
 * or Read and must be returned with dispose, which ReadChip does for the templates it reads.
 */
#include "match3/level/chip/ChipTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipWaterFish.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// A template read from the JSON chip object; disposed with the holder.
struct ReadChip {
    // If Read throws, the constructor does not finish and the destructor does not run, so the
    // unset chip pointer is never disposed. The expectError tests depend on this.
    explicit ReadChip(const std::string& json) {
        JsonRead in(json);
        // The reader lives only until the end of the constructor; the template is used after it is
        // gone.
        chip = ChipTemplate::Read(in.reader);
    }
    ~ReadChip() { chip->dispose(); }
    std::string stored() const {
        return storedJson([&](kestrel::IStore& s) { chip->store(s); });
    }
    ChipTemplate* chip;
};

struct KindCase {
    const char* stored;
    // Compared as exact text, so key order and written defaults matter.
    const char* storedBack;
    const char* name;
};

TEST(ChipTemplateTest, StoredChipsReadAsTheirKindsAndStoreBackInTheNewerForm) {
    // Several rows change on the way through. "coloring" comes back as "tint" and "multicolor" as
    // "omni", a mine loses its level, and a line without "dir" is written with false, which its
    // name shows as vertical. A fish with a color becomes a normal fishy chip, while one without a
    // color stays "fish" and drops its fishy flag. Missing container fields are written as type 0
    // and tag null, and the data id "snail" becomes "container".
    const KindCase cases[] = {
        {R"({"id":"normal","color":2})", R"({"id":"normal","color":2})", "normal(blue)"},
        {R"({"id":"mine","color":6,"level":3})", R"({"id":"mine","color":6})", "mine(yellow)"},
        {R"({"id":"bomb","fishy":true,"color":31})", R"({"id":"bomb","fishy":true,"color":31})",
         "bomb(super)"},
        {R"({"id":"coloring","color":1})", R"({"id":"tint","color":1})", "tint(purple)"},
        {R"({"id":"multicolor"})", R"({"id":"omni"})", "omni"},
        {R"({"id":"omni","fishy":true})", R"({"id":"omni","fishy":true})", "omni"},
        {R"({"id":"fish","fishy":true})", R"({"id":"fish"})", "fish"},
        {R"({"id":"fish","color":3})", R"({"id":"normal","fishy":true,"color":3})",
         "normal(green)"},
        {R"({"id":"line","fishy":true,"color":5})",
         R"({"id":"line","fishy":true,"color":5,"dir":false})", "line(red,vertical)"},
        {R"({"id":"line","color":2,"dir":true})", R"({"id":"line","color":2,"dir":true})",
         "line(blue,horizontal)"},
        {R"({"id":"altline"})", R"({"id":"altline","dir":false})", "altline"},
        {R"({"id":"altline","dir":true})", R"({"id":"altline","dir":true})", "altline"},
        {R"({"id":"frog","color":1,"level":4})", R"({"id":"frog","color":1,"level":4})",
         "Frog(purple, 4, 0)"},
        {R"({"id":"wafer","level":4})", R"({"id":"wafer","level":4})", "wafer(4)"},
        {R"({"id":"food"})", R"({"id":"food","level":0})", "food (0)"},
        {R"({"id":"cookie","level":2})", R"({"id":"cookie","level":2})", "cookie(2)"},
        {R"({"id":"bird","state":1})", R"({"id":"bird","state":1})", "Bird(1)"},
        {R"({"id":"clam","opened":true})", R"({"id":"clam","opened":true})", "Clam(opened)"},
        {R"({"id":"clam"})", R"({"id":"clam","opened":false})", "Clam(closed)"},
        {R"({"id":"grassball","type":2,"level":1})", R"({"id":"grassball","level":1,"type":2})",
         "grassball(1)"},
        {R"({"id":"character","chr":"bear"})", R"({"id":"character","chr":"bear"})",
         "character(bear)"},
        {R"({"id":"waterfish"})", R"({"id":"waterfish","color":0})", "WaterFish(colorless)"},
        {R"({"id":"chocolate"})", R"({"id":"chocolate"})", "chocolate"},
        {R"({"id":"diamond"})", R"({"id":"diamond"})", "diamond"},
        {R"({"id":"altmine"})", R"({"id":"altmine"})", "altmine"},
        {R"({"id":"altbomb"})", R"({"id":"altbomb"})", "altbomb"},
        {R"({"id":"altomni"})", R"({"id":"altomni"})", "altomni"},
        {R"({"id":"coin"})", R"({"id":"coin"})", "coin"},
        {R"({"id":"magicchip"})", R"({"id":"magicchip"})", "magicchip"},
        {R"({"id":"egg","level":2,"data":{"id":"container","tag":"gen1"}})",
         R"({"id":"egg","level":2,"data":{"id":"container","type":0,"tag":"gen1"}})", "egg(2)"},
        {R"({"id":"snail","color":31,"data":{"id":"snail","type":1,"tag":"x"}})",
         R"({"id":"snail","color":31,"data":{"id":"container","type":1,"tag":"x"}})",
         "Snail(super)"},
        {R"({"id":"egg","data":{"id":"container"}})",
         R"({"id":"egg","level":0,"data":{"id":"container","type":0,"tag":null}})", "egg(0)"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.stored);
        ReadChip first(c.stored);
        ReadChip second(c.stored);
        // Two separate reads of the same text must arrive at the same type object, not at two
        // equal ones.
        EXPECT_EQ(first.chip->type(), second.chip->type());
        EXPECT_EQ(first.stored(), c.storedBack);
        EXPECT_EQ(first.chip->type()->getName(), c.name);
        // Reading the rewritten text must lead to the same type as the older text did, so
        // converting a level to the newer form does not change its chips.
        ReadChip again(first.stored());
        EXPECT_EQ(again.chip->type(), first.chip->type());
    }
}

TEST(ChipTemplateTest, OlderKindsAndSpecialCasesGiveTheExpectedObjects) {
    // The temporary ReadChip disposes its template at the end of the comparison; the type it
    // pointed to belongs to the registry and stays.
    EXPECT_EQ(ReadChip(R"({"id":"fish"})").chip->type(), &ChipRegistry::Fish());
    EXPECT_EQ(ReadChip(R"({"id":"fish","color":3})").chip->type(),
              &ChipRegistry::Fishy().Normal(Color::Green));
    // The same color gives a separate object in each registry, so fishiness is part of a type's
    // identity.
    EXPECT_NE(&ChipRegistry::Fishy().Normal(Color::Red),
              &ChipRegistry::Regulars().Normal(Color::Red));
    EXPECT_EQ(ReadChip(R"({"id":"character","chr":"bear"})").chip->type(),
              &Character::Bear().characterChip());
    EXPECT_EQ(&ChipSnail::Get(Color::Super).color(), &Color::Super);
    EXPECT_EQ(&ChipWaterFish::Get(Color::Colorless).color(), &Color::Colorless);
}

// Reads the chip and expects an exception of type E with this code and message. A successful read
// is recorded as a failure, and an exception of another type is not caught here, so the calling
// test fails.
template <class E>
void expectError(const std::string& json, const char* code, const char* message) {
    SCOPED_TRACE(json);
    try {
        ReadChip chip(json);
        ADD_FAILURE() << "read without error";
    } catch (const E& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_STREQ(e.what(), message);
    }
}

// Unknown ids raise LevelParseError, while values out of range and missing data raise
// LevelDataError. Several values lie one step past an accepted one in the kinds table: bird state
// 2 after 1, cookie level 3 after 2, frog level 5 after 4, color 7 after 6.
TEST(ChipTemplateTest, BadChipsFailWithTheirCodesAndMessages) {
    // A missing id is reported as 'null' in the message, under the same code as an unknown id.
    expectError<LevelParseError>("{}", "invalid_chip_id", "invalid chip id 'null'");
    expectError<LevelParseError>(R"({"id":"wolf"})", "invalid_chip_id", "invalid chip id 'wolf'");
    expectError<LevelParseError>(R"({"id":"character","chr":"wolf"})", "invalid_character_id",
                                 "invalid character id 'wolf'");
    expectError<LevelParseError>(R"({"id":"character"})", "invalid_character_id",
                                 "invalid character id 'null'");
    // The data id is checked even for a normal chip, which needs no data.
    expectError<LevelParseError>(R"({"id":"normal","data":{"id":"box"}})", "invalid_chip_data",
                                 "invalid chip data id 'box'");
    // A grassball is looked up by type and level together. Type 2 with level 1 exists; type 3, or
    // level 2 with the type left out, finds nothing and is reported as a missing type instead of a
    // level error.
    expectError<LevelDataError>(R"({"id":"grassball","type":3})", "invalid_chip_type",
                                "Can't construct chip template with no type");
    expectError<LevelDataError>(R"({"id":"grassball","level":2})", "invalid_chip_type",
                                "Can't construct chip template with no type");
    expectError<LevelDataError>(R"({"id":"bird","state":2})", "invalid_bird_state",
                                "Bird level '2' is out of bounds");
    expectError<LevelDataError>(R"({"id":"food","level":3})", "invalid_food_level",
                                "Food level '3' is out of bounds");
    expectError<LevelDataError>(R"({"id":"wafer","level":-1})", "invalid_wafer_level",
                                "Wafer level '-1' is out of bounds");
    // Carries valid data, so that the level is the only thing wrong. The egg further down is the
    // reverse: a valid level 1 without data.
    expectError<LevelDataError>(R"({"id":"egg","level":5,"data":{"id":"container"}})",
                                "invalid_egg_level", "Egg level '5' is out of bounds");
    expectError<LevelDataError>(R"({"id":"cookie","level":3})", "invalid_cookie_level",
                                "Cookie level '3' is out of bounds");
    expectError<LevelDataError>(R"({"id":"normal","color":7})", "invalid_color_index",
                                "color index '7' is invalid");
    expectError<LevelDataError>(R"({"id":"frog","trait":1})", "invalid_frog_trait",
                                "Frog trait '1' is out of bounds");
    expectError<LevelDataError>(R"({"id":"frog","level":5})", "invalid_frog_level",
                                "Frog level '5' is out of bounds");
    expectError<LevelDataError>(R"({"id":"egg","level":1})", "missing_chip_data",
                                "chip 'egg' has no container data");
    expectError<LevelDataError>(R"({"id":"snail","color":2})", "missing_chip_data",
                                "chip 'snail' has no container data");
}

// MutateFrom takes a chip type of one registry and returns the type with the same kind, color and
// direction from the registry it is called on. Nothing is created for the caller to dispose: the
// results are the registries' own objects.
TEST(ChipTemplateTest, MutateFromGivesTheTwinInTheOtherRegistry) {
    ChipMundaneRegistry& regulars = ChipRegistry::Regulars();
    ChipMundaneRegistry& fishy = ChipRegistry::Fishy();
    EXPECT_EQ(fishy.MutateFrom(&regulars.Line(Color::Blue, Direction::Horizontal)),
              &fishy.LineHorizontal(Color::Blue));
    EXPECT_EQ(regulars.MutateFrom(&fishy.Omni()), &regulars.Omni());
    EXPECT_EQ(fishy.MutateFrom(&regulars.Tint(Color::Orange)), &fishy.Tint(Color::Orange));
    EXPECT_EQ(regulars.MutateFrom(&fishy.Mine(Color::Red)), &regulars.Mine(Color::Red));
    // Null passes through, so a caller may hand over an absent type without checking first.
    EXPECT_EQ(fishy.MutateFrom(nullptr), nullptr);
    EXPECT_TRUE(fishy.Normal(Color::Red).fishy());
    EXPECT_FALSE(regulars.Normal(Color::Red).fishy());
}

TEST(ChipTemplateTest, UpdateKeepsItsOwnDataAndUpdateDataHandsThePreviousRecordBack) {
    auto* data = ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "gen");
    ChipTemplate* chip = ChipTemplate::Make(ChipRegistry::Egg(1), data);
    // Passes the very record the template already holds. If update disposed its old data without
    // comparing first, the template would be left with a record that is back in the pool; the
    // unchanged tag shows that this does not happen.
    chip->update(ChipRegistry::Egg(2), data);
    EXPECT_EQ(chip->data(), data);
    EXPECT_EQ(data->tag, "gen");
    EXPECT_EQ(chip->type(), static_cast<const ChipType*>(&ChipRegistry::Egg(2)));

    auto* other = ChipDataContainer::Make(ChipDataContainer::TYPE_LUT, "lut");
    // The new record now belongs to the template, and the replaced one is handed to the caller
    // still intact, who has to dispose it.
    ChipData* previous = chip->update_data(other);
    EXPECT_EQ(previous, data);
    EXPECT_EQ(data->tag, "gen");
    // Setting the record already held returns null. Returning the record itself would lead the
    // caller to dispose data that the template still uses.
    EXPECT_EQ(chip->update_data(other), nullptr);
    previous->dispose();
    // There is no separate dispose for other, because the template holds it.
    chip->dispose();
}

// Two nulls count as the same and a null never equals a record. Otherwise both type and tag must
// match, and a missing tag differs from "t".
TEST(ChipTemplateTest, ContainersCompareByTypeAndTag) {
    auto* a = ChipDataContainer::Make(0, "t");
    auto* sameTag = ChipDataContainer::Make(0, "t");
    auto* otherType = ChipDataContainer::Make(1, "t");
    auto* noTag = ChipDataContainer::Make(0, std::nullopt);
    ChipDataContainer* copy = a->clone();
    EXPECT_TRUE(ChipData::IsSame(nullptr, nullptr));
    EXPECT_FALSE(ChipData::IsSame(a, nullptr));
    EXPECT_FALSE(ChipData::IsSame(nullptr, a));
    EXPECT_TRUE(ChipData::IsSame(a, sameTag));
    EXPECT_FALSE(ChipData::IsSame(a, otherType));
    EXPECT_FALSE(ChipData::IsSame(a, noTag));
    // The clone is a record of its own with equal content, which is why it needs its own dispose
    // below.
    EXPECT_NE(copy, a);
    EXPECT_TRUE(ChipData::IsSame(a, copy));
    for (ChipDataContainer* c : {a, sameTag, otherType, noTag, copy})
        c->dispose();
}

TEST(ChipTemplateTest, DisposedContainersAreReusedWithTheirTagCleared) {
    auto* first = ChipDataContainer::Make(1, "old");
    first->dispose();
    auto* next = ChipDataContainer::Make(0, std::nullopt);
    // The pool returns the same address, so a leftover "old" would show up in the new record if
    // Make did not overwrite the tag.
    EXPECT_EQ(next, first);
    EXPECT_FALSE(next->tag.has_value());
    next->dispose();
}

// Uses a line chip with a fishy flag, a direction and data, so that losing any of them in the
// binary form shows up in one of the two comparisons.
TEST(ChipTemplateTest, RoundTripsThroughTheBinaryArchive) {
    ReadChip original(R"({"id":"line","fishy":true,"color":4,"dir":true,
                          "data":{"id":"container","type":1,"tag":"seq"}})");
    // Assigned inside the read callback and not wrapped in a ReadChip, so the test has to dispose
    // it itself.
    ChipTemplate* back = nullptr;
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { original.chip->store(s); },
                                [&](kestrel::IRead& r) { back = ChipTemplate::Read(r); });
    EXPECT_EQ(back->type(), original.chip->type());
    EXPECT_TRUE(ChipData::IsSame(back->data(), original.chip->data()));
    back->dispose();
}

TEST(ChipTemplateTest, CharactersAreIndexedByCreateAllCharacters) {
    EXPECT_EQ(Character::Find("bear"), &Character::Bear());
    // The lookup is case sensitive, and an unknown id gives null instead of an exception.
    EXPECT_EQ(Character::Find("Bear"), nullptr);
    const std::vector<Character*> all = Character::CreateAllCharacters();
    // Stops the test before all[0] is read from an empty list. The count has to be raised when a
    // character is added.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &Character::Bear());
    // The index equals the character's position in the list.
    EXPECT_EQ(all[0]->index(), 0);
    EXPECT_EQ(&Character::Bear().characterChip().character(), &Character::Bear());
}

}  // namespace
}  // namespace match3
