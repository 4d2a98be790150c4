/*
 * Checks how records and values keep their content, mainly through the compact JSON text made from
 * them.
 */
#include "data/Value.h"

#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "error/Error.h"

using kestrel::Record;
using kestrel::Value;

namespace {

TEST(ValueTest, RecordsKeepInsertionOrderAndReplaceInPlace) {
    Record r{{"b", 1}, {"a", 2}};
    // Setting an existing key keeps its place; removing and adding it again would print a before
    // b.
    r.set("b", 3);
    r.set("c", 4);
    EXPECT_EQ(kestrel::JsonText::compact(Value(r)), "{\"b\":3,\"a\":2,\"c\":4}");
    EXPECT_TRUE(r.remove("a"));
    EXPECT_FALSE(r.remove("a"));
    EXPECT_EQ(kestrel::JsonText::compact(Value(r)), "{\"b\":3,\"c\":4}");
}

TEST(ValueTest, ErrorValuesRenderAndInspectSafely) {
    Value held = Value::error(kestrel::TypeError("bad"));
    ASSERT_NE(held.errorAs<kestrel::Error>(), nullptr);
    EXPECT_STREQ(held.errorAs<kestrel::Error>()->what(), "bad");
    // The lookup goes by type: a held TypeError answers as Error but not as RangeError.
    EXPECT_EQ(held.errorAs<kestrel::RangeError>(), nullptr);
    EXPECT_EQ(kestrel::JsonText::compact(held), "\"TypeError: bad\"");

    // An error value may hold a null exception pointer, which must not be rethrown, so it reads as
    // no error.
    Value empty{std::exception_ptr()};
    EXPECT_EQ(empty.errorAs<kestrel::Error>(), nullptr);
    EXPECT_EQ(kestrel::JsonText::compact(empty), "null");
}

TEST(ValueTest, EmptyArrayAndRecordHandlesRenderAsNull) {
    const Value array{std::shared_ptr<kestrel::ValueArray>()};
    const Value record{std::shared_ptr<Record>()};
    EXPECT_EQ(kestrel::JsonText::compact(kestrel::ValueArray{array, record}), "[null,null]");
}

}  // namespace
