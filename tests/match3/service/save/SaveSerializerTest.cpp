/*
 * Checks how a player object becomes save bytes and is read back, against golden saves that pin
 * bytes, hash and text. Serializing gives a zlib stream, or no bytes at all when there is no
 * object; parsing takes such a stream or plain JSON. Bytes that do not inflate are tried as plain
 * text, so most damage shows up as a JSON error, while inflating past the cap is an error of its
 * own.
 */
#include "match3/service/save/SaveSerializer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "error/Error.h"
#include "match3/service/save/SaveGolden.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::ByteArray;
using kestrel::JsonParser;
using kestrel::JsonText;
using kestrel::Value;
using save_testing::LoadGolden;

// An input of "-" stands for no object, which is different from the JSON text {}.
Value inputOf(const save_testing::GoldenSave& golden) {
    return golden.input == "-" ? Value(nullptr) : JsonParser::parse(golden.input);
}

TEST(SaveSerializerTest, SaveBytesAndHashesAreTheGoldenOnes) {
    // Without this, an empty or shortened golden list would let the loop pass with little or
    // nothing checked.
    ASSERT_GE(LoadGolden().saves.size(), 7u);
    for (const auto& golden : LoadGolden().saves) {
        SCOPED_TRACE(golden.name);
        // The old content shows that the buffer is replaced and not appended to. The same buffer
        // comes back, with its position at 0 for the next reader.
        ByteArray buffer = ByteArray::fromString("left over");
        ByteArray& out = SaveSerializer::SerializeObject(inputOf(golden), buffer);
        EXPECT_EQ(&out, &buffer);
        EXPECT_EQ(out.bytes(), golden.bytes.bytes());
        EXPECT_EQ(out.position(), 0u);
        EXPECT_EQ(kestrel::SHA1::hexDigest(out.view()), golden.hash);
        if (golden.text != "-") {
            EXPECT_EQ(kestrel::Zlib::uncompress(out).toString(), golden.text);
        }
    }
}

// An empty object is a real save whose bytes inflate to {}, while no object gives zero bytes. The
// two must stay apart, in their hashes as well, or a missing save would look like an empty one.
TEST(SaveSerializerTest, EmptyObjectAndNoObjectDiffer) {
    const auto& empty = LoadGolden().save("empty-object");
    const auto& none = LoadGolden().save("no-object");
    EXPECT_EQ(empty.text, "{}");
    EXPECT_GT(empty.bytes.length(), 0u);
    EXPECT_EQ(none.bytes.length(), 0u);
    EXPECT_NE(empty.hash, none.hash);
    EXPECT_EQ(SaveSerializer::SerializeObject(Value()).length(), 0u);
}

TEST(SaveSerializerTest, ParseReadsSaveBytesAndPlainJson) {
    for (const auto& golden : LoadGolden().saves) {
        SCOPED_TRACE(golden.name);
        const Value parsed = SaveSerializer::ParseData(golden.bytes);
        if (golden.text == "-") {
            EXPECT_TRUE(parsed.isNull());
            continue;
        }
        // Both sides are parsed and written compactly, so spacing in the golden text does not
        // matter.
        EXPECT_EQ(JsonText::compact(parsed), JsonText::compact(JsonParser::parse(golden.text)));
        const Value plain = SaveSerializer::ParseData(ByteArray::fromString(golden.input));
        EXPECT_EQ(JsonText::compact(plain), JsonText::compact(JsonParser::parse(golden.input)));
    }
    EXPECT_TRUE(SaveSerializer::ParseData(nullptr).isNull());
    EXPECT_TRUE(SaveSerializer::ParseData(ByteArray()).isNull());
}

TEST(SaveSerializerTest, BytesThatAreNeitherSaveNorJsonRaise) {
    struct Case {
        const char* name;
        ByteArray bytes;
        const char* message;
    };
    ByteArray truncated = LoadGolden().save("player").bytes;
    // A zlib stream ends in a checksum of 4 bytes, so cutting 6 also removes the last 2 bytes of
    // the compressed data.
    truncated.setLength(truncated.length() - 6);
    const Case cases[] = {
        {"plain text", ByteArray::fromString("{\"a\":"), "save data: invalid JSON at byte 5"},
        // A damaged stream is read as it is, which is not JSON either.
        {"truncated stream", truncated, "save data: invalid JSON at byte 0"},
        {"compressed non-JSON", kestrel::Zlib::compress(ByteArray::fromString("not json")),
         "save data: invalid JSON at byte "},
    };
    for (const Case& c : cases) {
        try {
            SaveSerializer::ParseData(c.bytes);
            ADD_FAILURE() << c.name << " parsed";
        } catch (const kestrel::Error& e) {
            // Searching backwards from position 0 matches only at the start, which makes this a
            // test of the prefix.
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << c.name << ": " << e.message();
        }
    }
}

// A zlib stream of `mib` MiB of one byte, without its trailer, made fast: after a full flush a
// block refers to nothing before it, so one compressed MiB can be repeated.
ByteArray repeatedStream(int mib) {
    const std::vector<uint8_t> chunk(1 << 20, 'a');
    // The extra 64 bytes leave room for the flush marker, as each chunk has to be packed in a
    // single deflate call.
    std::vector<uint8_t> head(deflateBound(nullptr, chunk.size()) + 64);
    std::vector<uint8_t> block(head.size());
    z_stream zs{};
    deflateInit(&zs, SaveSerializer::ZLIB_LEVEL);
    auto pack = [&](std::vector<uint8_t>& out) {
        zs.next_in = const_cast<Bytef*>(chunk.data());
        zs.avail_in = static_cast<uInt>(chunk.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FULL_FLUSH);
        // What deflate left of avail_out is the unused tail, so this trims the vector to the bytes
        // written.
        out.erase(out.end() - static_cast<std::ptrdiff_t>(zs.avail_out), out.end());
    };
    // The first call also writes the zlib header, so head is used once and only block, which has
    // no header, may be repeated.
    pack(head);
    pack(block);
    deflateEnd(&zs);
    ByteArray stream;
    stream.writeBytes(head.data(), head.size());
    // Starts at 1 because head already holds the first MiB: for mib = 65 the block is added 64
    // times.
    for (int i = 1; i < mib; ++i)
        stream.writeBytes(block.data(), block.size());
    stream.setPosition(0);
    return stream;
}

TEST(SaveSerializerTest, InflatingBeyondTheCapIsRefusedNotReadAsText) {
    // Beyond the cap: refused, naming the cap, although bytes that do not inflate are read as
    // plain text.
    try {
        // 65 MiB is one MiB above the cap of 67108864 bytes, so the limit is reached before the
        // missing trailer could matter.
        SaveSerializer::ParseData(repeatedStream(65));
        ADD_FAILURE() << "inflated beyond the cap";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "save data: zlib: data inflates beyond the limit of 67108864 bytes");
    }
    // Within the cap the same stream is only cut short: not a stream, and not JSON either.
    try {
        // The bytes are then tried as text, and the first byte of the zlib header, the letter x,
        // cannot begin a JSON value, hence byte 0.
        SaveSerializer::ParseData(repeatedStream(2));
        ADD_FAILURE() << "a cut stream parsed";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message().rfind("save data: invalid JSON at byte 0", 0), 0u) << e.message();
    }
}

}  // namespace
}  // namespace match3
