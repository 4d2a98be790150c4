/*
 * Checks the helpers that work on Record and Value data: sorted keys, getters that check types,
 * and Slice, which makes a deep copy of plain data. Failures are compared by their full message,
 * which the failure helper collects from a call. Slice is also tested for independence from its
 * source, for time that grows in step with the number of keys, and for refusing byte arrays and
 * data nested without end.
 */
#include "utils/ObjectUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "error/Error.h"
#include "support/CpuClock.h"
#include "support/LogCapture.h"
#include "utils/ByteArray.h"

using kestrel::ObjectUtil;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// Returns a marker text when nothing is thrown, so a call that wrongly succeeds fails the
// comparison with its expected message.
std::string failure(const std::function<void()>& f) {
    try {
        f();
    } catch (const kestrel::Error& e) {
        return e.what();
    }
    return "<no error>";
}

// The order is by UTF-16 code unit. U+1F600 is stored as a pair starting with D83D, so it sorts
// before U+FF01, although its code point and its UTF-8 bytes are higher. Digits compare as
// characters, which puts "10" before "9".
TEST(ObjectUtilTest, SortedKeysUsesCodeUnitOrder) {
    Record r;
    for (const char* k : {"b", "B", "a", "10", "9", "\uff01", "\U0001f600", "\u00e9", "", "ab"})
        r.set(k, 1);
    // Expected order from tests/tools/text_golden.py.
    const std::vector<std::string> expected = {
        "", "10", "9", "B", "a", "ab", "b", "\u00e9", "\U0001f600", "\uff01",
    };
    EXPECT_EQ(ObjectUtil::SortedKeys(r), expected);
    EXPECT_TRUE(ObjectUtil::HasKeys(r));
    EXPECT_FALSE(ObjectUtil::HasKeys(Record{}));
}

// The Get functions use the default only when the key is absent; a null or a value of another type
// is an error. The Require functions also fail on an absent key. RequireInt accepts a number only
// if it is whole and fits 32 bits: 3.0 gives 3, but 2.5, 2147483648 and infinity are refused.
TEST(ObjectUtilTest, TypedGetters) {
    const Record r{{"s", "text"},
                   {"b", true},
                   {"n", 2.5},
                   {"i", 3.0},
                   {"nul", nullptr},
                   {"big", 2147483648.0},
                   {"min", -2147483648.0},
                   {"frac", 2.5},
                   {"list", ValueArray{1, 2}},
                   {"inf", INFINITY}};
    EXPECT_EQ(ObjectUtil::GetString(r, "s", "d"), "text");
    EXPECT_EQ(ObjectUtil::GetString(r, "absent", "d"), "d");
    EXPECT_TRUE(ObjectUtil::GetBool(r, "b", false));
    EXPECT_TRUE(ObjectUtil::GetBool(r, "absent", true));
    EXPECT_EQ(ObjectUtil::GetNumber(r, "n", 0), 2.5);
    EXPECT_EQ(ObjectUtil::GetNumber(r, "absent", 7), 7);
    EXPECT_EQ(ObjectUtil::RequireString(r, "s"), "text");
    EXPECT_EQ(ObjectUtil::RequireInt(r, "i"), 3);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(ObjectUtil::RequireInt(r, "min"), -2147483647 - 1);
    EXPECT_EQ(ObjectUtil::RequireArray(r, "list")->size(), 2u);

    // Set up before the failing calls, so that a line logged by one of them would be seen.
    testing_support::LogCapture log;
    const std::pair<std::function<void()>, const char*> failures[] = {
        {[&] { ObjectUtil::GetString(r, "nul", "d"); }, "invalid value for 'nul': expected String"},
        {[&] { ObjectUtil::GetString(r, "n", "d"); }, "invalid value for 'n': expected String"},
        {[&] { ObjectUtil::GetBool(r, "s", false); }, "invalid value for 's': expected Boolean"},
        {[&] { ObjectUtil::GetNumber(r, "s", 0); }, "invalid value for 's': expected Number"},
        {[&] { ObjectUtil::RequireString(r, "absent"); },
         "invalid value for 'absent': expected String"},
        {[&] { ObjectUtil::RequireInt(r, "frac"); }, "invalid value for 'frac': expected int"},
        {[&] { ObjectUtil::RequireInt(r, "big"); }, "invalid value for 'big': expected int"},
        {[&] { ObjectUtil::RequireInt(r, "inf"); }, "invalid value for 'inf': expected int"},
        {[&] { ObjectUtil::RequireInt(r, "s"); }, "invalid value for 's': expected int"},
        {[&] { ObjectUtil::RequireInt(r, "absent"); }, "invalid value for 'absent': expected int"},
        {[&] { ObjectUtil::RequireArray(r, "nul"); }, "invalid value for 'nul': expected Array"},
    };
    for (const auto& [call, message] : failures)
        EXPECT_EQ(failure(call), message);
    EXPECT_TRUE(log.lines.empty());  // plain errors log nothing
}

