/*
 * Checks how markup becomes styled text and is written back, along with the UTF-8 conversion
 * beneath it. Describe flattens a parsed text into one short string, so that tables can state
 * characters and format runs together. Writing is checked by going round: markup is parsed,
 * written and parsed again, which must give the same characters, and a second write must repeat
 * the first exactly. Further tests go to the limits, with tags nested too deeply, overlong face
 * names, long rows of unclosed brackets and broken byte sequences.
 */
#include "platform/text/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel::platform {
namespace {

// The styled text as "text|runs": each run as its code points' count and a letter per
// setting (b, i, u, the size, the colour in hex, the face's first letter, the align's).
std::string Describe(const StyledText& t) {
    // formatOf runs parallel to chars and holds, for each code point, an index into formats.
    std::string out = EncodeUtf8(t.chars) + "|";
    size_t i = 0;
    while (i < t.chars.size()) {
        // A run ends where the format index changes, so neighbours with equal settings but
        // different indices would show as two runs. Starting at i makes each run at least one
        // long, which keeps the outer loop moving.
        size_t j = i;
        while (j < t.chars.size() && t.formatOf[j] == t.formatOf[i])
            ++j;
        const TextFormat& f = t.formats[t.formatOf[i]];
        // Stays empty when no colour is set. The padding to six digits keeps leading zeros, so
        // 0x00ff00 shows as #00FF00.
        char color[16] = "";
        if (f.color)
            std::snprintf(color, sizeof color, "#%06X", *f.color);
        // Size, colour, face and align appear when they are set at all, so an explicit left align
        // differs from none. The size loses its fraction here: 13.5 would show as s13.
        out += "[" + std::to_string(j - i) + (f.bold.value_or(false) ? "b" : "") +
               (f.italic.value_or(false) ? "i" : "") + (f.underline.value_or(false) ? "u" : "") +
               (f.size ? "s" + std::to_string(static_cast<int>(*f.size)) : "") + color +
               (f.font ? "f" + f.font->substr(0, 1) : "") +
               (f.align ? "a" + f.align->substr(0, 1) : "") + "]";
        i = j;
    }
    return out;
}

TEST(TextMarkupTest, ParsesTheSubsetAndIgnoresWhatItDoesNotKnow) {
    struct Case {
        const char* markup;
        const char* expected;
    };
    // Relative sizes count from the enclosing tag: +4 and -5 inside size 20 give 24 and 15. An
    // unreadable value drops only its own attribute, so size 'big' goes while the colour beside it
    // stays. The line break between two paragraphs is a run of its own without an align. Run
    // lengths are code points, so the non-breaking space counts as 1 though it is two bytes.
    const Case cases[] = {
        {"plain", "plain|[5]"},
        {"<b>bold</b> <i>it</i><u>u</u>", "bold itu|[4b][1][2i][1u]"},
        {"<B>x</B>", "x|[1b]"},
        {"<font face='Verdana' size=\"20\" color=\"#FF0000\">a</font>b", "ab|[1s20#FF0000fV][1]"},
        {"<font size='20'><font size='+4'>a</font><font size='-5'>b</font></font>",
         "ab|[1s24][1s15]"},
        {"<font color='0x00ff00' size='big'>a</font>", "a|[1#00FF00]"},
        {"<font color='red'>a</font>", "a|[1]"},
        // Unknown tags and attributes: their text shows, the tag does nothing.
        {"<blink>on</blink><img src='x'/>!", "on!|[3]"},
        {"<b class='x'>a</b>", "a|[1b]"},
        // Unclosed tags end with the text; a stray close tag is ignored.
        {"<b>a<i>b", "ab|[1b][1bi]"},
        {"a</b>b", "ab|[2]"},
        // A close tag closes everything opened inside its match.
        {"<b>a<i>b</b>c", "abc|[1b][1bi][1]"},
        // Paragraphs and breaks.
        {"<p align='center'>a</p><p align='right'>b</p>", "a\nb|[1ac][1][1ar]"},
        {"a<br>b<br/>c", "a\nb\nc|[5]"},
        {"a\r\nb\rc\nd", "a\nb\nc\nd|[7]"},
        {"<p align='sideways'>a</p>", "a|[1]"},
        // Entities; unknown ones and lone markup characters show as written.
        {"&lt;b&gt; &amp; &quot;&apos; &#65;&#x42;&nbsp;", "<b> & \"' AB\xC2\xA0|[12]"},
        {"&bogus; &#0; &#xD800; &#99999999; & a < b > c",
         "&bogus; &#0; &#xD800; &#99999999; & a < b > c|[45]"},
        {"<", "<|[1]"},
        {"<>", "<>|[2]"},
        {"</>", "</>|[3]"},
    };
    // The base format has nothing set, so each setting in the result comes from a tag.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(TextMarkup::Parse(c.markup, {})), c.expected) << c.markup;
}

TEST(TextMarkupTest, TagsBelowTheDepthBoundAreIgnored) {
    std::string markup;
    // These tags use up the whole depth, so the b tag and the thousand i tags after them are
    // beyond it.
    for (int i = 0; i < TextMarkup::MaxDepth; ++i)
        markup += "<font size='+1'>";
    markup += "<b>x</b>";
    for (int i = 0; i < 1000; ++i)
        markup += "<i>";
    markup += "y";
    const StyledText t = TextMarkup::Parse(markup, {});
    // An ignored tag is still consumed: its characters must not turn up in the text.
    ASSERT_EQ(EncodeUtf8(t.chars), "xy");
    const TextFormat& x = t.formats[t.formatOf[0]];
    // Each of the MaxDepth tags added one to the starting size of 12, which is what a relative
    // size counts from when none is set.
    EXPECT_EQ(x.size.value_or(0), 12 + TextMarkup::MaxDepth);
    EXPECT_FALSE(x.bold.value_or(false));
    EXPECT_FALSE(t.formats[t.formatOf[1]].italic.value_or(false));
}

TEST(TextMarkupTest, BaseFormatLiesUnderTheTags) {
    TextFormat base;
    base.size = 30;
    base.color = 0x123456;
    base.leftMargin = 5;
    const StyledText t = TextMarkup::Parse("a<b>b</b>", base);
    // The bold run keeps the size and colour of the base, since a tag changes only what it names.
    EXPECT_EQ(Describe(t), "ab|[1s30#123456][1bs30#123456]");
    // Describe does not show margins, so this one is checked by itself.
    EXPECT_EQ(t.formats[t.formatOf[1]].leftMargin, 5);
}

TEST(TextMarkupTest, WrittenMarkupParsesBackToTheSameText) {
    for (const std::string& markup : std::initializer_list<std::string>{
             "", "plain", "<b>a</b><i>b</i><u>c</u>",
             "<p align='right'>x</p><p align='center'>y</p>", "a\n\nb\n",
             "<font face='Q&amp;A' size='13.5' color='#0A0B0C'>&lt;tag&gt; &amp; \"q\"</font>",
             "\xE4\xB8\xAD\xE6\x96\x87 <b>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</b>",
             // A carriage return that is a code point, not a line break.
             "a&#13;b\n&#13;&#13;\r\n&#13;",
             // A face whose quotes are entities when written.
             "<font face='" + std::string(300, '"') + "'>x</font>y"}) {
        const StyledText first = TextMarkup::Parse(markup, {});
        const std::string written = TextMarkup::Write(first);
        const StyledText second = TextMarkup::Parse(written, {});
        EXPECT_EQ(EncodeUtf8(second.chars), EncodeUtf8(first.chars)) << markup << " -> " << written;
        for (size_t i = 0; i < first.chars.size(); ++i) {
            // The format on a line break itself is not compared; only the characters around it
            // must keep theirs.
            if (first.chars[i] == U'\n')
                continue;
            // An unset setting and one that spells out the default count as equal, as they look
            // the same: size 12, colour 0, left, DejaVu Sans.
            const TextFormat& a = first.formats[first.formatOf[i]];
            const TextFormat& b = second.formats[second.formatOf[i]];
            EXPECT_EQ(a.bold.value_or(false), b.bold.value_or(false)) << written;
            EXPECT_EQ(a.italic.value_or(false), b.italic.value_or(false)) << written;
            EXPECT_EQ(a.underline.value_or(false), b.underline.value_or(false)) << written;
            EXPECT_EQ(a.size.value_or(12), b.size.value_or(12)) << written;
            EXPECT_EQ(a.color.value_or(0), b.color.value_or(0)) << written;
            EXPECT_EQ(a.align.value_or("left"), b.align.value_or("left")) << written;
            EXPECT_EQ(a.font.value_or("DejaVu Sans"), b.font.value_or("DejaVu Sans")) << written;
        }
        // Catches what the comparison above lets through, such as markup that grows a little with
        // every write.
        EXPECT_EQ(TextMarkup::Write(second), written);
    }
}

TEST(TextMarkupTest, AFaceIsCutToItsFirstCodePoints) {
    const size_t max = TextMarkup::MaxFaceLength;
    // Fifty characters too many, of which exactly the first max must remain.
    const StyledText read =
        TextMarkup::Parse("<font face='" + std::string(max + 50, 'a') + "'>x</font>", {});
    EXPECT_EQ(read.formats[read.formatOf[0]].font, std::string(max, 'a'));

    // A face set outside markup is written cut, so that its tag still reads as one.
    StyledText made;
    TextFormat format;
    // This format goes straight into append, so no parser has cut the face. An ampersand is the
    // hard case, because it takes five characters once escaped and makes the tag much longer than
    // the face.
    format.font = std::string(2 * max, '&');
    made.append(U'x', format);
    const std::string written = TextMarkup::Write(made);
    const StyledText again = TextMarkup::Parse(written, {});
    EXPECT_EQ(again.chars, U"x");
    // The cut counts the characters of the face itself, not those of its escaped form.
    EXPECT_EQ(again.formats[again.formatOf[0]].font, std::string(max, '&'));
    EXPECT_EQ(TextMarkup::Write(again), written);
}

TEST(TextMarkupTest, RandomMarkupWritesAFixedPoint) {
    // Pieces of markup in random order (a fixed linear congruential sequence): whatever they
    // make parses, and what it writes parses back to the same text and writes the same again.
    const char* pieces[] = {"<b>",
                            "</b>",
                            "<i>",
                            "</i>",
                            "<u>",
                            "</u>",
                            "<p align='center'>",
                            "<p align=right>",
                            "</p>",
                            "<br>",
                            "<font size='+3' color='#102030'>",
                            "<font face=\"a&amp;b\">",
                            "</font>",
                            "<x>",
                            "</x>",
                            "<",
                            ">",
                            "&",
                            "&amp;",
                            "&#x263A;",
                            "&lt;",
                            "\n",
                            " ",
                            "word",
                            "\xD7\xA9",
                            "\xE4\xB8\xAD",
                            "\xFF",
                            "<font size='-20'>",
                            "<b",
                            "\"",
                            "'"};
    // The fixed start makes each run of the test produce the same markup, so a failure can be
    // repeated. The unsigned arithmetic wraps modulo 2^32, which the sequence relies on.
    uint32_t state = 12345;
    for (int round = 0; round < 500; ++round) {
        std::string markup;
        // Gives 0 to 39 pieces; the first round has 12345 % 40 = 25.
        const int count = static_cast<int>(state % 40);
        for (int k = 0; k < count; ++k) {
            state = state * 1103515245u + 12345u;
            // The upper bits choose the piece, because the low bits of such a sequence repeat
            // after very few steps.
            markup += pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
        }
        const StyledText first = TextMarkup::Parse(markup, {});
        // Each lookup of a format goes through formatOf, so it needs one entry per code point.
        ASSERT_EQ(first.chars.size(), first.formatOf.size());
        const std::string written = TextMarkup::Write(first);
        const StyledText second = TextMarkup::Parse(written, {});
        // Stops at the first failure and prints the markup that caused it.
        ASSERT_EQ(second.chars, first.chars) << markup;
        ASSERT_EQ(TextMarkup::Write(second), written) << markup;
    }
}

TEST(TextMarkupTest, ManyOpenBracketsStayLinear) {
    // Each "<" looks at most a tag's length ahead, so this is quick.
    const std::string markup(200000, '<');
    // No bracket opens a tag, so each one shows as itself. Scanning to the end from each would
    // take about 2 * 10^10 steps; nothing here measures time, so such a change would show only as
    // a very slow test.
    EXPECT_EQ(TextMarkup::Parse(markup, {}).chars.size(), markup.size());
    const std::string entities(200000, '&');
    EXPECT_EQ(TextMarkup::Parse(entities, {}).chars.size(), entities.size());
}

TEST(TextMarkupTest, BadUtf8BecomesReplacementCharacters) {
    // A bad byte gives one replacement and does not swallow what follows: \xC3 lacks its second
    // byte, yet the bracket after it survives. The sequence cut off at the end gives one
    // replacement for each of its two bytes.
    EXPECT_EQ(DecodeUtf8("a\xFF\xC3(b\xE2\x82"),
              (std::u32string{U'a', 0xFFFD, 0xFFFD, U'(', U'b', 0xFFFD, 0xFFFD}));
    // These three bytes would encode a surrogate, which UTF-8 does not allow, so each is replaced
    // separately.
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    // Valid sequences of four and two bytes come back unchanged.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xF0\x9F\x98\x80\xC3\xA9")), "\xF0\x9F\x98\x80\xC3\xA9");
}

}  // namespace
}  // namespace kestrel::platform
