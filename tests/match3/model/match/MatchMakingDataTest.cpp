/*
 * Checks how a match-making distribution is read from its min, max and hexadecimal data, which
 * ratings it gives, and how a stored copy is fetched by hash. The parser tests build their forms
 * with one helper and compare tables, ratings or the exact error text. The fixture puts files into
 * a memory file system, asks for a hash through a promise and runs frames until it settles, so a
 * file must be stored before its read.
 */
#include "match3/model/match/MatchMakingData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "data/JsonText.h"
#include "error/KestrelError.h"
#include "match3/model/match/LocalMatchMaking.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/MemoryFileSystem.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;

Value TextForm(Value min, Value max, Value data) {
    return Value(
        Record{{"min", std::move(min)}, {"max", std::move(max)}, {"data", std::move(data)}});
}

// Distributions of every kind against tests/tools/matchmaking_golden.py, which computes the
// ratings from the rules alone; first the example of min 2, max 4 and ff00ff.
TEST(MatchMakingDataTest, ExpectedRatingsAgreeWithTheIndependentComputation) {
    std::ifstream in(GEMVALE_TEST_DATA "/matchmaking/expected_ratings.json", std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Value golden = kestrel::JsonParser::parse(json);
    const kestrel::ValueArray& cases = *golden.asArray();
    // The count is asserted first because a loop over an empty or shortened file would pass
    // without testing anything.
    ASSERT_EQ(cases.size(), 204u);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Record& c = *cases[i].asRecord();
        const auto data =
            MatchMakingData::Parse(TextForm(*c.find("min"), *c.find("max"), *c.find("data")));
        ASSERT_TRUE(data) << i;
        const double rating =
            data->getExpectedRating(static_cast<int32_t>(c.find("score")->asNumber()));
        // JSON has no NaN, so the golden file writes null for it. NaN never equals itself, hence
        // isnan; the other ratings are compared as exact doubles, without a tolerance.
        if (c.find("rating")->isNull())
            EXPECT_TRUE(std::isnan(rating)) << i;
        else
            EXPECT_EQ(rating, c.find("rating")->asNumber()) << i;
    }
    // The pairs fill the buckets from min on: 2, 3 and 4 get ff, 00 and ff, that is 1, 0 and 1,
    // and the two buckets below min stay 0.
    EXPECT_EQ(MatchMakingData::Parse(TextForm(2, 4, "ff00ff"))->values(),
              (std::vector<double>{0, 0, 1, 0, 1}));
}

TEST(MatchMakingDataTest, MalformedTextFormsAreRefusedNamingTheFault) {
    // A null or unset value gives a null pointer, while text in place of the object throws, as the
    // first case below shows.
    EXPECT_EQ(MatchMakingData::Parse(Value(nullptr)), nullptr);
    EXPECT_EQ(MatchMakingData::Parse(Value()), nullptr);
    // An empty "data" may start anywhere; a "max" below 0 gives an empty table.
    EXPECT_EQ(MatchMakingData::Parse(TextForm(-3, 2, ""))->values().size(), 3u);
    EXPECT_TRUE(MatchMakingData::Parse(TextForm(0, -1, ""))->values().empty());
    // Pairs past "max" extend the table; "min" one past "max" is allowed.
    EXPECT_EQ(MatchMakingData::Parse(TextForm(3, 2, "80"))->values().size(), 4u);
    // Buckets 0 to 65534 are 65535, and the one pair at 65535 makes 65536, the most allowed; the
    // last case below starts one higher and is refused.
    EXPECT_EQ(MatchMakingData::Parse(TextForm(65535, 65534, "ff"))->values().size(), 65536u);
    const struct {
        Value form;
        const char* why;
    } cases[] = {
        {Value("ff"), "no object"},
        {TextForm(Value(), 4, "ff"), "\"min\" is no integer"},
        {TextForm(0.5, 4, "ff"), "\"min\" is no integer"},
        {TextForm(0, "4", "ff"), "\"max\" is no integer"},
        {TextForm(0, 4, Value()), "\"data\" is no text"},
        {TextForm(0, 4, "fff"), "\"data\" has an odd number of digits"},
        {TextForm(0, 4, "f0zz"), "\"data\" holds a digit that is not hexadecimal at 2"},
        {TextForm(-1, 4, "ff"), "\"min\" -1 lies outside buckets 0 to \"max\" + 1"},
        {TextForm(6, 4, "ff"), "\"min\" 6 lies outside buckets 0 to \"max\" + 1"},
        {TextForm(0, 2147483648.0, ""), "2147483649 buckets, more than 65536"},
        {TextForm(65536, 65535, "ff"), "65537 buckets, more than 65536"},
    };
    for (const auto& c : cases) {
        try {
            MatchMakingData::Parse(c.form);
            ADD_FAILURE() << c.why;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.toString(),
                      std::string("mm_malformed: Malformed match-making data: ") + c.why);
        }
    }
}

class LocalMatchMakingTest : public promise_testing::PromiseTest {
protected:
    // The value the read fulfils with, or "rejected <reason>".
    std::string read(const std::string& hash) {
        const auto outcome = watch(local.requestMMData(hash));
        // The limit of three frames turns a read that never settles into a plain mismatch instead
        // of an endless loop.
        for (int i = 0; i < 3 && !outcome->settled; ++i)
            frame(0);
        if (!outcome->settled)
            return "unsettled";
        return outcome->success ? kestrel::JsonText::compact(outcome->value)
                                : "rejected " + kestrel::JsonText::compact(outcome->value);
    }

    kestrel::testsupport::MemoryFileSystem files;
    LocalMatchMaking local{[this] { return &files; }};
};

TEST_F(LocalMatchMakingTest, TheStoredFileLiesUnderTheHashsFirstTwoCharacters) {
    files.files["/matchmaking/ab/cdef/mminfo"] =
        kestrel::ByteArray::fromString("{\"min\":0,\"max\":1,\"data\":\"ff80\"}");
    files.files["/matchmaking/ff/ff/mminfo"] = kestrel::ByteArray::fromString("not json");
    EXPECT_EQ(read("abcdef"), "{\"min\":0,\"max\":1,\"data\":\"ff80\"}");
    EXPECT_EQ(read("abcd"), "rejected null");
    // A file that is present but does not parse rejects with the same null as a missing one, so a
    // caller cannot tell them apart.
    EXPECT_EQ(read("ffff"), "rejected null");
    EXPECT_EQ(read("ab"), "rejected null");
    // Cut after two characters this would be /matchmaking/ab//cdef/mminfo, and it must not find
    // the file stored for abcdef.
    EXPECT_EQ(read("ab/cdef"), "rejected null");
    EXPECT_EQ(LocalMatchMaking::PathOf("abc"), "/matchmaking/ab/c/mminfo");
}

}  // namespace
}  // namespace match3
