/*
 * Checks how special generator types and modes are looked up by id, and how a special generator is
 * stored. Lookups return shared objects, or nullptr for an unknown id instead of an error. The
 * stored text is compared before and after changing the settings, to show which fields are written
 * when unset.
 */
#include <gtest/gtest.h>

#include "match3/level/LevelTestIO.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"

namespace match3 {
namespace {

using testing_io::storedJson;

TEST(SpecialGeneratorTypeTest, Lookup) {
    // Must match All in order and length, because the loop below runs to All.size() and uses the
    // same index for both.
    const char* ids[] = {"diamonds", "fish",      "food_1",  "food_2",  "food_3", "stone",
                         "tile",     "waterfish", "custom1", "custom2", "custom3"};
    for (size_t i = 0; i < SpecialGeneratorType::All.size(); ++i) {
        EXPECT_EQ(SpecialGeneratorType::All[i]->id, ids[i]);
        EXPECT_EQ(SpecialGeneratorType::Find(ids[i]), SpecialGeneratorType::All[i]);
    }
    // The bare id food is accepted as another name for food_1.
    EXPECT_EQ(SpecialGeneratorType::Find("food"), &SpecialGeneratorType::Food_1);
    EXPECT_EQ(SpecialGeneratorType::Find("fishes"), nullptr);
    EXPECT_EQ(SpecialGeneratorMode::Find("spawn"), &SpecialGeneratorMode::Spawn);
    EXPECT_EQ(SpecialGeneratorMode::Find("generate"), &SpecialGeneratorMode::Generate);
    // Ids are case-sensitive.
    EXPECT_EQ(SpecialGeneratorMode::Find("Spawn"), nullptr);
}

TEST(SpecialGeneratorTest, StoreAtCreateAndWithEverySetting) {
    SpecialGenerator* g = SpecialGenerator::Create(SpecialGeneratorType::GoldTile);
    // The JSON form writes unset texts as null.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { g->store(s); }),
              "{\"type\":\"tile\",\"max\":0,\"percent\":0,\"mode\":\"generate\",\"seq\":null,"
              "\"counters\":null,\"tag\":null}");
    g->max = 3;
    g->percent = 2500;
    // Zero is a real count and is written. The starting value -1 means no count, and its key is
    // left out.
    g->count = 0;
    g->mode = &SpecialGeneratorMode::Spawn;
    g->sequence = "s";
    g->counters = "c";
    // An empty tag is written as an empty text, distinct from the null of an unset one.
    g->tag = "";
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { g->store(s); }),
              "{\"type\":\"tile\",\"max\":3,\"percent\":2500,\"count\":0,\"mode\":\"spawn\","
              "\"seq\":\"s\",\"counters\":\"c\",\"tag\":\"\"}");
    g->dispose();

    SpecialGenerator* again = SpecialGenerator::Create(SpecialGeneratorType::Fish);
    // Create must start from defaults again, with none of the settings given to the generator
    // disposed above.
    EXPECT_EQ(again->count, -1);
    EXPECT_EQ(again->mode, &SpecialGeneratorMode::Generate);
    EXPECT_FALSE(again->tag.has_value());
    again->dispose();
}

}  // namespace
}  // namespace match3
