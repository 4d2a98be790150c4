/*
 * Checks that a subchip template can be read only as an energycube, is stored as its id alone, and
 * is reused after dispose. Templates from Read and Make are given back with dispose, and a later
 * Make may hand out the same object.
 */
#include "match3/level/subchip/SubchipTemplate.h"

#include <gtest/gtest.h>

#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipType.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

TEST(SubchipTemplateTest, EnergycubeReadsAndStoresOnlyItsId) {
    // The level in the input is ignored and does not come back when the template is stored.
    JsonRead in(R"({"id":"energycube","level":3})");
    SubchipTemplate* t = SubchipTemplate::Read(in.reader);
    EXPECT_EQ(t->type(), &SubchipRegistry::Energycube());
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { t->store(s); }), R"({"id":"energycube"})");
    t->dispose();
    EXPECT_EQ(SubchipRegistry::EnergycubeTemplate().type(), &SubchipRegistry::Energycube());
}

TEST(SubchipTemplateTest, OtherIdsFail) {
    // A missing id is reported as 'null' in the same message that quotes an unknown one.
    for (const auto& [json, message] : {std::pair{R"({"id":"cube"})", "invalid subchip id 'cube'"},
                                        std::pair{"{}", "invalid subchip id 'null'"}}) {
        JsonRead in(json);
        try {
            // The dispose runs only if the read wrongly succeeds, so that the failing case does
            // not keep a template.
            SubchipTemplate::Read(in.reader)->dispose();
            ADD_FAILURE() << json;
        } catch (const LevelParseError& e) {
            EXPECT_EQ(e.code(), "invalid_subchip_id");
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(SubchipTemplateTest, DisposedTemplatesAreReused) {
    SubchipTemplate* first = SubchipTemplate::Make(SubchipRegistry::Energycube());
    first->dispose();
    SubchipTemplate* next = SubchipTemplate::Make(SubchipRegistry::Energycube());
    // Only the addresses are compared. After its dispose, first must not be used as a template of
    // its own, since next is now the same object.
    EXPECT_EQ(next, first);
    EXPECT_EQ(&next->setType(SubchipRegistry::Energycube()), next);
    next->dispose();
}

}  // namespace
}  // namespace match3