// The copy must keep a missing element apart from null, and later changes to the source must not
// reach it.
TEST(ObjectUtilTest, SliceCopiesPlainDataDeeply) {
    auto inner = std::make_shared<ValueArray>(ValueArray{1, Value(), "x"});  // index 1 missing
    const Value source = Record{{"list", inner}, {"rec", Record{{"k", true}}}, {"n", nullptr}};
    const Value copy = ObjectUtil::Slice(source);

    ASSERT_TRUE(copy.isRecord());
    const auto& copiedList = copy.asRecord()->find("list")->asArray();
    // Compares pointers: the copy must own another array, not share this one.
    EXPECT_NE(copiedList, inner);
    ASSERT_EQ(copiedList->size(), 3u);
    EXPECT_TRUE((*copiedList)[1].isUndefined());
    EXPECT_EQ((*copiedList)[2], Value("x"));
    EXPECT_TRUE(copy.asRecord()->find("n")->isNull());

    // Both nested containers are changed through the source. A shallow copy would now show 4
    // elements and a false "k".
    inner->push_back(4);
    source.asRecord()->find("rec")->asRecord()->set("k", false);
    EXPECT_EQ(copiedList->size(), 3u);
    EXPECT_EQ(*copy.asRecord()->find("rec")->asRecord()->find("k"), Value(true));
}

TEST(ObjectUtilTest, SliceOfAWideRecordTakesLinearTime) {
    // A parsed record can hold many keys; copying them must not search the copy per key.
    // Four times the keys must take well under eight times as long (a search per key would
    // take sixteen times as long). The best of seven runs each keeps a loaded machine's pauses
    // out of the comparison.
    const auto timeSlice = [](int keys) {
        Record wide;
        for (int i = 0; i < keys; ++i)
            wide.append("k" + std::to_string(i), i);
        const Value source(std::move(wide));
        double best = 1e9;
        for (int run = 0; run < 7; ++run) {
            const double start = testing_support::ThreadCpuSeconds();
            const Value copy = ObjectUtil::Slice(source);
            best = std::min(best, testing_support::ThreadCpuSeconds() - start);
            EXPECT_EQ(copy.asRecord()->size(), static_cast<size_t>(keys));
            // The last entry must be the key appended last, so the copy keeps the order of the
            // source.
            EXPECT_EQ((copy.asRecord()->end() - 1)->first, "k" + std::to_string(keys - 1));
        }
        return best;
    };
    const double once = timeSlice(20000);
    const double four = timeSlice(80000);
    // The extra 5 ms keeps clock noise from deciding very short runs. If the first time is 0.010
    // s, the limit is 0.085 s: linear copying needs about 0.040 s and passes, a search per key
    // about 0.160 s and fails.
    EXPECT_LT(four, 8 * once + 0.005) << once << " s, then " << four;
}

// RequirePlain must refuse the same data with the same messages as Slice.
TEST(ObjectUtilTest, SliceAndRequirePlainRejectWhatIsNotPlainData) {
    const Value withBytes = Record{{"b", std::make_shared<kestrel::ByteArray>()}};
    EXPECT_EQ(failure([&] { ObjectUtil::Slice(withBytes); }), "cannot slice 'kestrel::ByteArray'");
    EXPECT_EQ(failure([&] { ObjectUtil::RequirePlain(withBytes); }),
              "cannot slice 'kestrel::ByteArray'");

    // An array that contains itself has no deepest level, so only the limit of 256 levels ends the
    // walk.
    auto cyclic = std::make_shared<ValueArray>();
    cyclic->push_back(Value(cyclic));
    EXPECT_EQ(failure([&] { ObjectUtil::Slice(Value(cyclic)); }),
              "cannot slice 'Array': nested deeper than 256 levels");
    EXPECT_EQ(failure([&] { ObjectUtil::RequirePlain(Value(cyclic)); }),
              "cannot slice 'Array': nested deeper than 256 levels");
    EXPECT_NO_THROW(ObjectUtil::RequirePlain(Value(Record{{"a", ValueArray{Value(1.0)}}})));
    cyclic->clear();  // break the cycle so the array can be freed
}

}  // namespace
