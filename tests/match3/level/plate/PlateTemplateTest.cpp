/*
 * Checks that stored plates are read as the registry's shared plate types, are stored back in full
 * form, and are refused when the id or level is bad. Each good case goes through Read, a pointer
 * comparison of the type, store and dispose.
 */
#include "match3/level/plate/PlateTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateType.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

PlateTemplate* readPlate(const std::string& json) {
    JsonRead in(json);
    return PlateTemplate::Read(in.reader);
}

TEST(PlateTemplateTest, StoredPlatesReadAsTheirKindsAndStoreBack) {
    // The stored level counts only for triple_blocker. A plain blocker read with level 2 is stored
    // back with 0, and a missing level reads as 0.
    const struct {
        const char* stored;
        const PlateType* kind;
        const char* storedBack;
    } cases[] = {
        {R"({"id":"blocker","level":2})", &PlateRegistry::Blocker(),
         R"({"id":"blocker","level":0})"},
        {R"({"id":"solid"})", &PlateRegistry::Solid(), R"({"id":"solid","level":0})"},
        {R"({"id":"triple_blocker"})", &PlateRegistry::TripleBlocker(0),
         R"({"id":"triple_blocker","level":0})"},
        {R"({"id":"triple_blocker","level":2})", &PlateRegistry::TripleBlocker(2),
         R"({"id":"triple_blocker","level":2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlateTemplate* t = readPlate(c.stored);
        EXPECT_EQ(t->type, c.kind);
        EXPECT_EQ(storedJson([&](kestrel::IStore& s) { t->store(s); }), c.storedBack);
        t->dispose();
    }
    EXPECT_EQ(PlateRegistry::TripleBlocker(1).getName(), "triple_blocker");
}

TEST(PlateTemplateTest, BadPlatesFail) {
    // Caught by hand instead of with EXPECT_THROW, because the code and the message are checked
    // too.
    try {
        readPlate(R"({"id":"triple_blocker","level":3})");
        ADD_FAILURE();
    } catch (const LevelParseError& e) {
        EXPECT_EQ(e.code(), "invalid_bound_level");
        EXPECT_STREQ(e.what(), "invalid tripleBlocker level '3'");
    }
    // An unknown id and a missing one end in the same error, a LevelDataError, while a bad level
    // above is a LevelParseError.
    for (const char* json : {R"({"id":"wall"})", "{}"}) {
        try {
            readPlate(json);
            ADD_FAILURE() << json;
        } catch (const LevelDataError& e) {
            EXPECT_EQ(e.code(), "invalid_plate_type");
            EXPECT_STREQ(e.what(), "Can't construct plate template with no type");
        }
    }
}

}  // namespace
}  // namespace match3
