#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

using kestrel::ByteArray;

ByteArray fixture(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/levels/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ByteArray::fromString(text.str());
}

std::string source(Level& level) {
    ByteArray out;
    LevelWriter writer;
    writer.saveText(level, out);
    return out.toString();
}

ByteArray compressed(Level& level) {
    ByteArray out;
    LevelWriter writer;
    writer.saveBinary(level, out);
    return out;
}

std::string_view read(Level& level, const ByteArray& bytes) {
    LevelGenericParser parser;
    return parser.parseData(level, bytes);
}

// The source fixtures: the file, and the source form its level writes.
struct Fixture {
    const char* file;
    const char* written;
};
constexpr Fixture kFixtures[] = {
    {"all-kinds.match3", "all-kinds.match3"},
    {"old-format.match3", "old-format.expected.match3"},
    {"old-format.expected.match3", "old-format.expected.match3"},
    {"no-script.match3", "no-script.expected.match3"},
    {"no-script.expected.match3", "no-script.expected.match3"},
};

TEST(LevelRoundTripTest, SourceFixturesWriteTheirExpectedSource) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        EXPECT_EQ(read(level, fixture(f.file)), LevelGenericParser::TYPE_SOURCE);
        EXPECT_EQ(source(level), fixture(f.written).toString());
    }
}

TEST(LevelRoundTripTest, CompressedFormReadsBackAndWritesTheSameBytes) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        read(level, fixture(f.file));
        const ByteArray first = compressed(level);

        Level again;
        EXPECT_EQ(read(again, first), LevelGenericParser::TYPE_COMPRESSED);
        EXPECT_EQ(compressed(again), first);
        EXPECT_EQ(source(again), fixture(f.written).toString());
    }
}

TEST(LevelRoundTripTest, SourceFormReadsBackAndWritesTheSameText) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Level level;
        read(level, fixture(f.file));
        const std::string first = source(level);
        const ByteArray packed = compressed(level);

        Level again;
        read(again, ByteArray::fromString(first));
        EXPECT_EQ(source(again), first);
        EXPECT_EQ(compressed(again), packed);
    }
}

}  // namespace
}  // namespace match3
