/*
 * Checks a binary archive writer and its reader against each other and against fixed bytes held as
 * hex text. Most tests build an archive through a helper that binds a writer to a buffer, runs a
 * body of store calls and finalizes; they then compare the hex or walk the result with a reader.
 * Others patch single bytes of a known archive and compare the error text and offset. Both classes
 * work as a sequence: setData first, then matching begin and end calls, with the writer's bytes
 * reaching the buffer only at finalize.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "error/Error.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using kestrel::ByteArray;
using kestrel::ReadBinaryArchive;
using kestrel::StoreBinaryArchive;
using testing::HasSubstr;

namespace {

// Golden bytes printed by tests/tools/archive_golden.py, an independent writer of the format.
const char* const kReplSeed =
    "0000001e0000000a00020000000500020001080000000400030100000006000200045245504c0003000473656564"
    "000100037461670000";
// The 54 bytes that the truncation and corruption tests start from. Those tests patch fixed
// offsets, so another layout here would shift what they hit.
const char* const kList =
    "0000002a0000001d00000015000000080000000700010002010000000400000000000100010500000004000100016c"
    "00020001740000";
const char* const kEmpty = "0000000a0000000400000000";
// Must match writeMixed call for call. The round-trip test also reads values from it, so a change
// to that function needs new bytes here and new expectations there.
const char* const kMixed =
    "000000e9000000a4fffffffe01000a736d696c6520f09f98803fb999999999999a0001000000030000000300ff0700"
    "00000700000000020005030000000500080400000004000000200000000c0000000100000000000200"
    "0a0100000004000b05000000080000003f000000320000001500000008000000020001000a010000000400000015"
    "00000008000000030001000a0100000004000000000001000b05000000040000000000090001010000000400010100"
    "00"
    "001f0002040000000800030300000009000402000000150005080000001d000607000000230007060000002a000905"
    "0000004100080001420005000161000600056279746573000b0005696e6e6572000900056974656d73000700036f"
    "626a000a000174000100017a00030004f09f988000040003ee808000020003efbfbd0000";

// Writes the high half of each byte first, in lower case like the constants it is compared with:
// 0x1e becomes "1e". The from argument skips bytes that stand before an archive in its buffer.
std::string hex(const ByteArray& b, size_t from = 0) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = from; i < b.length(); ++i) {
        out += digits[b.data()[i] >> 4];
        out += digits[b.data()[i] & 15];
    }
    return out;
}

// Takes two digits at a time, so "ff07" gives 255 and 7, and a single digit left at the end is
// dropped. The position goes back to 0 because the reader takes the archive from the buffer's
// current position.
ByteArray fromHex(const std::string& text) {
    ByteArray b;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        b.writeByte(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    b.setPosition(0);
    return b;
}

// Covers each kind of value along with awkward cases: a tag stored twice in one record, tags of
// three and four UTF-8 bytes, an empty text, an empty list and an element that lacks a member. The
// order of the calls decides when each text is first met, and with that the bytes, so calls cannot
// be reordered without changing the expected archive.
void writeMixed(StoreBinaryArchive& w) {
    w.storeInt("z", -2);
    w.storeBoolean("\xEF\xBF\xBD", true);
    w.storeText("\xF0\x9F\x98\x80", "smile \xF0\x9F\x98\x80");
    w.storeNumber("\xEE\x80\x80", 0.1);
    w.storeStringID("a", "z");
    w.storeInt("z", 3);
    ByteArray data(std::vector<uint8_t>{0, 255, 7});
    data.setPosition(2);  // stored whole, whatever the position
    w.storeData("bytes", data);
    w.storeObjectBegin("obj");
    w.storeBoolean("B", false);
    w.storeText("a", "");
    w.storeObjectEnd();
    w.storeListBegin("items");
    w.storeListElementBegin();
    w.storeInt("t", 1);
    w.storeListBegin("inner");
    w.storeListEnd();
    w.storeListElementEnd();
    w.storeListElementBegin();
    // This element stores no "t", so a reader that asks for it gets its default.
    w.storeListBegin("inner");
    for (int t : {2, 3}) {
        w.storeListElementBegin();
        w.storeInt("t", t);
        w.storeListElementEnd();
    }
    w.storeListEnd();
    w.storeListElementEnd();
    w.storeListEnd();
}

// The writer keeps working with this local buffer until finalize puts the bytes in; a body that
// leaves a record or list open makes finalize throw. The rewind lets the result go straight to a
// reader.
ByteArray written(const std::function<void(StoreBinaryArchive&)>& body) {
    ByteArray out;
    StoreBinaryArchive w;
    w.setData(out);
    body(w);
    w.finalize();
    out.setPosition(0);
    return out;
}

// Compares with bytes made by another writer, so a mistake shared by this writer and its reader
// cannot hide behind a round trip that works.
TEST(BinaryArchive, WriterReproducesTheGoldenBytes) {
    EXPECT_EQ(hex(written([](StoreBinaryArchive& w) {
                  w.storeStringID("tag", "REPL");
                  w.storeInt("seed", 5);
              })),
              kReplSeed);
    EXPECT_EQ(hex(written([](StoreBinaryArchive& w) {
                  w.storeListBegin("l");
                  w.storeListElementBegin();
                  w.storeInt("t", 7);
                  w.storeListElementEnd();
                  w.storeListEnd();
              })),
              kList);
    EXPECT_EQ(hex(written([](StoreBinaryArchive&) {})), kEmpty);
    EXPECT_EQ(hex(written(writeMixed)), kMixed);
}

// Sets the buffer to little-endian on both sides. The writer must still produce the same bytes and
// must leave the buffer's own setting as it found it; the reader must decode numbers, text lengths
// and offsets as before.
TEST(BinaryArchive, BigEndianWhateverTheBuffersByteOrder) {
    ByteArray out;
    out.setEndian(kestrel::Endian::LittleEndian);
    StoreBinaryArchive w;
    w.setData(out);
    writeMixed(w);
    w.finalize();
    EXPECT_EQ(hex(out), kMixed);
    EXPECT_EQ(out.endian(), kestrel::Endian::LittleEndian);

    ByteArray bytes = fromHex(kMixed);
    bytes.setEndian(kestrel::Endian::LittleEndian);
    ReadBinaryArchive r;
    r.setData(bytes);
    EXPECT_EQ(r.readNumber("\xEE\x80\x80", 0), 0.1);
    EXPECT_EQ(r.readString("\xF0\x9F\x98\x80", std::nullopt), "smile \xF0\x9F\x98\x80");
    ASSERT_TRUE(r.beginReadList("items"));
    ASSERT_TRUE(r.beginReadListElement());
    EXPECT_EQ(r.readInt("t", -1), 1);
}

// With the position at 3 the prefix "abc" stays and the archive replaces "defgh". The bytes from 3
// on equal those of an archive written at 0, so the offsets stored inside count from the archive's
// start, not from the buffer's.
TEST(BinaryArchive, ArchiveStartsAtTheBufferPositionAndCutsWhatFollows) {
    ByteArray out = ByteArray::fromString("abcdefgh");
    out.setPosition(3);
    StoreBinaryArchive w;
    w.setData(out);
    w.storeStringID("tag", "REPL");
    w.storeInt("seed", 5);
    w.finalize();
    EXPECT_EQ(out.position(), out.length());
    EXPECT_EQ(out.view().substr(0, 3), "abc");
    EXPECT_EQ(hex(out, 3), kReplSeed);

    out.setPosition(3);
    ReadBinaryArchive r;
    r.setData(out);
    EXPECT_EQ(r.readString("tag", std::nullopt), "REPL");
    EXPECT_EQ(r.readInt("seed", 0), 5);
}

// The second archive must not inherit dictionary entries or open state from the first: any
// leftover text would change its bytes from the expected ones.
TEST(BinaryArchive, WriterIsReusableAfterFinalize) {
    ByteArray first, second;
    StoreBinaryArchive w;
    w.setData(first);
    writeMixed(w);
    w.finalize();
    w.setData(second);
    w.storeStringID("tag", "REPL");
    w.storeInt("seed", 5);
    w.finalize();
    EXPECT_EQ(hex(first), kMixed);
    EXPECT_EQ(hex(second), kReplSeed);
}

// Two shapes that meet the same tags first in other orders, written once by text and once
// through tags; the tags' ids must follow each archive's own dictionary.
struct TaggedShape {
    StoreBinaryArchive::Tag a{"a"}, b{"b"}, obj{"obj"}, list{"list"}, flag{"flag"}, kind{"kind"};
};

// Stores through the tags, or by their texts when byTags is false.
void writeShape(StoreBinaryArchive& w, TaggedShape& t, bool byTags, bool second) {
    using Tag = StoreBinaryArchive::Tag;
    // Both branches are calls that return void, so the conditional only picks the overload. The
    // tag is passed by reference, so the same Tag object is used from call to call.
    auto storeInt = [&](Tag& tag, int32_t v) {
        byTags ? w.storeInt(tag, v) : w.storeInt(tag.text(), v);
    };
    // The first shape meets "a" before "b"; the second starts with "b" and meets "a" only inside
    // the list. An id kept from one shape would therefore be wrong in the other.
    if (!second) {
        storeInt(t.a, 1);
        storeInt(t.b, 2);
        return;
    }
    storeInt(t.b, 3);
    byTags ? w.storeObjectBegin(t.obj) : w.storeObjectBegin(t.obj.text());
    // The value "b" is also a tag stored just before, so the text path and the tag path must both
    // resolve it to the same dictionary entry.
    byTags ? w.storeStringID(t.kind, "b") : w.storeStringID(t.kind.text(), "b");
    w.storeObjectEnd();
    byTags ? w.storeListBegin(t.list) : w.storeListBegin(t.list.text());
    for (bool flag : {true, false}) {
        w.storeListElementBegin();
        byTags ? w.storeBoolean(t.flag, flag) : w.storeBoolean(t.flag.text(), flag);
        storeInt(t.a, 4);
        w.storeListElementEnd();
    }
    w.storeListEnd();
}

TEST(BinaryArchive, TagsWriteTheBytesOfTheirTextsInEveryArchive) {
    TaggedShape tags;
    ByteArray byText[2];
    for (int i = 0; i < 2; ++i)
        byText[i] = written([&](StoreBinaryArchive& w) { writeShape(w, tags, false, i == 1); });
    // If both shapes gave the same bytes, a tag with an id from the wrong archive could pass
    // unnoticed.
    EXPECT_NE(byText[0], byText[1]);

    // One writer, archive after archive.
    StoreBinaryArchive w;
    // Alternating the shapes makes each archive after the first start with tags last used under
    // another dictionary, and the second round returns to shapes already written.
    for (int i : {0, 1, 0, 1}) {
        ByteArray out;
        w.setData(out);
        writeShape(w, tags, true, i == 1);
        w.finalize();
        EXPECT_EQ(hex(out), hex(byText[i])) << "archive " << i;
    }

    // Two writers open at once sharing the tags, their values interleaved.
    ByteArray first, second;
    StoreBinaryArchive other;
    w.setData(first);
    other.setData(second);
    // Follows writeShape by hand, the second shape in w and the first in other, and has to stay in
    // step with it. The tag b is met first by one writer and second by the other, so a tag that
    // went by the last writer's id would give wrong bytes here.
    w.storeInt(tags.b, 3);
    other.storeInt(tags.a, 1);
    w.storeObjectBegin(tags.obj);
    other.storeInt(tags.b, 2);
    w.storeStringID(tags.kind, "b");
    w.storeObjectEnd();
    w.storeListBegin(tags.list);
    for (bool flag : {true, false}) {
        w.storeListElementBegin();
        w.storeBoolean(tags.flag, flag);
        w.storeInt(tags.a, 4);
        w.storeListElementEnd();
    }
    w.storeListEnd();
    w.finalize();
    other.finalize();
    EXPECT_EQ(hex(first), hex(byText[1]));
    EXPECT_EQ(hex(second), hex(byText[0]));
}

// An element of one int laid out at once must be the bytes of the element stored member by
// member: first in its list, after other elements, in a list inside an element, under a tag
// met first there and one met before.
TEST(BinaryArchive, IntElementsWriteTheBytesOfElementsStoredMemberByMember) {
    StoreBinaryArchive::Tag id{"id"}, kept{"kept"};
    // Runs the same calls in both modes, so the two archives can differ only in how the int
    // elements are written. Storing kept in the root first puts its text in the dictionary before
    // the list, while id is met for the first time inside an element.
    const auto body = [&](StoreBinaryArchive& w, bool atOnce) {
        const auto element = [&](StoreBinaryArchive::Tag& tag, int32_t value) {
            if (atOnce) {
                w.storeIntElement(tag, value);
                return;
            }
            w.storeListElementBegin();
            w.storeInt(tag, value);
            w.storeListElementEnd();
        };
        w.storeInt(kept, 9);
        w.storeListBegin("l");
        element(id, -1);
        // Four different bytes, so a wrong byte order or a shifted value would show in the hex.
        element(kept, 0x12345678);
        w.storeListElementBegin();
        w.storeText("t", "x");
        w.storeListBegin("inner");
        element(id, 7);
        w.storeListEnd();
        w.storeListElementEnd();
        element(id, std::numeric_limits<int32_t>::min());
        w.storeListEnd();
        w.storeListBegin("one");
        element(id, 1);
        w.storeListEnd();
    };
    const ByteArray byMembers = written([&](StoreBinaryArchive& w) { body(w, false); });
    EXPECT_EQ(hex(written([&](StoreBinaryArchive& w) { body(w, true); })), hex(byMembers));
    // Equal bytes alone would also hold if both paths were wrong in the same way, so the first
    // element is read back as well.
    ReadBinaryArchive r;
    r.setData(byMembers);
    ASSERT_TRUE(r.beginReadList("l"));
    ASSERT_TRUE(r.beginReadListElement());
    EXPECT_EQ(r.readInt("id", 0), -1);
    r.endReadListElement();
}

TEST(BinaryArchive, IntElementOutsideAListIsRefused) {
    StoreBinaryArchive::Tag id{"id"};
    // The refusals carry the name storeListElementBegin, so storing an element at once fails with
    // the same text as opening one. In the second case a list is open, but an element inside it is
    // the innermost scope, and that is what counts.
    const std::vector<std::pair<std::function<void(StoreBinaryArchive&)>, const char*>> cases = {
        {[&](StoreBinaryArchive& w) { w.storeIntElement(id, 1); },
         "StoreBinaryArchive: storeListElementBegin without an open list"},
        {[&](StoreBinaryArchive& w) {
             w.storeListBegin("l");
             w.storeListElementBegin();
             w.storeIntElement(id, 1);
         },
         "StoreBinaryArchive: storeListElementBegin without an open list"},
        {[&](StoreBinaryArchive& w) {
             w.finalize();
             w.storeIntElement(id, 1);
         },
         "StoreBinaryArchive: storeListElementBegin without an archive (call setData first)"},
    };
    for (const auto& [body, message] : cases) {
        ByteArray out;
        StoreBinaryArchive w;
        w.setData(out);
        try {
            body(w);
            ADD_FAILURE() << "no error for " << message;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

// Texts met again at the same address are found by it, but the address may hold another text
// of the same length by then: a change in its first or its last byte must give the new text.
TEST(BinaryArchive, ATextChangedInPlaceIsStoredAsTheNewText) {
    for (size_t n : {1u, 3u, 4u, 7u, 8u, 12u, 16u, 17u, 40u}) {
        std::string text(n, 'a');
        std::vector<std::string> stored;
        ByteArray bytes = written([&](StoreBinaryArchive& w) {
            w.storeListBegin("l");
            // Each pass stores the text and then raises one byte in place, so the address and
            // length stay while the content changes. With n = 3 the stored texts are "aaa", "baa",
            // "bab" and "bac". With n = 1 the first and the last byte are the same one.
            for (size_t change : {size_t{0}, n - 1, n - 1, size_t{0}}) {
                w.storeListElementBegin();
                // The view points into text itself; a temporary copy could sit at another address,
                // and the case under test would not arise.
                w.storeStringID("v", std::string_view(text));
                w.storeListElementEnd();
                // Copies the text before the change below, giving the list that the reader's
                // results are compared with.
                stored.push_back(text);
                ++text[change];
            }
            w.storeListEnd();
        });
        ReadBinaryArchive r;
        r.setData(bytes);
        ASSERT_TRUE(r.beginReadList("l"));
        for (const std::string& expected : stored) {
            ASSERT_TRUE(r.beginReadListElement());
            EXPECT_EQ(r.readString("v", std::nullopt), expected) << n << " bytes";
            r.endReadListElement();
        }
        r.endReadList();
    }
}

TEST(BinaryArchive, RecordsWhoseTagsComeOutOfIdOrderReadBack) {
    // The tags get their ids in one order in a first record and are stored in the reverse order
    // (each twice) in a second: small and large records are put in order in two ways.
    for (int members : {3, 20, 40}) {
        ByteArray bytes = written([&](StoreBinaryArchive& w) {
            for (int i = 0; i < members; ++i)
                w.storeInt("k" + std::to_string(i), i);
            w.storeObjectBegin("reversed");
            for (int i = members - 1; i >= 0; --i) {
                // With 3 members the record receives k2, k2, k1, k1, k0, k0, while the root
                // introduced them as k0, k1, k2.
                w.storeInt("k" + std::to_string(i), 100 + i);
                w.storeInt("k" + std::to_string(i), 200 + i);
            }
            w.storeObjectEnd();
        });
        ReadBinaryArchive r;
        r.setData(bytes);
        ASSERT_TRUE(r.beginReadObject("reversed")) << members;
        for (int i = 0; i < members; ++i) {
            // Which of two values under one tag is returned is left open, so both are accepted:
            // for k2 that is 102 or 202. A value from a neighbouring tag or from the root record
            // would fail.
            const int32_t v = r.readInt("k" + std::to_string(i), -1);
            EXPECT_TRUE(v == 100 + i || v == 200 + i) << members << " members, k" << i << " " << v;
        }
        r.endReadObject();
        // Leaving the object must bring the root's own members back under the same tags, here the
        // plain numbers 0, 1, 2 and so on.
        for (int i = 0; i < members; ++i)
            EXPECT_EQ(r.readInt("k" + std::to_string(i), -1), i) << members << " members";
    }
}

TEST(BinaryArchive, TheBufferGetsTheArchiveAtFinalizeAndALargeOneLeavesNothingBehind) {
    ByteArray out = ByteArray::fromString("ab");
    out.setPosition(2);
    StoreBinaryArchive w;
    w.setData(out);
    // Over a megabyte, beyond what a writer keeps for its next archive.
    const std::string text(60000, 'x');
    // 20 texts of 60000 bytes make 1200000 bytes in total, while each one stays below the limit of
    // 65535 bytes for a single text.
    for (int i = 0; i < 20; ++i)
        w.storeText("t" + std::to_string(i), text);
    // Nothing may reach the buffer before finalize, not even with more than a megabyte stored.
    EXPECT_EQ(out.toString(), "ab");
    w.finalize();
    EXPECT_EQ(out.position(), out.length());
    EXPECT_GT(out.length(), 1200000u);

    // The same writer then makes a tiny archive; leftovers of the large one would change its
    // bytes.
    ByteArray small;
    w.setData(small);
    w.storeStringID("tag", "REPL");
    w.storeInt("seed", 5);
    w.finalize();
    EXPECT_EQ(hex(small), kReplSeed);
}

TEST(BinaryArchive, RoundTripOfEveryKind) {
    ByteArray bytes = fromHex(kMixed);
    ReadBinaryArchive r;
    r.setData(bytes);
    // The tag was stored twice in the root, as -2 and as 3, and the test does not fix which one a
    // read returns.
    int32_t z = r.readInt("z", 0);
    EXPECT_TRUE(z == -2 || z == 3);
    EXPECT_TRUE(r.readBoolean("\xEF\xBF\xBD", false));
    EXPECT_EQ(r.readString("\xF0\x9F\x98\x80", std::nullopt), "smile \xF0\x9F\x98\x80");
    EXPECT_EQ(r.readNumber("\xEE\x80\x80", 0), 0.1);
    EXPECT_EQ(r.readString("a", std::nullopt), "z");
    ByteArray data;
    EXPECT_TRUE(r.readData("bytes", data));
    EXPECT_EQ(data.bytes(), (std::vector<uint8_t>{0, 255, 7}));
    // The writer was given this data at position 2, but the position is not part of the archive:
    // the copy read back starts at 0.
    EXPECT_EQ(data.position(), 0u);

    ASSERT_TRUE(r.beginReadObject("obj"));
    // The default is the opposite of the stored value, so a read that missed the member would
    // fail. The next line does the same for text: an empty text is a value and must not turn into
    // the default.
    EXPECT_TRUE(r.readBoolean("B", true) == false);
    EXPECT_EQ(r.readString("a", "default"), "");
    r.endReadObject();

    std::vector<std::string> walk;
    ASSERT_TRUE(r.beginReadList("items"));
    // beginReadListElement returns false after the last element and enters nothing then, so
    // endReadListElement belongs only inside the loop. The first element's inner list is empty: it
    // can be entered but adds no line to the walk.
    while (r.beginReadListElement()) {
        walk.push_back("t" + std::to_string(r.readInt("t", -1)));
        ASSERT_TRUE(r.beginReadList("inner"));
        while (r.beginReadListElement()) {
            walk.push_back("inner t" + std::to_string(r.readInt("t", -1)));
            r.endReadListElement();
        }
        r.endReadList();
        r.endReadListElement();
    }
    // With the list open but no element entered, reads address the holder.
    EXPECT_EQ(r.readString("a", std::nullopt), "z");
    r.endReadList();
    EXPECT_EQ(walk, (std::vector<std::string>{"t1", "t-1", "inner t2", "inner t3"}));
}

TEST(BinaryArchive, ExtremeValuesRoundTrip) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ByteArray bytes = written([&](StoreBinaryArchive& w) {
        w.storeInt("min", std::numeric_limits<int32_t>::min());
        w.storeInt("max", std::numeric_limits<int32_t>::max());
        w.storeNumber("negzero", -0.0);
        w.storeNumber("nan", nan);
        w.storeNumber("inf", -INFINITY);
        w.storeText("long", std::string(65535, 'x'));
        w.storeData("empty", ByteArray());
    });
    ReadBinaryArchive r;
    r.setData(bytes);
    EXPECT_EQ(r.readInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.readInt("max", 0), std::numeric_limits<int32_t>::max());
    // Comparing with == would not do for these two: -0.0 equals 0.0, and NaN is unequal even to
    // itself. Hence signbit here and isnan on the next line.
    EXPECT_TRUE(std::signbit(r.readNumber("negzero", 1)));
    EXPECT_TRUE(std::isnan(r.readNumber("nan", 0)));
    EXPECT_EQ(r.readNumber("inf", 0), -INFINITY);
    // 65535 bytes is the longest text the writer accepts; one byte more is refused in the test of
    // the limits.
    EXPECT_EQ(r.readString("long", std::nullopt)->size(), 65535u);
    ByteArray out;
    // Data of length 0 counts as present: the read returns true, unlike a missing member.
    EXPECT_TRUE(r.readData("empty", out));
    EXPECT_EQ(out.length(), 0u);
}

// A read under the wrong kind does not convert: the int 1 read as a number gives the default -1,
// and 2.5 read as an int does too. Storing nullopt reads back like a member that was never stored.
// Lists and objects are told apart in the same way, so beginning the wrong one returns false and
// enters nothing.
TEST(BinaryArchive, MissingOrOtherKindReadsAsTheDefault) {
    ByteArray bytes = written([](StoreBinaryArchive& w) {
        w.storeInt("i", 1);
        w.storeNumber("n", 2.5);
        w.storeText("none", std::nullopt);
        w.storeStringID("noneId", std::nullopt);
        w.storeListBegin("empty");
        w.storeListEnd();
        w.storeObjectBegin("o");
        w.storeObjectEnd();
    });
    ReadBinaryArchive r;
    r.setData(bytes);
    EXPECT_EQ(r.readNumber("i", -1), -1);
    EXPECT_EQ(r.readInt("n", -1), -1);
    EXPECT_EQ(r.readString("none", "d"), "d");
    EXPECT_EQ(r.readString("noneId", "d"), "d");
    EXPECT_EQ(r.readString("never", "d"), "d");  // not even in the dictionary
    EXPECT_EQ(r.readString("i", "d"), "d");
    EXPECT_TRUE(r.readBoolean("i", true));
    ByteArray untouched = ByteArray::fromString("keep");
    // A failed read reports false and leaves the caller's buffer as it was, so its content cannot
    // serve as a sign of success.
    EXPECT_FALSE(r.readData("i", untouched));
    EXPECT_EQ(untouched.toString(), "keep");
    EXPECT_FALSE(r.beginReadObject("empty"));
    EXPECT_FALSE(r.beginReadList("o"));
    ASSERT_TRUE(r.beginReadList("empty"));
    EXPECT_FALSE(r.beginReadListElement());
    r.endReadList();
    ASSERT_TRUE(r.beginReadObject("o"));
    EXPECT_EQ(r.readInt("i", -1), -1);  // reads address the nested record only
    r.endReadObject();
    EXPECT_EQ(r.readInt("i", -1), 1);
}

// Only the entry with the unknown kind is lost; its neighbour in the same record still reads. The
// archive as a whole is not rejected.
TEST(BinaryArchive, UnknownKindCodeReadsAsAbsent) {
    ByteArray bytes = fromHex(kReplSeed);
    bytes.data()[18] = 9;  // kind of "tag"
    ReadBinaryArchive r;
    r.setData(bytes);
    EXPECT_EQ(r.readString("tag", "d"), "d");
    EXPECT_EQ(r.readInt("seed", 0), 5);
}

TEST(BinaryArchive, WriterRefusesArchivesBeyondTheLimits) {
    struct Case {
        const char* name;
        std::function<void(StoreBinaryArchive&)> body;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"long text", [](StoreBinaryArchive& w) { w.storeText("t", std::string(65536, 'x')); },
         "StoreBinaryArchive: text of 65536 bytes under \"t\" exceeds the limit of 65535 bytes"},
        {"long tag", [](StoreBinaryArchive& w) { w.storeInt(std::string(65536, 't'), 1); },
         "StoreBinaryArchive: dictionary text of 65536 bytes exceeds the limit of 65535 bytes"},
        {"long string id",
         [](StoreBinaryArchive& w) { w.storeStringID("t", std::string(70000, 'x')); },
         "StoreBinaryArchive: dictionary text of 70000 bytes exceeds the limit of 65535 bytes"},
        {"members",
         [](StoreBinaryArchive& w) {
             // Runs 32768 times, one more than a record may hold, so the last call is the one
             // refused. Repeating a tag does not save room: each store counts as a member.
             for (int i = 0; i <= 32767; ++i)
                 w.storeInt("same", i);
         },
         "StoreBinaryArchive: more than 32767 members in one record (tag \"same\")"},
        {"texts",
         [](StoreBinaryArchive& w) {
             // The tags "o" and "v" take two of the 32767 texts, which leaves 32765 for the values
             // "0" to "32764". The value "32765" is one too many. The root then holds 32766
             // objects at most, so the limit on members is not reached first.
             for (int i = 0; i <= 32767; ++i) {
                 w.storeObjectBegin("o");
                 w.storeStringID("v", std::to_string(i));
                 w.storeObjectEnd();
             }
         },
         "StoreBinaryArchive: more than 32767 distinct texts in one archive"},
        // The reader refuses texts that are not UTF-8, so the writer must not produce them.
        {"text not UTF-8", [](StoreBinaryArchive& w) { w.storeText("t", "a\xC3"); },
         "StoreBinaryArchive: text under \"t\" is not valid UTF-8"},
        {"tag not UTF-8", [](StoreBinaryArchive& w) { w.storeInt("\xFF", 1); },
         "StoreBinaryArchive: dictionary text of 1 bytes is not valid UTF-8"},
        {"string id not UTF-8", [](StoreBinaryArchive& w) { w.storeStringID("t", "\xED\xA0\x80"); },
         "StoreBinaryArchive: dictionary text of 3 bytes is not valid UTF-8"},
    };
    // Each case gets a new buffer and writer, so a writer that has thrown is not used again. The
    // trace adds the case's name to a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray out;
        StoreBinaryArchive w;
        w.setData(out);
        try {
            c.body(w);
            FAIL() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(BinaryArchive, WriterRefusesCallsOutOfOrder) {
    struct Case {
        std::function<void(StoreBinaryArchive&)> body;
        const char* message;
    };
    // An end call must match the innermost open scope: an open element blocks storeListEnd, and an
    // open object does not satisfy storeListElementEnd. Members belong to records, so a list
    // accepts none directly.
    const std::vector<Case> cases = {
        {[](StoreBinaryArchive& w) { w.storeObjectEnd(); },
         "StoreBinaryArchive: storeObjectEnd without an open object"},
        {[](StoreBinaryArchive& w) { w.storeListElementBegin(); },
         "StoreBinaryArchive: storeListElementBegin without an open list"},
        {[](StoreBinaryArchive& w) {
             w.storeListBegin("l");
             w.storeInt("i", 1);
         },
         "StoreBinaryArchive: storeInt of \"i\" inside an open list; store members inside a list "
         "element"},
        {[](StoreBinaryArchive& w) {
             w.storeListBegin("l");
             w.storeListElementBegin();
             w.storeListEnd();
         },
         "StoreBinaryArchive: storeListEnd without an open list"},
        {[](StoreBinaryArchive& w) {
             w.storeObjectBegin("o");
             w.storeListElementEnd();
         },
         "StoreBinaryArchive: storeListElementEnd without an open list element"},
        {[](StoreBinaryArchive& w) {
             // The message counts one open record although the root is still there as well, so the
             // root is not part of the count.
             w.storeObjectBegin("o");
             w.finalize();
         },
         "StoreBinaryArchive: finalize with open records or lists (1 records, 0 lists)"},
        {[](StoreBinaryArchive& w) {
             // finalize detaches the buffer, and the writer refuses every store until setData
             // gives it another one.
             w.finalize();
             w.storeInt("i", 1);
         },
         "StoreBinaryArchive: storeInt without an archive (call setData first)"},
    };
    for (const Case& c : cases) {
        ByteArray out;
        StoreBinaryArchive w;
        w.setData(out);
        try {
            c.body(w);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Reads the list example whole: the list "l" and the "t" of every element.
void readListExample(const ByteArray& bytes) {
    ReadBinaryArchive r;
    r.setData(bytes);
    if (r.beginReadList("l")) {
        while (r.beginReadListElement()) {
            // The value is dropped; the read is there to make the reader visit it, so that a fault
            // in the value or its offset comes out as an error.
            r.readInt("t", 0);
            r.endReadListElement();
        }
        r.endReadList();
    }
    r.finalize();
}

// Returns an empty string when the whole walk succeeds. Only the library's own errors become text;
// an exception of another type passes through and fails the test.
std::string errorOf(const ByteArray& bytes) {
    try {
        readListExample(bytes);
    } catch (const kestrel::Error& e) {
        return e.message();
    }
    return "";
}

TEST(BinaryArchive, EveryTruncationFails) {
    const ByteArray whole = fromHex(kList);
    // The intact archive has to read without error first, or the failures below would prove
    // nothing about the cuts.
    ASSERT_EQ(errorOf(whole), "");
    // Tries each proper prefix, from no bytes at all up to one byte short. The exact reason varies
    // with the cut, so only the common start of the message is compared.
    for (size_t cut = 0; cut < whole.length(); ++cut) {
        ByteArray part(std::vector<uint8_t>(whole.bytes().begin(), whole.bytes().begin() + cut));
        EXPECT_THAT(errorOf(part), HasSubstr("invalid archive: ")) << "cut at " << cut;
    }
}

TEST(BinaryArchive, MalformedArchivesFailNamingTheFaultAndItsOffset) {
    // Layout of the list example: 0 dictionary offset (42); 4 root header offset (29);
    // 8 first link (21); 12 element record (header offset 8, value at 16, table at 20:
    // count 1, entry id 2 kind 1 offset 4); 29 closing link; 33 root table (count 1, entry
    // id 1 kind 5 offset 4 at 35); 42 dictionary: "l" id 1, "t" id 2, then 0 at 52.
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Offsets inside a record count from its first byte, while messages give absolute positions.
    // Root header offset 40 at byte 4 puts the table at 44, past 42. Link 40 at byte 8 leads to
    // 48. A table entry takes 2 + 1 + 4 = 7 bytes, so a count of 32767 asks for 229369. Element
    // value offset 7 gives 12 + 7 = 19, and four bytes from there run past the table's start at
    // 20.
    const std::vector<Case> cases = {
        {"dictionary offset too small",
         0,
         {0, 0, 0, 9},
         "invalid archive: dictionary offset 9 is out of range at byte 0"},
        {"dictionary offset negative",
         0,
         {0xFF, 0xFF, 0xFF, 0xF0},
         "invalid archive: dictionary offset -16 is out of range at byte 0"},
        {"dictionary offset past the end",
         0,
         {0, 0, 1, 0},
         "invalid archive: dictionary offset 256 points past the end of the data at byte 0"},
        {"dictionary without end",
         52,
         {0, 3},
         "invalid archive: dictionary entry of 2 bytes runs past the end of the data (byte 54) at "
         "byte 54"},
        {"dictionary text past the end",
         44,
         {0x7F, 0xFF},
         "invalid archive: dictionary text of 32767 bytes runs past the end of the data (byte 54) "
         "at byte 46"},
        {"dictionary id repeated",
         47,
         {0, 1},
         "invalid archive: dictionary id 1 listed twice at byte 47"},
        {"dictionary id negative",
         47,
         {0x80, 0},
         "invalid archive: negative dictionary id -32768 at byte 47"},
        {"root header table past the dictionary",
         4,
         {0, 0, 0, 40},
         "invalid archive: header table of 2 bytes runs past the end of its enclosing record (byte "
         "42) at byte 44"},
        {"root header offset negative",
         4,
         {0xFF, 0xFF, 0xFF, 0xFC},
         "invalid archive: record header offset -4 is out of range at byte 4"},
        {"huge member count",
         33,
         {0x7F, 0xFF},
         "invalid archive: header table of 229369 bytes runs past the end of its enclosing record "
         "(byte 42) at byte 35"},
        {"negative member count",
         33,
         {0xFF, 0xFF},
         "invalid archive: negative member count -1 at byte 33"},
        {"negative value offset",
         38,
         {0xFF, 0xFF, 0xFF, 0xFB},
         "invalid archive: value offset -5 of \"l\" lies outside its record at byte 35"},
        {"value offset pointing at its own record",
         38,
         {0, 0, 0, 0},
         "invalid archive: value offset 0 of \"l\" lies outside its record at byte 35"},
        {"value offset into the header table",
         38,
         {0, 0, 0, 29},
         "invalid archive: value offset 29 of \"l\" lies outside its record at byte 35"},
        {"backward link",
         8,
         {0xFF, 0xFF, 0xFF, 0xFC},
         "invalid archive: negative list link -4 at byte 8"},
        {"link without progress",
         8,
         {0, 0, 0, 4},
         "invalid archive: list link 4 does not move past its element at byte 8"},
        {"link past its record",
         8,
         {0, 0, 0, 40},
         "invalid archive: next list link of 4 bytes runs past the end of its enclosing record "
         "(byte 33) at byte 48"},
        {"closing link replaced by a self link",
         29,
         {0, 0, 0, 0x0A},
         "invalid archive: next list link of 4 bytes runs past the end of its enclosing record "
         "(byte 33) at byte 39"},
        {"element header table past its link",
         12,
         {0, 0, 0, 16},
         "invalid archive: header table of 2 bytes runs past the end of its enclosing record (byte "
         "29) at byte 28"},
        {"element value in its header table",
         25,
         {0, 0, 0, 8},
         "invalid archive: value offset 8 of \"t\" lies outside its record at byte 22"},
        {"element value running into its header table",
         25,
         {0, 0, 0, 7},
         "invalid archive: integer value of 4 bytes runs past the end of its enclosing record "
         "(byte 20) at byte 19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the intact bytes each time, so faults do not add up. The patch overwrites
        // without inserting, which keeps all other offsets as listed above.
        ByteArray bytes = fromHex(kList);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.data() + c.at);
        EXPECT_EQ(errorOf(bytes), c.message);
    }
}

TEST(BinaryArchive, TextsThatAreNotUtf8Fail) {
    ByteArray dictionary = fromHex(kList);
    dictionary.data()[51] = 0xFF;  // "t" becomes a stray byte
    EXPECT_EQ(errorOf(dictionary),
              "invalid archive: dictionary text is not valid UTF-8 at byte 47");

    ByteArray buffer;
    StoreBinaryArchive store;
    store.setData(buffer);
    // The value begins at byte 8 with its two-byte length, so its first letter is byte 10. The
    // reported offset is 8, the start of the value, not the bad byte.
    store.storeText("s", "ab\xC3\xA9");  // "abé"
    store.finalize();
    buffer.data()[10] = 0xC3;  // "a" becomes a lead byte followed by "b": truncated sequence
    buffer.setPosition(0);
    ReadBinaryArchive read;
    // Stands outside the try because it is expected to accept the buffer: a bad dictionary text
    // fails earlier, while a bad member text is reported by the read that asks for it.
    read.setData(buffer);
    try {
        read.readString("s", std::nullopt);
        ADD_FAILURE() << "read a malformed text";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "invalid archive: text of \"s\" is not valid UTF-8 at byte 8");
    }
}

// The two entries keep their different ids 1 and 2, so the check for repeated ids does not catch
// this. With one text under two ids, looking up a tag by its text would be ambiguous. The offset
// 47 is the start of the second entry.
TEST(BinaryArchive, DictionaryTextRepeatedUnderTwoIdsFails) {
    ByteArray bytes = fromHex(kList);
    bytes.data()[51] = 'l';  // "t" becomes a second "l"
    EXPECT_EQ(errorOf(bytes), "invalid archive: dictionary text listed twice at byte 47");
}

TEST(BinaryArchive, NestingDepthIsBounded) {
    // Ten levels beyond the reader's limit, 266 in all. The writer accepts this depth; the bound
    // is on the reading side.
    const size_t depth = ReadBinaryArchive::MAX_DEPTH + 10;
    ByteArray bytes = written([&](StoreBinaryArchive& w) {
        for (size_t i = 0; i < depth; ++i)
            w.storeObjectBegin("o");
        for (size_t i = 0; i < depth; ++i)
            w.storeObjectEnd();
    });
    ReadBinaryArchive r;
    r.setData(bytes);
    size_t entered = 0;
    try {
        // Each call enters one level more. With the root as level 1, 255 objects can be entered,
        // and the 256th call throws instead of returning false.
        while (r.beginReadObject("o"))
            ++entered;
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_THAT(e.message(),
                    HasSubstr("invalid archive: records nested deeper than 256 levels at byte "));
    }
    EXPECT_EQ(entered, ReadBinaryArchive::MAX_DEPTH - 1);  // the root is the first level
}

// One reader goes through all the steps, so each refused call must also leave its state intact:
// the list can still be entered after two refusals, and its element after a third. Inside the
// element neither the object nor the list may be ended, because the element is the innermost
// scope.
TEST(BinaryArchive, ReaderRefusesCallsOutOfOrder) {
    ByteArray bytes = fromHex(kList);
    ReadBinaryArchive r;
    EXPECT_THROW(r.readInt("t", 0), kestrel::Error);
    r.setData(bytes);
    EXPECT_THROW(r.endReadObject(), kestrel::Error);
    EXPECT_THROW(r.beginReadListElement(), kestrel::Error);
    ASSERT_TRUE(r.beginReadList("l"));
    EXPECT_THROW(r.endReadListElement(), kestrel::Error);
    ASSERT_TRUE(r.beginReadListElement());
    EXPECT_THROW(r.endReadObject(), kestrel::Error);
    EXPECT_THROW(r.endReadList(), kestrel::Error);
}

}  // namespace
