// Damaged level files: every mutation of a real level either reads or fails with one of the
// system's errors (never a crash, a hang or a sanitizer report), and whatever reads writes
// back to bytes that read and write again identically.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/Zlib.h"
#include "error/Error.h"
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

// Reads the bytes; on success checks that a write, read and write give the same bytes.
// Returns false when the read failed with one of the system's errors.
bool readsStably(const ByteArray& bytes) {
    Level level;
    try {
        LevelGenericParser().parseData(level, bytes);
    } catch (const kestrel::Error&) {
        return false;
    }
    ByteArray first, second;
    LevelWriter().saveBinary(level, first);
    Level again;
    LevelGenericParser().parseData(again, first);
    LevelWriter().saveBinary(again, second);
    EXPECT_EQ(kestrel::Zlib::uncompress(first).bytes(), kestrel::Zlib::uncompress(second).bytes());
    return true;
}

TEST(LevelReaderRobustness, MutatedArchivesReadOrFailCleanly) {
    Level level;
    LevelGenericParser().parseData(level, fixture("all-kinds.match3"));
    ByteArray packed;
    LevelWriter().saveBinary(level, packed);
    const ByteArray archive = kestrel::Zlib::uncompress(packed);
    int failed = 0, read = 0;
    // A prime stride spreads the mutations over headers, offsets, links, texts and values.
    for (size_t at = 0; at < archive.length(); at += 37) {
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x01)}) {
            ByteArray damaged = archive;
            damaged.data()[at] ^= flip;
            (readsStably(kestrel::Zlib::compress(damaged)) ? read : failed)++;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(read, 0);
}

TEST(LevelReaderRobustness, TruncatedArchivesFailCleanly) {
    Level level;
    LevelGenericParser().parseData(level, fixture("all-kinds.match3"));
    ByteArray packed;
    LevelWriter().saveBinary(level, packed);
    const ByteArray archive = kestrel::Zlib::uncompress(packed);
    for (size_t cut = 0; cut < archive.length(); cut += 61) {
        ByteArray shortened(std::vector<uint8_t>(archive.bytes().begin(),
                                                 archive.bytes().begin() + static_cast<long>(cut)));
        EXPECT_FALSE(readsStably(kestrel::Zlib::compress(shortened))) << "cut at " << cut;
    }
}

TEST(LevelReaderRobustness, MutatedSourceTextReadsOrFailsCleanly) {
    const ByteArray text = fixture("all-kinds.match3");
    const char replacements[] = {'0', '9', '-', '"', '{', ']', ' ', 'x'};
    int failed = 0;
    size_t i = 0;
    for (size_t at = 1; at < text.length(); at += 211, ++i) {
        ByteArray damaged = text;
        damaged.data()[at] = static_cast<uint8_t>(replacements[i % sizeof replacements]);
        if (!readsStably(damaged))
            ++failed;
    }
    EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace match3
