/*
 * Compares the exact text of two JSON writers with expected strings: StorePrettyJSON takes one
 * member at a time between begin and finalize, and DeterministicJSON turns a whole Value into text
 * with sorted keys. Helpers build the input, and where literals would not do, the expected text
 * comes from a second route such as referenceText or JsonText. Written documents also go back
 * through JsonParser and ReadObject, and the depth limits of parser and writers are held against
 * each other. Several tests use a writer repeatedly, because state kept from one document must not
 * change the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/NumberText.h"
#include "data/Value.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"
#include "utils/ObjectUtil.h"
#include "utils/Utf16.h"

using kestrel::ByteArray;
using kestrel::DeterministicJSON;
using kestrel::Record;
using kestrel::StorePrettyJSON;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// The body stores members only, since begin and finalize are called around it and write the outer
// braces. A body that leaves a container open makes this finalize throw, so tests of wrong call
// order drive the writer themselves.
std::string pretty(const std::function<void(StorePrettyJSON&)>& body) {
    ByteArray out;
    StorePrettyJSON w;
    w.begin(out);
    body(w);
    w.finalize();
    return out.toString();
}

TEST(StorePrettyJSON, DocumentLayout) {
    EXPECT_EQ(pretty([](StorePrettyJSON& w) { w.storeInt("seed", 5); }), "{\n\t\"seed\":5\n}");
    EXPECT_EQ(pretty([](StorePrettyJSON&) {}), "{\n}");
    // Members of a list go inside an element, which is an object without a tag; that is why
    // storeInt stands between storeListElementBegin and storeListElementEnd. The empty object and
    // the empty list still put their closing bracket on a line of its own, and the comma comes
    // only once another member follows.
    EXPECT_EQ(pretty([](StorePrettyJSON& w) {
                  w.storeListBegin("l");
                  for (int t : {1, 2}) {
                      w.storeListElementBegin();
                      w.storeInt("t", t);
                      w.storeListElementEnd();
                  }
                  w.storeListEnd();
                  w.storeObjectBegin("o");
                  w.storeObjectEnd();
                  w.storeListBegin("e");
                  w.storeListEnd();
                  w.storeBoolean("b", false);
              }),
              "{\n"
              "\t\"l\":[\n"
              "\t\t{\n"
              "\t\t\t\"t\":1\n"
              "\t\t},\n"
              "\t\t{\n"
              "\t\t\t\"t\":2\n"
              "\t\t}\n"
              "\t],\n"
              "\t\"o\":{\n"
              "\t},\n"
              "\t\"e\":[\n"
              "\t],\n"
              "\t\"b\":false\n"
              "}");
}

TEST(StorePrettyJSON, TextsDataAndNull) {
    EXPECT_EQ(pretty([](StorePrettyJSON& w) {
                  // Three bytes fill four base64 characters without padding: 1, 2, 3 are the bits
                  // 000000 010000 001000 000011, that is 0, 16, 8, 3, or "AQID". The tag with a
                  // quote in the next call shows that tags are escaped like texts.
                  w.storeData("d", ByteArray(std::vector<uint8_t>{1, 2, 3}));
                  w.storeText("q\"", "a\n\"b\"");
                  w.storeText("n", std::nullopt);
                  w.storeStringID("s", "id");
                  w.storeStringID("sn", std::nullopt);
              }),
              "{\n\t\"d\":\"AQID\",\n\t\"q\\\"\":\"a\\n\\\"b\\\"\",\n\t\"n\":null,\n\t\"s\":\"id\","
              "\n\t\"sn\":null\n}");
}

TEST(StorePrettyJSON, WritesAtTheOutputPositionAndIsReusable) {
    ByteArray out = ByteArray::fromString("xy");
    // The position moves behind the two bytes already there, so the document is added to "xy" and
    // does not overwrite it. The second begin on the same output must go on where finalize
    // stopped, which gives "{\n}" directly after the first closing brace.
    out.setPosition(2);
    StorePrettyJSON w;
    w.begin(out);
    w.storeInt("a", 1);
    w.finalize();
    w.begin(out);
    w.finalize();
    EXPECT_EQ(out.toString(), "xy{\n\t\"a\":1\n}{\n}");
}

// ECMAScript number text, through both JSON writers.
TEST(JsonWriters, NumberText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The pairs sit on both sides of each change of notation: 1e20 is still written in digits and
    // 1e21 with an exponent, 1e-6 as a fraction and 1e-7 with an exponent. Negative zero loses its
    // sign. NaN and the infinities become null because JSON has no number text for them.
    const std::vector<std::pair<double, std::string>> cases = {
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1e-7, "1e-7"},
        {1e-6, "0.000001"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-42, "-42"},
        {2147483648.0, "2147483648"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {nan, "null"},
        {INFINITY, "null"},
        {-INFINITY, "null"},
    };
    for (const auto& c : cases) {
        // Named locals can be captured by the lambda below, which C++17 does not allow for
        // structured bindings.
        const double number = c.first;
        const std::string& text = c.second;
        SCOPED_TRACE(text);
        EXPECT_EQ(DeterministicJSON::Stringify(Value(number)), text);
        EXPECT_EQ(pretty([&](StorePrettyJSON& w) { w.storeNumber("n", number); }),
                  "{\n\t\"n\":" + text + "\n}");
    }
    // The smallest int32 has no positive counterpart in 32 bits, so code that negates the value
    // before writing its digits would overflow here.
    EXPECT_EQ(
        pretty([](StorePrettyJSON& w) { w.storeInt("i", std::numeric_limits<int32_t>::min()); }),
        "{\n\t\"i\":-2147483648\n}");
}

TEST(StorePrettyJSON, CallsOutOfOrderFail) {
    struct Case {
        std::function<void(StorePrettyJSON&)> body;
        const char* message;
    };
    // The misuse in each body must throw by itself, since the loop below calls no finalize
    // afterwards. The messages name the call, and the tag where there is one, so a caller can find
    // the wrong store in a long sequence.
    const std::vector<Case> cases = {
        {[](StorePrettyJSON& w) { w.storeObjectEnd(); },
         "StorePrettyJSON: storeObjectEnd does not match the open container"},
        {[](StorePrettyJSON& w) {
             w.storeListBegin("l");
             w.storeInt("i", 1);
         },
         "StorePrettyJSON: storeInt of \"i\" inside an open list; store members inside a list "
         "element"},
        {[](StorePrettyJSON& w) { w.storeListElementBegin(); },
         "StorePrettyJSON: storeListElementBegin without an open list"},
        {[](StorePrettyJSON& w) {
             // Object "o" is still open, so finalize must refuse to end the document and not close
             // the object silently.
             w.storeObjectBegin("o");
             w.finalize();
         },
         "StorePrettyJSON: finalize does not match the open container"},
        {[](StorePrettyJSON& w) {
             w.finalize();
             w.storeInt("i", 1);
         },
         "StorePrettyJSON: storeInt of \"i\" without a document (call begin first)"},
    };
    for (const Case& c : cases) {
        ByteArray out;
        StorePrettyJSON w;
        w.begin(out);
        try {
            c.body(w);
            // ADD_FAILURE records the failure and goes on, so one case that throws nothing does
            // not keep the later cases from running.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(StorePrettyJSON, RefusesTextsThatAreNotUtf8) {
    // The parser rejects such bytes, so writing them would make a document that never reads
    // back; nothing reaches the output.
    const std::string stray =
        "a\xff"
        "b";
    // The byte 0xFF occurs nowhere in UTF-8, and ED A0 80 would encode the surrogate U+D800, which
    // UTF-8 forbids. The literal for stray is split before its "b" because b is a hex digit and
    // would otherwise be read as part of the escape. The last case puts the bad byte in the tag,
    // and its message leaves the tag out.
    const std::pair<std::function<void(StorePrettyJSON&)>, std::string> cases[] = {
        {[&](StorePrettyJSON& w) { w.storeText("name", stray); },
         "StorePrettyJSON: text under \"name\" is not valid UTF-8"},
        {[&](StorePrettyJSON& w) { w.storeStringID("id", "\xed\xa0\x80"); },
         "StorePrettyJSON: text under \"id\" is not valid UTF-8"},
        {[&](StorePrettyJSON& w) { w.storeInt(stray, 1); },
         "StorePrettyJSON: storeInt of a tag that is not valid UTF-8"},
    };
    for (const auto& [body, message] : cases) {
        ByteArray out = ByteArray::fromString("kept");
        StorePrettyJSON w;
        w.begin(out);
        try {
            body(w);
            w.finalize();
            ADD_FAILURE() << "no error for " << message;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), message);
        }
        // Not even the opening brace of the failed document may show up, so what was stored before
        // the error has to stay out of the output.
        EXPECT_EQ(out.toString(), "kept");
        // The instance writes the next document normally.
        ByteArray next;
        // The failed document was never finalized. This begin therefore has to drop whatever was
        // left of it, or the old members and the open state would leak into the new text.
        w.begin(next);
        w.storeText("name", "\xc3\xa9");
        w.finalize();
        EXPECT_EQ(next.toString(), "{\n\t\"name\":\"\xc3\xa9\"\n}");
    }
}

TEST(StorePrettyJSON, RoundTripThroughTheParserAndReadObject) {
    ByteArray out;
    StorePrettyJSON w;
    w.begin(out);
    w.storeInt("i", -7);
    w.storeNumber("n", 0.1);
    w.storeBoolean("b", true);
    w.storeText("t", "\xC3\xA9t\xC3\xA9 \"quoted\"\t");
    w.storeStringID("s", "kind");
    // The bytes include zero and values above 127, which would not survive being handled as a C
    // string or as UTF-8 text.
    w.storeData("d", ByteArray(std::vector<uint8_t>{0, 1, 254, 255}));
    w.storeObjectBegin("o");
    w.storeInt("inner", 3);
    w.storeObjectEnd();
    w.storeListBegin("l");
    for (int k = 0; k < 3; ++k) {
        w.storeListElementBegin();
        w.storeInt("k", k);
        w.storeListElementEnd();
    }
    w.storeListEnd();
    w.finalize();

    kestrel::ReadObject r;
    r.setSource(kestrel::JsonParser::parse(out.view()));
    // The defaults passed to these reads differ from the stored values, so a member that got lost
    // cannot pass for one that was read. Inside the list the default is -1, because 0 is a value
    // stored there.
    EXPECT_EQ(r.readInt("i", 0), -7);
    EXPECT_EQ(r.readNumber("n", 0), 0.1);
    EXPECT_TRUE(r.readBoolean("b", false));
    EXPECT_EQ(r.readString("t", std::nullopt), "\xC3\xA9t\xC3\xA9 \"quoted\"\t");
    EXPECT_EQ(r.readString("s", std::nullopt), "kind");
    ByteArray data;
    EXPECT_TRUE(r.readData("d", data));
    EXPECT_EQ(data.bytes(), (std::vector<uint8_t>{0, 1, 254, 255}));
    // Reads after this call look inside "o" until endReadObject returns to the outer record.
    // ASSERT stops the test if the object is missing, since the calls that follow would be out of
    // step.
    ASSERT_TRUE(r.beginReadObject("o"));
    EXPECT_EQ(r.readInt("inner", 0), 3);
    r.endReadObject();
    std::vector<int> ks;
    ASSERT_TRUE(r.beginReadList("l"));
    // The call returns false once no element is left, and that ends the loop. Each true has to be
    // paired with endReadListElement before the next element is asked for.
    while (r.beginReadListElement()) {
        ks.push_back(r.readInt("k", -1));
        r.endReadListElement();
    }
    r.endReadList();
    EXPECT_EQ(ks, (std::vector<int>{0, 1, 2}));
}

Value record(std::initializer_list<std::pair<std::string, Value>> entries) {
    return Value(Record(entries));
}

TEST(DeterministicJSON, KeysSortedByUtf16CodeUnits) {
    Value v = record({{"b", 1}, {"a", 2}, {"B", 3}});
    EXPECT_EQ(DeterministicJSON::Stringify(v), "{\"B\":3,\"a\":2,\"b\":1}");
    // Keys compare as text, not as numbers, so "10" comes before "9". In the next check the order
    // of the UTF-8 bytes would put the key starting with F0 last, giving the values 4, 2, 1, 3; by
    // UTF-16 units D7FF, D83D, E000, FFFD the order is 4, 3, 2, 1.
    EXPECT_EQ(DeterministicJSON::Stringify(record({{"9", 1}, {"10", 2}})), "{\"10\":2,\"9\":1}");
    // U+1F600 (surrogates D83D DE00) sorts before U+E000 and U+FFFD in UTF-16.
    EXPECT_EQ(DeterministicJSON::Stringify(record({{"\xEF\xBF\xBD", 1},
                                                   {"\xEE\x80\x80", 2},
                                                   {"\xF0\x9F\x98\x80", 3},
                                                   {"\xED\x9F\xBF", 4}})),
              "{\"\xED\x9F\xBF\":4,\"\xF0\x9F\x98\x80\":3,\"\xEE\x80\x80\":2,\"\xEF\xBF\xBD\":1}");
}

TEST(DeterministicJSON, IndentedLayout) {
    Value v = record(
        {{"b", ValueArray{1, record({})}}, {"a", record({{"x", nullptr}})}, {"e", ValueArray{}}});
    // The number 2 means two spaces per level. With indentation an empty container takes two
    // lines, while the compact form checked below writes "{}" and "[]". A string such as "->" is
    // itself the unit that is repeated once for each level.
    EXPECT_EQ(DeterministicJSON::Stringify(v, 2),
              "{\n"
              "  \"a\":{\n"
              "    \"x\":null\n"
              "  },\n"
              "  \"b\":[\n"
              "    1,\n"
              "    {\n"
              "    }\n"
              "  ],\n"
              "  \"e\":[\n"
              "  ]\n"
              "}");
    EXPECT_EQ(DeterministicJSON::Stringify(v), "{\"a\":{\"x\":null},\"b\":[1,{}],\"e\":[]}");
    EXPECT_EQ(DeterministicJSON::Stringify(ValueArray{true, "s"}, "->"), "[\n->true,\n->\"s\"\n]");
    EXPECT_EQ(DeterministicJSON::Stringify(record({}), 1), "{\n}");
}

TEST(DeterministicJSON, PrettyPrintParameter) {
    Value v = record({{"k", 1}});
    // Absent, null, zero, negative and NaN widths all select the compact form. A fractional width
    // is rounded, so 2.5 gives three spaces, and 1000 is the widest number accepted here.
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value(), "{\"k\":1}"},
        {Value(nullptr), "{\"k\":1}"},
        {Value(0), "{\"k\":1}"},
        {Value(-3), "{\"k\":1}"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "{\"k\":1}"},
        {Value(""), "{\"k\":1}"},
        {Value(2.5), "{\n   \"k\":1\n}"},
        {Value(1000), "{\n" + std::string(1000, ' ') + "\"k\":1\n}"},
        {Value("\t"), "{\n\t\"k\":1\n}"},
    };
    for (const auto& [prettyPrint, text] : cases)
        EXPECT_EQ(DeterministicJSON::Stringify(v, prettyPrint), text);
    // 1000.5 lies just above the accepted width, and infinity is refused although NaN counts as no
    // indentation. Values that are neither number, string nor null raise the same error.
    for (const Value& bad : {Value(true), Value(1000.5), Value(INFINITY), Value(ValueArray{})}) {
        try {
            DeterministicJSON::Stringify(v, bad);
            ADD_FAILURE() << "no error for " << bad.typeName();
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), "invalid prettyPrint parameter");
        }
    }
}

TEST(DeterministicJSON, GetBytesAndValuesJsonCannotHold) {
    // The position is 0 on return, so a caller can read the bytes from the start without
    // rewinding. An undefined member is kept and written as null, whereas a ByteArray, for which
    // JSON has no form, becomes an empty object.
    ByteArray bytes = DeterministicJSON::GetBytes(record({{"t", "\xC3\xA9"}, {"u", Value()}}));
    EXPECT_EQ(bytes.toString(), "{\"t\":\"\xC3\xA9\",\"u\":null}");
    EXPECT_EQ(bytes.position(), 0u);
    EXPECT_EQ(DeterministicJSON::Stringify(Value(std::make_shared<ByteArray>())), "{}");
}

TEST(DeterministicJSON, CycleFailsInsteadOfRecursingForever) {
    auto array = std::make_shared<ValueArray>();
    // The array now contains itself through a shared pointer, so walking it has no natural end.
    // Only the depth limit stops the writer, with an error that can be caught in place of a stack
    // overflow.
    array->push_back(Value(array));
    try {
        DeterministicJSON::Stringify(Value(array));
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "DeterministicJSON: value nested deeper than 512 levels");
    }
    // While the array holds a pointer to itself its reference count cannot fall to zero, and it
    // would stay allocated after the test.
    array->clear();  // break the cycle
    // The pooled writer is clean after the failure.
    EXPECT_EQ(DeterministicJSON::Stringify(ValueArray{1, 2}), "[1,2]");
}

TEST(JsonWriters, EmptyHandlesAreNullEverywhere) {
    const std::vector<std::pair<const char*, Value>> handles = {
        {"array", Value(std::shared_ptr<ValueArray>())},
        {"record", Value(std::shared_ptr<Record>())},
        {"bytes", Value(std::shared_ptr<ByteArray>())},
        {"error", Value(std::exception_ptr())},
        {"object", Value(std::shared_ptr<kestrel::Object>())},
    };
    // A Value made from an empty pointer must count as null and not as an array or record without
    // contents, or code that trusts the type would follow a null pointer. Each handle is written
    // alone, as a member and as an element, since these may take different paths.
    for (const auto& [name, handle] : handles) {
        EXPECT_TRUE(handle.isNull()) << name;
        EXPECT_EQ(handle.typeName(), "null") << name;
        const Value holder(Record{{"h", handle}, {"l", ValueArray{handle}}});
        EXPECT_EQ(kestrel::JsonText::compact(holder), "{\"h\":null,\"l\":[null]}") << name;
        EXPECT_EQ(kestrel::DebugFormat::Format(handle), "null") << name;
        EXPECT_EQ(DeterministicJSON::Stringify(holder), "{\"h\":null,\"l\":[null]}") << name;
        EXPECT_EQ(DeterministicJSON::Stringify(kestrel::ObjectUtil::Slice(holder)),
                  "{\"h\":null,\"l\":[null]}")
            << name;
        kestrel::ReadObject reader;
        // With null as its source the reader behaves as if members were missing: readInt returns
        // its default 7, and beginReadList returns false.
        reader.setSource(handle);
        EXPECT_EQ(reader.readInt("x", 7), 7) << name;
        EXPECT_FALSE(reader.beginReadList("x")) << name;
    }
}

// n containers, alternately records and arrays, around the number 1.
std::string nested(size_t n) {
    std::string open, close;
    for (size_t i = 0; i < n; ++i) {
        // The closing brackets are inserted at the front because the container opened last closes
        // first. For n = 3 the opening part is {"k":[{"k": and the closing part }]}, which gives
        // {"k":[{"k":1}]}.
        open += i % 2 ? "[" : "{\"k\":";
        close.insert(0, i % 2 ? "]" : "}");
    }
    return open + "1" + close;
}

TEST(JsonWriters, WhatParsesAtTheDepthLimitAlsoWrites) {
    const size_t limit = kestrel::JsonParser::MAX_DEPTH;
    for (size_t n : {limit - 1, limit}) {
        const std::string text = nested(n);
        const Value v = kestrel::JsonParser::parse(text);
        EXPECT_EQ(DeterministicJSON::Stringify(v), text) << n;
        EXPECT_EQ(kestrel::JsonText::compact(v), text) << n;
        EXPECT_NO_THROW(DeterministicJSON::Stringify(v, 1)) << n;
    }
    // One level more than the limit must already fail in the parser, so a text that parses never
    // holds a value too deep for the writers.
    EXPECT_THROW(kestrel::JsonParser::parse(nested(limit + 1)), kestrel::Error);
    Value deeper = 1;
    // The loop runs from 0 up to and including limit, so the 1 ends up inside limit + 1 arrays,
    // one more than allowed. DeterministicJSON throws on it. JsonText::compact does not, and puts
    // the text "[...]" in place of the innermost array.
    for (size_t i = 0; i <= limit; ++i)
        deeper = Value(ValueArray{deeper});
    EXPECT_THROW(DeterministicJSON::Stringify(deeper), kestrel::Error);
    const std::string compact = kestrel::JsonText::compact(deeper);
    EXPECT_EQ(compact, std::string(limit, '[') + "\"[...]\"" + std::string(limit, ']'));
}

// The compact text by the definition, written plainly: every record's entries sorted on the
// spot by UTF-16 code units (bytes breaking ties), numbers by the portable shortest-digits
// rule, texts quoted by JsonText. Values of these tests only: null, booleans, numbers, texts,
// arrays and records.
void referenceText(std::string& out, const Value& v) {
    switch (v.type()) {
        case Value::Type::Boolean:
            out += v.asBool() ? "true" : "false";
            return;
        case Value::Type::Number:
            out += std::isfinite(v.asNumber()) ? kestrel::NumberText::formatPortable(v.asNumber())
                                               : "null";
            return;
        case Value::Type::String:
            kestrel::JsonText::appendQuoted(out, v.asString());
            return;
        case Value::Type::Array: {
            out += '[';
            for (size_t i = 0; i < v.asArray()->size(); ++i) {
                if (i)
                    out += ',';
                referenceText(out, (*v.asArray())[i]);
            }
            out += ']';
            return;
        }
        case Value::Type::Record: {
            // The entries are copied because sorting must not reorder the record being written.
            // The sort is stable, so entries whose keys are equal keep the order in which the
            // record holds them.
            std::vector<std::pair<std::string, Value>> entries(v.asRecord()->begin(),
                                                               v.asRecord()->end());
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                const int c = kestrel::Utf16::Compare(a.first, b.first);
                return c != 0 ? c < 0 : a.first < b.first;
            });
            out += '{';
            for (size_t i = 0; i < entries.size(); ++i) {
                if (i)
                    out += ',';
                kestrel::JsonText::appendQuoted(out, entries[i].first);
                out += ':';
                referenceText(out, entries[i].second);
            }
            out += '}';
            return;
        }
        // Null reaches this branch, and so would a type without a case above, which is why the
        // function suits only the values named in its comment.
        default:
            out += "null";
    }
}

std::string referenceText(const Value& v) {
    std::string out;
    referenceText(out, v);
    return out;
}

// Records in a row with the same keys in the same order reuse one key order; every way a
// record can differ from the one before must still give its own sorted text.
TEST(DeterministicJSON, RecordsInARowThatDifferInTheirKeys) {
    const std::string long17(17, 'k');
    // Neighbours in this table matter, since each row is written right after the one above it.
    // Pairs differ in as little as possible: the order alone, the last byte of one key, the number
    // of keys, or a byte behind a long common start. With long17 the deciding byte is the 18th,
    // and "abcdefgh" and "abcdefghi" lie at and just past eight bytes.
    const std::vector<std::vector<std::string>> shapes = {
        {"id", "score", "stars", "at", "done", "tag"},
        {"id", "score", "stars", "at", "done", "tag"},
        {"score", "id", "stars", "at", "done", "tag"},  // same keys, another order
        {"id", "scorf", "stars", "at", "done", "tag"},  // one key, last byte
        {"id", "score", "stars", "at", "done"},         // one key fewer
        {"", "a", "ab", "abc", "abcd", "abcdefgh", "abcdefghi"},
        {"", "a", "ab", "abd", "abcd", "abcdefgh", "abcdefghi"},
        {"", "a", "ab", "abc", "abcd", "abcdefgh", "abcdefgha"},
        {long17 + "a", long17 + "b", "x"},
        {long17 + "b", long17 + "a", "x"},
        {long17 + "a", long17 + "c", "x"},
        {"q\"", "q\\", "line\nbreak", std::string("\x01", 1)},
        {"q\"", "q\\", "line\nbreak", std::string("\x02", 1)},
        {"\xEF\xBF\xBD", "\xEE\x80\x80", "\xF0\x9F\x98\x80", "\xED\x9F\xBF"},
        {"\xEF\xBF\xBD", "\xEE\x80\x80", "\xF0\x9F\x98\x81", "\xED\x9F\xBF"},
        {"10", "9", "2", "1"},
        {"10", "9", "2", "1"},
    };
    ValueArray list;
    double n = 0;
    for (const auto& keys : shapes) {
        Record record;
        for (const std::string& key : keys) {
            // Each record also holds records of two alternating shapes one level down.
            if (key == "x")
                record.append(key, Value(Record{{"b", n}, {"a", Value(Record{{"z", 1}})}}));
            else if (key == "tag")
                record.append(key, Value(Record{{"a", n}, {"c", true}, {"b", "t"}}));
            else
                record.append(key, Value(n));
            // The growing number gives the plain members different values, so a value written
            // under the wrong key changes the text and cannot go unnoticed.
            n += 1.5;
        }
        list.push_back(Value(std::move(record)));
    }
    // A record with more keys than a kept shape holds, in between.
    Record wide;
    // The keys are added from w40 down to w1, so the writer has to sort them. As text w10 comes
    // before w2.
    for (int k = 40; k > 0; --k)
        wide.append("w" + std::to_string(k), Value(k));
    // Placed at index 3, the wide record separates the reordered row from the "scorf" row, so the
    // writer has to go from a small shape to a large one and back. The second copy ends the list.
    list.insert(list.begin() + 3, Value(wide));
    list.push_back(Value(wide));
    const Value all(list);
    const std::string expected = referenceText(all);
    EXPECT_EQ(DeterministicJSON::Stringify(all), expected);
    // Each record alone gives its own part of that text, whatever the writer kept before.
    std::string joined = "[";
    for (size_t i = 0; i < list.size(); ++i)
        joined += (i ? "," : "") + DeterministicJSON::Stringify(list[i]);
    EXPECT_EQ(joined + "]", expected);
}

// A record holding one key twice writes its entries in one order however it is reached.
TEST(DeterministicJSON, RepeatedKeysGiveOneTextEveryTime) {
    Record twice;
    twice.append("x", Value(1));
    twice.append("y", Value(2));
    twice.append("x", Value(3));
    const Value record(twice);
    const std::string alone = DeterministicJSON::Stringify(record);
    // Which of the two "x" entries comes first is left open. The chosen order must then hold
    // wherever the record is written.
    EXPECT_THAT(alone, testing::AnyOf("{\"x\":1,\"x\":3,\"y\":2}", "{\"x\":3,\"x\":1,\"y\":2}"));
    Record similar;
    // This record has the same three keys as the first, but its repeated key stands at places 0
    // and 1, not 0 and 2. An order of entries taken over from one record would mix up the values
    // of the other, so the list puts them side by side.
    similar.append("x", Value(4));
    similar.append("x", Value(5));
    similar.append("y", Value(6));
    EXPECT_EQ(DeterministicJSON::Stringify(ValueArray{record, Value(similar), record, record}),
              "[" + alone + "," + DeterministicJSON::Stringify(Value(similar)) + "," + alone + "," +
                  alone + "]");
}

TEST(DeterministicJSON, IndentedRecordsInARow) {
    const Value list(
        ValueArray{Value(Record{{"b", 1}, {"a", 2}}), Value(Record{{"b", 3}, {"a", 4}})});
    EXPECT_EQ(DeterministicJSON::Stringify(list, 1),
              "[\n {\n  \"a\":2,\n  \"b\":1\n },\n {\n  \"a\":4,\n  \"b\":3\n }\n]");
}

// Texts of every length up to a few words with a byte to escape (or a plain one) at every
// place are quoted as JsonText quotes them byte by byte.
TEST(DeterministicJSON, TextsQuotedAtEveryLengthAndPlace) {
    // The set covers bytes at the edges of what needs escaping: 0x1f is the last control byte and
    // the space follows it, while "!" and "#" are the neighbours of the quote. The zero byte needs
    // an explicit length, because a string built from the bare literal would end before it.
    const std::string specials[] = {"\"",
                                    "\\",
                                    "\n",
                                    std::string("\x01", 1),
                                    std::string("\x1f", 1),
                                    std::string("\0", 1),
                                    "\x7f",
                                    " ",
                                    "!",
                                    "#",
                                    "\xC3\xA9"};
    for (size_t length = 0; length <= 40; ++length)
        for (const std::string& special : specials)
            for (size_t at = 0; at <= length; ++at) {
                // The special byte is added to the p's and replaces none, and at == length puts it
                // behind the last one. Lengths 0 to 40 give 861 places, so with eleven specials
                // 9471 texts are tried.
                std::string text(length, 'p');
                text.insert(at, special);
                EXPECT_EQ(DeterministicJSON::Stringify(Value(text)),
                          kestrel::JsonText::compact(Value(text)))
                    << length << " " << at;
                // The compact writer's in-place quoting against the appending one, also past
                // the start of its buffer and across its growth.
                std::string quoted;
                kestrel::JsonText::appendQuoted(quoted, text);
                EXPECT_EQ(kestrel::JsonText::compact(Value(text)), quoted) << length << " " << at;
                // Parentheses make 40 copies of the text; braces would make a list of two
                // elements, the number 40 and the text. The repetition moves the same text to many
                // different offsets in the output.
                const ValueArray many(40, Value(text));
                std::string all = "[";
                for (size_t i = 0; i < many.size(); ++i)
                    all += (i ? "," : "") + quoted;
                EXPECT_EQ(kestrel::JsonText::compact(many), all + "]") << length << " " << at;
            }
}

TEST(JsonText, PlainWordsAgreeWithPlainBytes) {
    // Each byte value at each place of a word of otherwise plain bytes.
    for (int c = 0; c < 256; ++c)
        for (int at = 0; at < 8; ++at) {
            uint8_t bytes[8] = {'a', 'Z', ' ', '~', 0x80, 0xFF, '0', '!'};
            bytes[at] = static_cast<uint8_t>(c);
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            uint32_t half;
            // at & 4 is 0 for places 0 to 3 and 4 for places 4 to 7, so the half always contains
            // the changed byte. For at = 6 it is bytes 4 to 7. Copying with memcpy avoids a
            // misaligned read.
            std::memcpy(&half, bytes + (at & 4), 4);
            const bool plain = kestrel::JsonText::isPlain(static_cast<unsigned char>(c));
            EXPECT_EQ(kestrel::JsonText::isPlainWord(word), plain) << c << " at " << at;
            EXPECT_EQ(kestrel::JsonText::isPlainWord(half), plain) << c << " at " << at;
        }
    // Words of plain bytes only, of every plain byte next to every other.
    for (int a = 0x20; a < 256; ++a)
        for (int b = 0x20; b < 256; ++b) {
            if (!kestrel::JsonText::isPlain(static_cast<unsigned char>(a)) ||
                !kestrel::JsonText::isPlain(static_cast<unsigned char>(b)))
                continue;
            // The order a, b, b, a puts both bytes on either side of each other. A test on whole
            // words that let a carry run into the next byte could wrongly reject such a pair.
            const uint8_t bytes[4] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                      static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
            uint32_t half;
            std::memcpy(&half, bytes, 4);
            // ASSERT ends the test at the first bad pair, where EXPECT could print tens of
            // thousands of messages.
            ASSERT_TRUE(kestrel::JsonText::isPlainWord(half)) << a << " " << b;
        }
}

TEST(DeterministicJSON, NonFiniteNumbersAreNull) {
    // 9007199254740994 is 2^53 + 2, which a double holds exactly although it lies beyond the range
    // where every integer has a double of its own, so its digits must come out in full.
    EXPECT_EQ(
        DeterministicJSON::Stringify(ValueArray{std::numeric_limits<double>::quiet_NaN(), INFINITY,
                                                -INFINITY, -0.0, 9007199254740994.0, 0.1}),
        "[null,null,null,0,9007199254740994,0.1]");
}

}  // namespace
