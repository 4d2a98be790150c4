/*
 * Runs fixed build ids and replies through three judges that rate our build against what is
 * published: a version file holding one build id, a JSON version list, and a CSV sheet of rules.
 * The file and list tests turn each response, or the error thrown in its place, into one line of
 * text, so that good and bad replies share a table. The sheet test reads the response directly,
 * since it has no published version to show. The last two tests cover the address the sheet is
 * fetched from and what each state says about updating.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "updater/GDVersionQuery.h"
#include "updater/OldVersionQuery.h"
#include "updater/VersionQuery.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

// The zero in front of the patch is lost once the id is read, so the list tests expect this build
// as "1.275.612".
const std::string kOurs = "release-r/1.275.0612-20260614-135627";
// Has the same three numbers as kOurs, but its metadata ranks it higher: measured against kOurs it
// is "future".
const std::string kOursHotfix = "release-r/1.275.0612-hotfix-20260620-101010";
// Built from kOurs, so it must stay below it: constants in one file are initialized in the order
// they are defined.
const std::string kOursModified = kOurs + "-m";

// our | their (or "null") | state
std::string Describe(const std::shared_ptr<VersionResponse>& r) {
    return r->ourVersion() + " | " + (r->theirVersion() ? *r->theirVersion() : "null") + " | " +
           r->state().id();
}

// Turns an Error into text that a table can hold next to normal outcomes. Any other exception
// passes through and fails the test.
template <typename Judge>
std::string Outcome(Judge judge) {
    try {
        return Describe(judge());
    } catch (const Error& e) {
        return std::string("error: ") + e.what();
    }
}

// The reply is trimmed first, and an exact match is "current" even for a modified build. After
// that a modified build of ours is "dev", while a modified published build is "good" however high
// its number. Otherwise the numbers and metadata decide: ours ahead is "future", ours behind is
// "bad", and a difference in date and time alone is "good". An id that cannot be read, on either
// side, gives "bad".
TEST(VersionJudgeTest, VersionFileStates) {
    const struct {
        std::string ours;
        std::string reply;
        // The text of Describe, or "error: " and the message when the judge throws.
        std::string outcome;
    } cases[] = {
        {kOurs, kOurs + "\n", kOurs + " | " + kOurs + " | current"},
        {kOurs, " \t" + kOurs + "\r\n", kOurs + " | " + kOurs + " | current"},
        {kOurs, "release-r/1.275.0612-20260701-101010",
         kOurs + " | release-r/1.275.0612-20260701-101010 | good"},
        {kOurs, "release-r/1.276.0001-20260701-101010",
         kOurs + " | release-r/1.276.0001-20260701-101010 | bad"},
        // Published before this build: ours is the newer one.
        {kOurs, "release-r/1.274.0900-20260101-101010",
         kOurs + " | release-r/1.274.0900-20260101-101010 | future"},
        {kOursHotfix, kOurs, kOursHotfix + " | " + kOurs + " | future"},
        {kOurs, "release-r/1.275.0612-hotfix-20260701-101010",
         kOurs + " | release-r/1.275.0612-hotfix-20260701-101010 | bad"},
        {kOurs, "garbage", kOurs + " | garbage | bad"},
        {"garbage", kOurs, "garbage | " + kOurs + " | bad"},
        {kOurs, "release-r/1.280.0000-20260701-101010-m",
         kOurs + " | release-r/1.280.0000-20260701-101010-m | good"},
        {kOursModified, kOursModified + "\n", kOursModified + " | " + kOursModified + " | current"},
        {kOursModified, kOurs, kOursModified + " | " + kOurs + " | dev"},
        {kOursModified, "release-r/1.274.0900-20260101-101010",
         kOursModified + " | release-r/1.274.0900-20260101-101010 | dev"},
        {kOurs, " \n", "error: version file: the published build id is empty"},
    };
    // The lambda may capture the case by reference, because Outcome calls it before it returns.
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { return OldVersionQuery::Judge(c.ours, c.reply); }), c.outcome)
            << c.ours << " / " << c.reply;
}

// Our build id is first turned into its list text, then looked up in the reply. If no place lists
// it, it is "future" when it is ahead of the versions listed and "bad" when one of them is ahead:
// 1.275.612 is unlisted but below a current 1.276.001, so it is "bad". A modified or unreadable id
// of ours is "dev" and is shown as it came. A list that is null counts as absent, but one of the
// wrong type is an error, whose entry number counts from 0.
TEST(VersionJudgeTest, VersionListStates) {
    const struct {
        std::string ours;
        std::string reply;
        std::string outcome;
    } cases[] = {
        {kOurs, R"({"current":"1.275.612"})", "1.275.612 | 1.275.612 | current"},
        {kOurs, R"({"current":"1.276.001","stale":["1.275.612"]})",
         "1.275.612 | 1.276.001 | stale"},
        {kOurs, R"({"current":"1.276.001","good":["1.275.500","1.275.612"]})",
         "1.275.612 | 1.276.001 | good"},
        {kOurs, R"({"current":"1.276.001","good":["1.275.500"]})", "1.275.612 | 1.276.001 | bad"},
        {kOurs, R"({"current":"1.275.000","good":["1.274.999"],"stale":["1.2.3"]})",
         "1.275.612 | 1.275.000 | future"},
        // The first place that lists our version decides.
        {kOurs, R"({"current":"1.275.612","future":["1.275.612"],"stale":["1.275.612"]})",
         "1.275.612 | 1.275.612 | future"},
        {kOurs, R"({"current":"1.275.612-hotfix"})", "1.275.612 | 1.275.612-hotfix | bad"},
        {kOursHotfix, R"({"current":"1.275.612"})", "1.275.612-hotfix | 1.275.612 | future"},
        {kOursHotfix, R"({"current":"1.275.612","good":["1.275.612-hotfix"]})",
         "1.275.612-hotfix | 1.275.612 | good"},
        // An entry that does not read is not ahead.
        {kOurs, R"({"current":"1.275.000","good":["1.99999999999.0"]})",
         "1.275.612 | 1.275.000 | future"},
        {kOurs, R"({"current":"1.275.000","future":null})", "1.275.612 | 1.275.000 | future"},
        {kOursModified, R"({"current":"1.275.612"})", kOursModified + " | 1.275.612 | dev"},
        {"nonsense", R"({"current":"1.275.612"})", "nonsense | 1.275.612 | dev"},
        {"dev-b/99999999999.0.0-1-2", R"({"current":"1.275.612"})",
         "dev-b/99999999999.0.0-1-2 | 1.275.612 | dev"},
        {kOurs, "[1]", "error: version list: the reply must be a JSON object"},
        {kOurs, R"({"good":[]})", "error: version list: 'current' must be a version text"},
        {kOurs, R"({"current":1})", "error: version list: 'current' must be a version text"},
        {kOurs, R"({"current":"1","good":"1.2.3"})",
         "error: version list: 'good' must be a list of version texts"},
        {kOurs, R"({"current":"1","stale":["1",2]})",
         "error: version list: entry 1 of 'stale' is not a text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { return VersionQuery::Judge(c.ours, c.reply); }), c.outcome)
            << c.ours << " / " << c.reply;
    // Only the type of the error is checked here, so the wording for text that is not JSON stays
    // open.
    EXPECT_THROW(VersionQuery::Judge(kOurs, "not json"), Error);
}

// A readable build starts as "good" and each matching row may replace the state, so the last match
// wins. Our 1.275.612 is below a last good 1.276.0 and turns "stale"; a later "Known Good" row
// naming it makes it "good" again, while the reverse order leaves "stale". The "Known" rows need
// an equal version, metadata included, in one of their cells. A modified build is judged like a
// plain one here.
TEST(VersionJudgeTest, SheetRowsApplyInOrder) {
    const struct {
        std::string ours;
        std::string sheet;
        const char* state;
    } cases[] = {
        {kOurs, "Last Good Version,1.276.0\n", "stale"},
        {kOurs, "Last Good Version,1.276.0\nKnown Good,1.275.612\n", "good"},
        {kOurs, "\"Last Good Version\",\"1.276.0\"\r\n\"Known Good\",\"1.275.612\"\r\n", "good"},
        {kOurs, "Known Good,1.275.612\nLast Good Version,1.276.0", "stale"},
        {kOurs, "Last Good Version,1.275.612\n", "good"},
        {kOurs, "Last Stale Version,1.275.700\n", "bad"},
        {kOurs, "Last Good Version,1.276.0\nLast Stale Version,1.275.0\n", "stale"},
        {kOurs, "Known Stale,1.275.612\n", "stale"},
        {kOurs, "Known Bad,1.275.613\n", "good"},
        {kOurs, "Known Bad,1.1.1,1.275.612,1.300.0\n", "bad"},
        {kOurs, "Known Bad,\"1.275.612\"", "bad"},
        {kOurs, "Known Bad,1.275.612-hotfix\n", "good"},
        {kOursHotfix, "Known Bad,1.275.612-hotfix\n", "bad"},
        {kOursModified, "Known Bad,1.275.612\n", "bad"},
        // Rows without a label, or with another label, change nothing.
        {kOurs, ",1.300.0\nVersion,1.300.0\nNotes,99999999999\nknown bad,1.275.612\n", "good"},
        {kOurs, "", "good"},
        {"nonsense", "Known Bad,1.275.612\n", "dev"},
    };
    for (const auto& c : cases) {
        const auto response = GDVersionQuery::Judge(c.ours, ByteArray::fromString(c.sheet));
        // id() gives a C string, so one side is made a std::string to compare the characters and
        // not the pointers.
        EXPECT_EQ(response->state().id(), std::string(c.state)) << c.ours << " / " << c.sheet;
        // Unlike the list judge, this one reports our build id unchanged.
        EXPECT_EQ(response->ourVersion(), c.ours);
        EXPECT_FALSE(response->theirVersion().has_value());
    }
    // Rows and cells count from 1, and the label is cell 1. The skipped "Notes" row still counts,
    // which makes the failing row number 2.
    EXPECT_EQ(Outcome([] {
                  return GDVersionQuery::Judge(
                      kOurs, ByteArray::fromString("Notes,x\nKnown Bad,1.1.1,1.2.99999999999\n"));
              }),
              "error: version sheet: row 2, cell 3 holds a number that does not fit 32 bits");
}

TEST(VersionJudgeTest, SheetAddressFollowsTheExportTemplate) {
    EXPECT_EQ(GDVersionQuery::AddressOf("https://sheets.example.test",
                                        "test_test_test_test_test_test_test_test_test", "android"),
              "https://sheets.example.test/spreadsheets/d/"
              "test_test_test_test_test_test_test_test_test/gviz/tq?tqx=out:csv&sheet=android");
    // Both values are percent-encoded. A bare "/" would split the path, and a bare "&" would begin
    // another query parameter.
    EXPECT_EQ(GDVersionQuery::AddressOf("https://s.test", "a/b", "x&y"),
              "https://s.test/spreadsheets/d/a%2Fb/gviz/tq?tqx=out:csv&sheet=x%26y");
}

// Only "stale" and "bad" ask for an update, and only "bad" insists on it.
TEST(VersionJudgeTest, StatesTellWhetherToUpdate) {
    const struct {
        const VersionState& state;
        const char* id;
        bool should;
        bool must;
    } cases[] = {
        {VersionState::CurrentVersion, "current", false, false},
        {VersionState::FutureVersion, "future", false, false},
        {VersionState::GoodVersion, "good", false, false},
        {VersionState::StaleVersion, "stale", true, false},
        {VersionState::BadVersion, "bad", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.state.id(), c.id);
        EXPECT_EQ(c.state.shouldUpdate(), c.should) << c.id;
        EXPECT_EQ(c.state.mustUpdate(), c.must) << c.id;
    }
    // Kept out of the table because its update answers depend on the kind of build running the
    // test; its id does not.
    EXPECT_STREQ(VersionState::DevVersion.id(), "dev");
    // A release build has no developer flags, so a development build is always told to update.
    if (!DeveloperData::DeveloperBuild) {
        EXPECT_TRUE(VersionState::DevVersion.shouldUpdate());
        EXPECT_TRUE(VersionState::DevVersion.mustUpdate());
    }
}

}  // namespace
}  // namespace kestrel
