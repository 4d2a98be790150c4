/*
 * Checks how JSON text becomes a tree of Values and how ReadObject then walks such a tree. The
 * parser tests compare member order, repeated keys, exact double bits, UTF-8 text, error positions
 * and the nesting limit. The ReadObject tests set a source, read members by name with a default,
 * and enter objects and lists through begin and end calls that have to pair up. A begin call that
 * returns false has entered nothing and gets no end call. Both halves expect kestrel::Error when a
 * limit or the call order is broken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/Value.h"
#include "error/Error.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using kestrel::ByteArray;
using kestrel::JsonParser;
using kestrel::ReadObject;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using testing::HasSubstr;

namespace {

TEST(JsonParser, BuildsValuesWithKeysInDocumentOrder) {
    Value v = JsonParser::parse(
        R"( {"z": 1, "a": [true, null, "s\u00e9\n"], "m": {"x": -2.5e3}, "z": 18446744073709551616} )");
    ASSERT_TRUE(v.isRecord());
    std::vector<std::string> keys;
    for (const auto& [k, e] : *v.asRecord())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"z", "a", "m"}));  // a repeated key keeps its first place
    // The number is 2^64, one more than the largest uint64_t, and a double holds it exactly.
    EXPECT_EQ(v.asRecord()->find("z")->asNumber(), 18446744073709551616.0);  // and its last value
    const ValueArray& a = *v.asRecord()->find("a")->asArray();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[0].asBool());
    EXPECT_TRUE(a[1].isNull());
    EXPECT_EQ(a[2].asString(), "s\xC3\xA9\n");
    EXPECT_EQ(v.asRecord()->find("m")->asRecord()->find("x")->asNumber(), -2500);
    // The text is -(2^53 + 1), halfway between two doubles; the tie goes to the even one, -2^53.
    EXPECT_EQ(JsonParser::parse("-9007199254740993").asNumber(), -9007199254740992.0);
    EXPECT_EQ(JsonParser::parse("\"\"").asString(), "");
}

TEST(JsonParser, WideRecordsKeepFirstPlacesAndLastValues) {
    // Each key twice: the first place and the second value count.
    const int n = 100000;
    std::string text = "{";
    // Pass 0 writes k0 to k99999 with the values 0 to 99999, pass 1 the same keys with 100000
    // added. Only the very first member goes without a leading comma.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
            text += (pass || i ? ",\"k" : "\"k") + std::to_string(i) +
                    "\":" + std::to_string(pass * n + i);
    text += "}";
    const Value v = JsonParser::parse(text);
    ASSERT_EQ(v.asRecord()->size(), static_cast<size_t>(n));
    int i = 0;
    for (const auto& [key, value] : *v.asRecord()) {
        EXPECT_EQ(key, "k" + std::to_string(i));
        // The value comes from the second pass, so k0 reads as 100000, while the order comes from
        // the first.
        EXPECT_EQ(value.asNumber(), n + i);
        ++i;
    }
}

// Records below and above the size from which keys are looked up in a map, with keys
// repeated on both sides of it: each key keeps its first place and its last value.
TEST(JsonParser, RepeatedKeysAroundTheMapSizeKeepFirstPlacesAndLastValues) {
    for (const int distinct : {3, 15, 16, 17, 40}) {
        std::vector<int> order;
        for (int i = 0; i < distinct; ++i)
            order.push_back(i);
        // Repeats every third key, then the last key once more. For 3 distinct keys the order is
        // 0, 1, 2, 0, 2; for 16, key 15 appears three times in all.
        for (int i = 0; i < distinct; i += 3)
            order.push_back(i);
        order.push_back(distinct - 1);
        std::string text = "{";
        std::vector<int> last(static_cast<size_t>(distinct));
        for (size_t n = 0; n < order.size(); ++n) {
            text += (n ? ",\"k" : "\"k") + std::to_string(order[n]) + "\":" + std::to_string(n);
            // A member's value is its place in the text, so overwriting leaves the place of the
            // last repeat. For 3 distinct keys, last ends up as 3, 1, 4.
            last[static_cast<size_t>(order[n])] = static_cast<int>(n);
        }
        text += "}";
        const Value v = JsonParser::parse(text);
        ASSERT_EQ(v.asRecord()->size(), static_cast<size_t>(distinct)) << text;
        int i = 0;
        for (const auto& [key, value] : *v.asRecord()) {
            EXPECT_EQ(key, "k" + std::to_string(i)) << text;
            EXPECT_EQ(value.asNumber(), last[static_cast<size_t>(i)]) << text;
            ++i;
        }
    }
}

// A key spelled with escapes is the same key as its plain spelling, in a small record and in
// a wide one; escaped keys and escaped values next to each other keep their own texts.
TEST(JsonParser, EscapedKeysAreTheKeysTheySpell) {
    for (const int width : {2, 40}) {
        std::string text = "{";
        for (int i = 0; i < width; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += R"("\u006b1": "v\u0041", "\u00e9\n": {"\u00e9\t": "\t", "p": "\"q"}, )";
        // The same key as the escaped one before it, now with é as raw bytes; its value "x"
        // replaces the record stored there.
        text += "\"\xC3\xA9\\n\": \"x\"}";
        const Value v = JsonParser::parse(text);
        const Record& root = *v.asRecord();
        // Of the three members added after the loop, k1 exists already and the other two share one
        // key, so the record grows by one: 3 members for width 2, 41 for width 40.
        ASSERT_EQ(root.size(), static_cast<size_t>(width) + 1) << text;
        EXPECT_EQ((root.begin() + 1)->first, "k1");
        EXPECT_EQ((root.begin() + 1)->second.asString(), "vA");
        const auto& last = *(root.end() - 1);
        EXPECT_EQ(last.first, "\xC3\xA9\n");
        EXPECT_EQ(last.second.asString(), "x");
        ASSERT_EQ(root.find("k0")->asNumber(), 0);
    }
    // In the loop the inner record was replaced by "x", so it is parsed on its own here to look
    // inside it.
    const Value nested = JsonParser::parse(R"({"\u00e9\n": {"\u00e9\t": "\t", "p": "\"q"}})");
    const Record& inner = *nested.asRecord()->find("\xC3\xA9\n")->asRecord();
    EXPECT_EQ(inner.find("\xC3\xA9\t")->asString(), "\t");
    EXPECT_EQ(inner.find("p")->asString(), "\"q");
}

// Containers inside arrays and records, a wide record holding records, and repeated keys whose
// earlier values were containers: every member lands in its own container, in its place.
TEST(JsonParser, NestedContainersKeepTheirOwnMembers) {
    std::string text = R"({"a": [1, {"b": [2, [3, {}], []]}], )";
    for (int i = 0; i < 20; ++i)
        text += "\"w" + std::to_string(i) + "\": {\"i\": [" + std::to_string(i) + "]}, ";
    // Repeats two keys with the other kind of container: w3 turns from a record into an array, and
    // a from an array into a record. Members of the earlier values must not show up in the new
    // ones.
    text += R"("w3": [{"z": true}], "a": {"x": [8, {"y": []}]}, "q": [[1], {"r": 2}], "e": []})";
    const Value v = JsonParser::parse(text);
    const Record& root = *v.asRecord();
    std::vector<std::string> keys;
    for (const auto& member : root)
        keys.push_back(member.first);
    // The repeated a and w3 stay where they first stood, so only q and e follow w19.
    std::vector<std::string> expected{"a"};
    for (int i = 0; i < 20; ++i)
        expected.push_back("w" + std::to_string(i));
    expected.insert(expected.end(), {"q", "e"});
    EXPECT_EQ(keys, expected);

    // A size of 1 shows that the record holds x alone and nothing from the array that a held
    // first.
    const Record& a = *root.find("a")->asRecord();
    ASSERT_EQ(a.size(), 1u);
    const ValueArray& x = *a.find("x")->asArray();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].asNumber(), 8);
    EXPECT_TRUE(x[1].asRecord()->find("y")->asArray()->empty());
    for (int i = 0; i < 20; ++i) {
        const Value& w = *root.find("w" + std::to_string(i));
        // w3 is the one key of this run whose value was replaced, so it has a different shape from
        // its neighbours.
        if (i == 3) {
            ASSERT_EQ(w.asArray()->size(), 1u);
            EXPECT_TRUE(w.asArray()->at(0).asRecord()->find("z")->asBool());
            continue;
        }
        ASSERT_EQ(w.asRecord()->size(), 1u) << i;
        const ValueArray& inner = *w.asRecord()->find("i")->asArray();
        ASSERT_EQ(inner.size(), 1u) << i;
        EXPECT_EQ(inner[0].asNumber(), i);
    }
    const ValueArray& q = *root.find("q")->asArray();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].asArray()->at(0).asNumber(), 1);
    EXPECT_EQ(q[1].asRecord()->find("r")->asNumber(), 2);
    EXPECT_TRUE(root.find("e")->asArray()->empty());

    // The same kind of nesting with an array at the root. The last element is three arrays deep,
    // and the innermost one is empty.
    const Value b = JsonParser::parse(R"([1, {"b": [2, [3, {}], []]}, [[[]]]])");
    const ValueArray& outer = *b.asArray();
    ASSERT_EQ(outer.size(), 3u);
    const ValueArray& inner = *outer[1].asRecord()->find("b")->asArray();
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_EQ(inner[1].asArray()->size(), 2u);
    EXPECT_TRUE(inner[1].asArray()->at(1).asRecord()->empty());
    EXPECT_TRUE(inner[2].asArray()->empty());
    EXPECT_EQ(outer[2].asArray()->at(0).asArray()->at(0).asArray()->size(), 0u);
}

// Integers are read without strtod up to 15 digits; every length must give strtod's double.
TEST(JsonParser, IntegersOfEveryLengthAreStrtodsDouble) {
    std::string digits;
    for (int length = 1; length <= 20; ++length) {
        // Adds one digit a round: 7, 74, 741, 7418 and so on. At 20 digits the number no longer
        // fits in 64 bits, so the lengths cover both sides of the 15 digit limit and of the
        // integer range.
        digits += static_cast<char>('0' + (length * 7) % 10);
        const std::string trimmed = digits[0] == '0' ? "9" + digits.substr(1) : digits;
        for (const std::string& text : {trimmed, "-" + trimmed}) {
            const double expected = std::strtod(text.c_str(), nullptr);
            const double got = JsonParser::parse("[" + text + "]").asArray()->at(0).asNumber();
            uint64_t a;
            uint64_t b;
            // memcpy gives the bit patterns; reading a double through a uint64_t pointer would be
            // undefined behavior.
            std::memcpy(&a, &expected, sizeof a);
            std::memcpy(&b, &got, sizeof b);
            EXPECT_EQ(b, a) << text;
        }
    }
}

TEST(JsonParser, ErrorsNameTheBytePosition) {
    // Positions count from 0 and point at the byte that cannot continue the text, or at its length
    // when it ends too soon. In {"a":1,} the closing brace is byte 7. A prefix that ends after the
    // colon leaves the wording of the reason open.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"a\":1,}", "invalid JSON at byte 7: "},
        {"[1 2]", "invalid JSON at byte 3: "},
        {"tru", "invalid JSON at byte 3: "},  // the end of the data
        {"", "invalid JSON at byte 0: "},
        {"{\"a\":1} x", "invalid JSON at byte 8: "},
        {"\"\xC3\"", "invalid JSON at byte 2: "},
        {"\"a\nb\"", "invalid JSON at byte 2: "},
        {"[1,]", "invalid JSON at byte 3: expected a value"},
        {"01", "invalid JSON at byte 1: unexpected text after the value"},
        {"-", "invalid JSON at byte 1: invalid number"},
        {"[1.]", "invalid JSON at byte 3: invalid number"},
        {"1e+", "invalid JSON at byte 3: invalid number"},
        {"\"\\x\"", "invalid JSON at byte 2: invalid escape"},
        {"\"\\u12G4\"", "invalid JSON at byte 5: invalid \\u escape"},
        {"\"\\ud800\\u12\"", "invalid JSON at byte 11: invalid \\u escape"},
        {"\"\xED\xA0\x80\"", "invalid JSON at byte 2: invalid UTF-8"},  // no raw surrogates
        {"\"\x80\"", "invalid JSON at byte 1: invalid UTF-8"},
        {"\"abc", "invalid JSON at byte 4: unterminated string"},
        {"{\"a\" 1}", "invalid JSON at byte 5: expected ':'"},
        {"nul", "invalid JSON at byte 3: invalid literal"},
    };
    for (const auto& [text, prefix] : cases) {
        try {
            JsonParser::parse(text);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const kestrel::Error& e) {
            EXPECT_THAT(e.message(), testing::StartsWith(prefix)) << text;
            EXPECT_THAT(e.message(), testing::Not(HasSubstr("json.exception")));
        }
    }
}

// Expected values from tests/tools/json_golden.py.
TEST(JsonParser, NumbersAreTheNearestDoubleAsInEcmaScript) {
    // The results are compared as bits because 0 and -0 are equal as doubles. Too large a number
    // becomes infinity and too small a one zero, both with the sign kept. 2.4703282292062328e-324
    // lies just above half of the smallest double and rounds up to it; 1.7976931348623159e308 lies
    // beyond the point where rounding still gives the largest finite double.
    const std::vector<std::pair<std::string, uint64_t>> cases = {
        {"0", 0x0000000000000000ULL},
        {"-0", 0x8000000000000000ULL},
        {"-0.0", 0x8000000000000000ULL},
        {"0e5", 0x0000000000000000ULL},
        {"-0e-5", 0x8000000000000000ULL},
        {"1e400", 0x7FF0000000000000ULL},
        {"-1e400", 0xFFF0000000000000ULL},
        {"1e-400", 0x0000000000000000ULL},
        {"-1e-400", 0x8000000000000000ULL},
        {"5e-324", 0x0000000000000001ULL},
        {"2.4703282292062328e-324", 0x0000000000000001ULL},
        {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},
        {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFFULL},
        {"1.7976931348623159e308", 0x7FF0000000000000ULL},
        {"0.1", 0x3FB999999999999AULL},
        {"123456789012345678901234567890", 0x45F8EE90FF6C373EULL},
        {"1E+2", 0x4059000000000000ULL},
        {"9007199254740993", 0x4340000000000000ULL},
    };
    for (const auto& [text, bits] : cases) {
        // The number is tried alone, in an array and in a record, so that it ends at the end of
        // the text, at a bracket and at a brace.
        for (const std::string& doc : {text, "[" + text + "]", " {\"n\":" + text + "} "}) {
            const Value v = JsonParser::parse(doc);
            double d = v.isArray()    ? v.asArray()->at(0).asNumber()
                       : v.isRecord() ? v.asRecord()->find("n")->asNumber()
                                      : v.asNumber();
            uint64_t got;
            std::memcpy(&got, &d, sizeof got);
            EXPECT_EQ(got, bits) << doc;
        }
    }
}

// Expected values from tests/tools/json_golden.py.
TEST(JsonParser, LoneSurrogatesReadAsReplacementCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud800")", "\xEF\xBF\xBD"},
        {R"("\udc00x")", "\xEF\xBF\xBD\x78"},
        {R"("\ud800\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\ud800\u0041")", "\xEF\xBF\xBD\x41"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("a\udfffb")", "\x61\xEF\xBF\xBD\x62"},
        {R"("\ud800\n")", "\xEF\xBF\xBD\x0A"},
        {R"("\u00e9\u20ac")", "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& [text, utf8] : cases) {
        const Value v = JsonParser::parse(text);
        EXPECT_EQ(v.asString(), utf8) << text;
        // What parses writes back and reads again as the same text, and the archive takes it.
        EXPECT_EQ(JsonParser::parse(kestrel::DeterministicJSON::Stringify(v)).asString(), utf8);
        ByteArray out;
        kestrel::StoreBinaryArchive archive;
        archive.setData(out);
        EXPECT_NO_THROW(archive.storeText("t", v.asString())) << text;
    }
}

TEST(JsonParser, NestingDepthIsBounded) {
    // The three brackets inside the string must not count as levels. Outside it, the record adds
    // one level to the 512 arrays.
    std::string deep = "{\"s\":\"[[[\",\"a\":" + std::string(JsonParser::MAX_DEPTH, '[') +
                       std::string(JsonParser::MAX_DEPTH, ']') + "}";
    EXPECT_THROW(JsonParser::parse(deep), kestrel::Error);  // 513 levels with the outer record
    // Without the record around them, exactly 512 levels are accepted.
    std::string fits =
        std::string(JsonParser::MAX_DEPTH, '[') + std::string(JsonParser::MAX_DEPTH, ']');
    EXPECT_TRUE(JsonParser::parse(fits).isArray());
    // Parses again only to see the message; that the text is refused was checked above, so this
    // block needs no failure of its own.
    try {
        JsonParser::parse(deep);
    } catch (const kestrel::Error& e) {
        // The bracket that opens level 513: the record is level 1, its brackets start at byte 15.
        EXPECT_EQ(e.message(), "invalid JSON at byte " +
                                   std::to_string(15 + JsonParser::MAX_DEPTH - 1) +
                                   ": nested deeper than 512 levels");
    }
}

TEST(ReadObject, NumbersConvertLikeEcmaScript) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers are cut toward zero and then wrapped modulo 2^32 into the signed range: -2147483649
    // + 4294967296 gives 2147483647. 1e300 is a multiple of 2^32 and so gives 0, as do NaN and
    // infinity.
    const std::vector<std::pair<double, int32_t>> cases = {
        {3.9, 3},
        {-3.9, -3},
        {4294967296.0 + 5, 5},
        {2147483648.0, -2147483648},
        {-2147483649.0, 2147483647},
        {-0.0, 0},
        {1e300, 0},
        {nan, 0},
        {INFINITY, 0},
    };
    for (const auto& [number, expected] : cases) {
        ReadObject r;
        r.setSource(Value(Record{{"n", number}}));
        // The default 77 is no expected result: a number that does not fit is converted, not
        // treated as missing.
        EXPECT_EQ(r.readInt("n", 77), expected) << number;
    }
    ReadObject r;
    r.setSource(JsonParser::parse(R"({"i": 12, "s": "12", "b": true, "nul": null})"));
    EXPECT_EQ(r.readNumber("i", 0), 12.0);
    // No conversion between types: the string "12" is not a number, the number 12 is neither a
    // boolean nor a string, and null counts as missing. The default comes back in these cases.
    EXPECT_EQ(r.readInt("s", -1), -1);
    EXPECT_EQ(r.readNumber("b", -1), -1);
    EXPECT_EQ(r.readBoolean("i", false), false);
    EXPECT_EQ(r.readString("i", "d"), "d");
    EXPECT_EQ(r.readString("nul", "d"), "d");
    EXPECT_EQ(r.readString("s", std::nullopt), "12");
    EXPECT_EQ(r.readInt("absent", 9), 9);
}

TEST(ReadObject, ReadDataDecodesBase64) {
    ReadObject r;
    r.setSource(JsonParser::parse(R"({"d": "AQID", "bad": "A*==", "n": 5})"));
    ByteArray out = ByteArray::fromString("previous content");
    EXPECT_TRUE(r.readData("d", out));
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{1, 2, 3}));
    // The old content is replaced as a whole, and the position is 0, so the bytes can be read from
    // the start.
    EXPECT_EQ(out.position(), 0u);
    ByteArray untouched = ByteArray::fromString("keep");
    // Invalid base64 and a value that is not a string both return false and leave the target as it
    // was.
    EXPECT_FALSE(r.readData("bad", untouched));
    EXPECT_FALSE(r.readData("n", untouched));
    EXPECT_EQ(untouched.toString(), "keep");
}

TEST(ReadObject, ObjectsAndLists) {
    ReadObject r;
    // The k of the outer record is 0, unlike the k of the inner ones, so reading it tells which
    // record is current.
    r.setSource(JsonParser::parse(R"({"o": {"k": 1}, "num": 4, "nul": null, "k": 0,
                                      "l": [{"k": 10}, null, {"k": 30}], "notlist": {}})"));
    ASSERT_TRUE(r.beginReadObject("o"));
    EXPECT_EQ(r.readInt("k", -1), 1);
    r.endReadObject();
    // Null and absent members are not entered, so no endReadObject follows; the calls after these
    // go on from the outer record.
    EXPECT_FALSE(r.beginReadObject("nul"));
    EXPECT_FALSE(r.beginReadObject("absent"));
    ASSERT_TRUE(r.beginReadObject("num"));  // any non-null value is entered
    // A number can be entered but has no members, so the read gives its default.
    EXPECT_EQ(r.readInt("k", -1), -1);
    r.endReadObject();
    EXPECT_FALSE(r.beginReadList("notlist"));

    std::vector<int> ks;
    ASSERT_TRUE(r.beginReadList("l"));
    // The loop ends when the elements run out, not at a null: the second element is entered as
    // well, and its k reads as the default -1.
    while (r.beginReadListElement()) {
        ks.push_back(r.readInt("k", -1));
        r.endReadListElement();
        EXPECT_EQ(r.readInt("k", -1), 0);  // between elements: the holder
    }
    r.endReadList();
    EXPECT_EQ(ks, (std::vector<int>{10, -1, 30}));
    EXPECT_EQ(r.readInt("k", -1), 0);
}

TEST(ReadObject, CallsOutOfOrderFail) {
    ReadObject r;
    r.setSource(JsonParser::parse(R"({"o": {}, "l": []})"));
    // Nothing is open yet, so there is nothing to end and no list to take an element from.
    EXPECT_THROW(r.endReadObject(), kestrel::Error);
    EXPECT_THROW(r.endReadList(), kestrel::Error);
    EXPECT_THROW(r.beginReadListElement(), kestrel::Error);
    ASSERT_TRUE(r.beginReadList("l"));
    // The open level is a list, so only endReadList may close it. The failed call leaves the list
    // open, and the next line can still end it.
    EXPECT_THROW(r.endReadObject(), kestrel::Error);
    r.endReadList();
    ASSERT_TRUE(r.beginReadObject("o"));
    EXPECT_THROW(r.endReadList(), kestrel::Error);
}

TEST(ReadObject, EnteringIsBoundedOnSharedTrees) {
    auto self = std::make_shared<Record>();
    // The record now holds itself under "o", so there is another level to enter at any depth.
    // Without the limit the loop below would not end.
    self->set("o", Value(self));
    ReadObject r;
    r.setSource(Value(self));
    size_t entered = 0;
    try {
        while (r.beginReadObject("o"))
            ++entered;
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "ReadObject: beginReadObject nests deeper than 512 levels");
    }
    // 512 levels are entered and the next call throws, so the source itself does not count as a
    // level. EXPECT rather than ASSERT lets the test go on to the remove below after a mismatch;
    // without it the record would keep itself alive.
    EXPECT_EQ(entered, ReadObject::MAX_DEPTH);
    r.finalize();
    self->remove("o");  // break the cycle
}

}  // namespace
