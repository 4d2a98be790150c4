#include "utils/Utf16.h"

#include <gtest/gtest.h>

using kestrel::Utf16;

namespace {

TEST(Utf16Test, RoundTripsEveryEncodingLength) {
    const std::string text = "a\u00e9\u20ac\U0001f600z";
    const std::u16string units = Utf16::FromUtf8(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(Utf16::ToUtf8(units), text);
}

TEST(Utf16Test, MalformedInputBecomesReplacementCharacters) {
    // A stray continuation byte, an overlong form, an encoded surrogate and a cut-off sequence.
    const std::u16string units = Utf16::FromUtf8("\x80!\xc0\xaf!\xed\xa0\x80!\xe2\x82");
    EXPECT_EQ(units, (std::u16string{0xFFFD, u'!', 0xFFFD, 0xFFFD, u'!', 0xFFFD, 0xFFFD, 0xFFFD,
                                     u'!', 0xFFFD, 0xFFFD}));
    // An unpaired surrogate cannot be written as UTF-8.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{u'x', 0xD800, u'y'}), "x\ufffdy");
}

TEST(Utf16Test, LengthCountsCodeUnits) {
    // Expected values from tests/tools/text_golden.py.
    const std::pair<const char*, size_t> cases[] = {
        {"", 0},       {"abc", 3},        {"\u00e9t\u00e9", 3},
        {"\u20ac", 1}, {"\U0001f600", 2}, {"a\U0001f600b\u4e2d", 5},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(Utf16::Length(text), length) << text;
}

TEST(Utf16Test, CompareOrdersByCodeUnitsNotCodePoints) {
    // U+1F600 is the surrogate pair D83D DE00, below U+FF01 in code units though above it in
    // code points (and in UTF-8 bytes).
    EXPECT_LT(Utf16::Compare("\U0001f600", "\uff01"), 0);
    EXPECT_GT(Utf16::Compare("\uff01", "\U0001f600"), 0);
    EXPECT_LT(Utf16::Compare("\U0001f600", "\U0001f601"), 0);
    EXPECT_LT(Utf16::Compare("ab", "abc"), 0);
    EXPECT_EQ(Utf16::Compare("\u00e9", "\u00e9"), 0);
    EXPECT_LT(Utf16::Compare("B", "a"), 0);
}

}  // namespace

TEST(Utf16IsValidUtf8, AcceptsWellFormedTextOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // é € and an emoji
        {"\xEF\xBF\xBD", true},                          // a real U+FFFD
        {"\xFF", false},                                 // stray byte
        {"\xC3", false},                                 // truncated sequence
        {"\xC0\xAF", false},                             // overlong form
        {"\xED\xA0\x80", false},                         // surrogate
        {"\xF4\x90\x80\x80", false},                     // above U+10FFFF
        {"ok\x80", false},                               // continuation without lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(kestrel::Utf16::IsValidUtf8(c.first), c.second) << c.first;
}
