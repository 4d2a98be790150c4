/*
 * Pins down the text helpers on UTF-8 strings by comparing whole results. The helpers are static
 * calls that share no state here, so the tests can run in any order; only the hex test depends on
 * an object that changes, the read position of its ByteArray. Tables hold input and expected
 * output side by side, and a row prints its input when it fails.
 */
#include "utils/StringUtils.h"

#include <gtest/gtest.h>

#include "utils/ByteArray.h"

using kestrel::ByteArray;
using kestrel::StringUtils;

namespace {

TEST(StringUtilsTest, EmptinessAndWhitespace) {
    EXPECT_TRUE(StringUtils::IsEmpty(std::nullopt));
    EXPECT_TRUE(StringUtils::IsEmpty(""));
    EXPECT_FALSE(StringUtils::IsEmpty(" "));
    EXPECT_TRUE(StringUtils::IsWhitespaceOnly(std::nullopt));
    EXPECT_TRUE(StringUtils::IsWhitespaceOnly(""));
    EXPECT_TRUE(StringUtils::IsWhitespaceOnly(" \t\r\n"));
    // Only blank, tab, CR and LF count here, unlike Trim.
    EXPECT_FALSE(StringUtils::IsWhitespaceOnly("\v"));
    // The no-break space, which Trim does remove, is not blank here.
    EXPECT_FALSE(StringUtils::IsWhitespaceOnly("\u00a0"));
    EXPECT_FALSE(StringUtils::IsWhitespaceOnly(" x "));
}

TEST(StringUtilsTest, AffixTests) {
    EXPECT_TRUE(StringUtils::EndsWith("name.lua", ""));
    EXPECT_TRUE(StringUtils::StartsWith("name.lua", ""));
    EXPECT_TRUE(StringUtils::EndsWith("name.lua", ".lua"));
    // Text shorter than the affix cannot match, even where it equals part of it: lua is the tail
    // of .lua.
    EXPECT_FALSE(StringUtils::EndsWith("lua", ".lua"));
    EXPECT_TRUE(StringUtils::StartsWith("core.game", "core."));
    EXPECT_FALSE(StringUtils::StartsWith("co", "core"));
    EXPECT_EQ(StringUtils::RemoveSuffix("level.match3", ".match3"), "level");
    EXPECT_EQ(StringUtils::RemoveSuffix("level.json", ".match3"), "level.json");
}

TEST(StringUtilsTest, TrimRemovesUnicodeSpaceAtBothEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a b  ", "a b"},
        {"\t\n\v\f\r x \r\n", "x"},
        {"\u00a0x\u3000", "x"},              // no-break space, ideographic space
        {"\u2002\u2028x\u2029\u1680", "x"},  // en space, line and paragraph separators, U+1680
        {"\u202f\u205fx\u200a", "x"},        // narrow no-break, math space, hair space
        {"\u200bx", "\u200bx"},              // a zero-width space is not white space
        {"   ", ""},
        {"", ""},
        {"a \u00a0 b", "a \u00a0 b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringUtils::Trim(in), out) << in;
}

TEST(StringUtilsTest, JoinWithKeepsExactlyOneSeparator) {
    // Each side gives up one separator before one is put between: a/ and /b count as a and b,
    // giving a/b.
    EXPECT_EQ(StringUtils::JoinWith("a/", "/", "/b"), "a/b");
    EXPECT_EQ(StringUtils::JoinWith("a", "/", "b"), "a/b");
    EXPECT_EQ(StringUtils::JoinWith("a//", "/", "b"), "a//b");  // one copy only is dropped
    // With both parts empty the separator still stands.
    EXPECT_EQ(StringUtils::JoinWith("", "/", ""), "/");
    EXPECT_EQ(StringUtils::JoinWith("a", "", "b"), "ab");
}

TEST(StringUtilsTest, EncodeHexReadsFromPositionToEnd) {
    ByteArray bytes(std::vector<uint8_t>{0x00, 0x0f, 0xa0, 0xff, 0x7e});
    // Position 1 skips the 00 byte, so four bytes remain; 0f shows that a byte gives two
    // lower-case digits, with a leading zero.
    bytes.setPosition(1);
    EXPECT_EQ(StringUtils::EncodeHex(bytes), "0fa0ff7e");
    EXPECT_EQ(bytes.position(), 5u);
    // The first call read up to position 5, so nothing is left to encode.
    EXPECT_EQ(StringUtils::EncodeHex(bytes), "");
    ByteArray empty;
    EXPECT_EQ(StringUtils::EncodeHex(empty), "");
}

// Upper-casing may change the length: U+00DF becomes SS and the ligature U+FB01 becomes FI. The
// digraph U+01C6 gives the full capital U+01C4, not the title-case U+01C5, and U+10428, beyond the
// 16-bit range, stays as it is. Only the first character changes, so U+0103 at the end of one row
// stays small.
TEST(StringUtilsTest, CapitalizeFirstUpperCasesTheFirstCharacter) {
    // Expected values from tests/tools/text_golden.py.
    const std::pair<const char*, const char*> cases[] = {
        {"hello", "Hello"},
        {"\u00e9cole", "\u00c9cole"},
        {"\u00dfe", "SSe"},
        {"\u00ff", "\u0178"},
        {"\u0131x", "Ix"},
        {"\u0149a", "\u02bcNa"},
        {"\u03c2", "\u03a3"},
        {"\u03ac", "\u0386"},
        {"\u0451\u0436", "\u0401\u0436"},
        {"\u0436", "\u0416"},
        {"\u0503", "\u0502"},
        {"\u1e01", "\u1e00"},
        {"\u0561", "\u0531"},
        {"\uff41", "\uff21"},
        {"1abc", "1abc"},
        {"\U0001f600x", "\U0001f600x"},
        {"Hello", "Hello"},
        {"\u0219coal\u0103", "\u0218coal\u0103"},
        {"\u01b0\u1edbc", "\u01af\u1edbc"},
        {"\u1f00", "\u1f08"},
        {"\u10d0", "\u1c90"},
        {"\u01c6a", "\u01c4a"},
        {"\ufb01x", "FIx"},
        {"\u0390", "\u0399\u0308\u0301"},
        {"\u01f0", "J\u030c"},
        {"\uab70", "\u13a0"},
        {"\U00010428", "\U00010428"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StringUtils::CapitalizeFirst(in), out) << in;
    EXPECT_EQ(StringUtils::CapitalizeFirst(""), "");
    EXPECT_EQ(StringUtils::CapitalizeFirst("\xff!"), "\xff!");  // malformed bytes are kept
}

TEST(StringUtilsTest, PadLeftCountsCodeUnits) {
    EXPECT_EQ(StringUtils::PadLeft(2, "0", "7"), "07");
    EXPECT_EQ(StringUtils::PadLeft(2, "0", "42"), "42");
    EXPECT_EQ(StringUtils::PadLeft(2, "0", "123"), "123");
    EXPECT_EQ(StringUtils::PadLeft(4, " ", ""), "    ");
    EXPECT_EQ(StringUtils::PadLeft(3, "0", "\u00e9"), "00\u00e9");         // é is one unit
    // The emoji takes a surrogate pair, so width 3 leaves room for one 0.
    EXPECT_EQ(StringUtils::PadLeft(3, "0", "\U0001f600"), "0\U0001f600");  // two units
    EXPECT_EQ(StringUtils::PadLeft(-1, "0", "x"), "x");
    EXPECT_EQ(StringUtils::PadLeft(5, "", "x"), "x");  // an empty pad cannot lengthen the text
}

}  // namespace
