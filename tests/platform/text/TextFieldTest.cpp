/*
 * Sets formats, text, markup and filters on a TextField and checks the laid-out lines and glyphs,
 * the measured sizes, or the pixels that draw produces. The tests set the default format before
 * the text and set the text again after changing the format. Layout positions include an inset of
 * 2 units on each side, so a field 204 wide has 200 for its lines. Pixels are four bytes in the
 * order blue, green, red, alpha, with the colour already multiplied by alpha.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/FontEngine.h"
#include "platform/text/TextLayoutGolden.h"
#include "platform/text/TextMarkup.h"

namespace kestrel::platform {
namespace {

// Joins the lines with a bar between them. The address comparison singles out the first line,
// because testing out for emptiness alone would lose an empty first line: "" and "b" must give
// "|b".
std::string Lines(TextField& field) {
    std::string out;
    const std::u32string& chars = field.content().chars;
    for (const LaidLine& line : field.layout().lines)
        out += (out.empty() && &line == &field.layout().lines.front() ? "" : "|") +
               EncodeUtf8(chars.substr(line.start, line.end - line.start));
    return out;
}

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. The
// result depends on the order of the bytes, so pixels that only move also change it.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (uint8_t b : bytes)
        h = (h ^ b) * 0x100000001b3ULL;
    return h;
}

// The buffer starts as zeros, so whatever draw leaves alone stays fully transparent; the shadow
// tests rely on this to tell the background from the text.
std::vector<uint8_t> Draw(TextField& field, int32_t w, int32_t h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    field.draw(pixels.data(), w, h);
    return pixels;
}

TEST(TextFieldTest, MeasuresAndBreaksAsTheFontTablesSay) {
    for (const golden::LayoutCase& c : golden::LayoutCases) {
        TextField field;
        TextFormat format;
        format.size = c.size;
        format.bold = c.bold;
        format.letterSpacing = c.letterSpacing;
        field.setDefaultTextFormat(format);
        field.setWidth(c.width);
        field.setWordWrap(c.wordWrap);
        field.setText(c.text);
        EXPECT_DOUBLE_EQ(field.textWidth(), c.textWidth) << c.text;
        EXPECT_DOUBLE_EQ(field.textHeight(), c.textHeight) << c.text;
        EXPECT_EQ(Lines(field), c.lines) << c.text;
    }
}

TEST(TextFieldTest, BreakOpportunities) {
    const std::u32string text = DecodeUtf8("ab cd-ef  g\xE4\xB8\xAD\xE6\x96\x87h-");
    std::string marks;
    // A caret at i means that a line may start with character i. Breaks fall after a space or a
    // hyphen and on both sides of an ideograph; two spaces give one break, behind the second, and
    // there is none before the closing hyphen.
    for (size_t i = 0; i < text.size(); ++i)
        marks += TextLayout::BreakBefore(text, i) ? '^' : '.';
    // a b _ c d - e f _ _ g 中 文 h -
    EXPECT_EQ(marks, "...^..^...^^^^.");
}

TEST(TextFieldTest, FontNamesMapOntoTheEmbeddedFaces) {
    struct Case {
        const char* font;
        bool bold;
        FontFace face;
    };
    // Either the flag or the word bold in the name selects a bold face, the case of the name does
    // not matter, and an empty name gives the sans face.
    for (const Case& c :
         {Case{"boldSansEmbedded", false, FontFace::SansBold},
          Case{"Helvetica Bold", false, FontFace::SansBold}, Case{"Arial", false, FontFace::Sans},
          Case{"Arial", true, FontFace::SansBold}, Case{"", false, FontFace::Sans},
          Case{"consolas", false, FontFace::Mono}, Case{"Consolas", true, FontFace::MonoBold},
          Case{"monospace", false, FontFace::Mono},
          Case{"DejaVu Sans Mono Bold", false, FontFace::MonoBold}}) {
        TextFormat f;
        f.font = c.font;
        f.bold = c.bold;
        EXPECT_EQ(TextLayout::FaceOf(TextLayout::Resolve(f)), c.face) << c.font;
    }
}

// The mono face is the embedded DejaVu Sans Mono: every glyph, bold or not, advances the same
// 0.602 of the size (1233 of 2048 font units, tests/tools/mono_advance.py), where the sans
// face's differ.
TEST(TextFieldTest, TheMonoFaceGivesEveryCharacterTheSameAdvance) {
    const auto width = [](const char* font, bool bold, const char* text) {
        TextFormat f;
        f.font = font;
        f.bold = bold;
        f.size = 20;
        TextField field;
        field.setDefaultTextFormat(f);
        field.setText(text);
        return field.layout().lines.at(0).width;
    };
    for (bool bold : {false, true}) {
        // Four characters at size 20 come to 80 × 1233 / 2048 = 48.1640625, for the narrow i as
        // for the wide M.
        EXPECT_NEAR(width("consolas", bold, "iiii"), 4 * 20 * 1233.0 / 2048, 1e-9) << bold;
        EXPECT_NEAR(width("consolas", bold, "MMMM"), 4 * 20 * 1233.0 / 2048, 1e-9) << bold;
    }
    EXPECT_LT(width("Arial", false, "iiii"), width("Arial", false, "MMMM"));
}

TEST(TextFieldTest, AlignmentMarginsAndIndentMoveTheLines) {
    TextField field;
    field.setWidth(204);
    field.setWordWrap(true);
    field.setHtmlText("<p align='left'>ab</p><p align='center'>ab</p><p align='right'>ab</p>");
    const std::vector<LaidLine>& lines = field.layout().lines;
    ASSERT_EQ(lines.size(), 3u);
    // The width is copied out because setText below replaces the lines that the reference points
    // at.
    const double w = lines[0].width;
    EXPECT_DOUBLE_EQ(lines[0].x, 2);
    // The slack is 200 - w: centring puts half of it before the line, right alignment all of it.
    EXPECT_DOUBLE_EQ(lines[1].x, 2 + (200 - w) / 2);
    EXPECT_DOUBLE_EQ(lines[2].x, 2 + 200 - w);

    TextFormat format;
    format.leftMargin = 10;
    format.indent = 5;
    format.rightMargin = 3;
    field.setDefaultTextFormat(format);
    field.setText("ab");
    // 2 for the inset, 10 for the left margin and 5 for the indent make 17.
    EXPECT_DOUBLE_EQ(field.layout().lines[0].x, 17);
    // The measured width counts the margins and the indent but not the inset: 10 + 5 before the
    // text and 3 after it.
    EXPECT_DOUBLE_EQ(field.textWidth(), 15 + w + 3);

    format.align = "middle";
    // An unknown alignment is refused as soon as the format is set, before any text is laid out
    // with it.
    EXPECT_THROW(field.setDefaultTextFormat(format), TextFormatError);
}

TEST(TextFieldTest, TabsJustifyBulletsAndKerning) {
    TextField field;
    field.setWidth(304);
    field.setWordWrap(true);
    TextFormat format;
    format.tabStops = std::vector<double>{100, 150};
    field.setDefaultTextFormat(format);
    field.setText("a\tb\tc\td");
    // b at the first stop, c at the second, d at the next 48 past it.
    const std::vector<LaidGlyph>& tabbed = field.layout().glyphs;
    ASSERT_EQ(tabbed.size(), 4u);
    // Stops count from the inset, so 100 and 150 become 102 and 152. Past the last stop the next
    // multiple of 48 applies, 4 × 48 = 192, which gives 194. The tabs themselves have no glyphs,
    // hence four glyphs for seven characters.
    EXPECT_DOUBLE_EQ(tabbed[1].x, 102);
    EXPECT_DOUBLE_EQ(tabbed[2].x, 152);
    EXPECT_DOUBLE_EQ(tabbed[3].x, 194);

    // Justified, every line but the last is widened to the right edge at its spaces.
    const std::string words =
        "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz";
    format = {};
    field.setDefaultTextFormat(format);
    field.setText(words);
    // The layout is copied, since the field lays its text out anew for the justified version.
    const TextLayout left = field.layout();
    format.align = "justify";
    field.setDefaultTextFormat(format);
    field.setText(words);
    const TextLayout justified = field.layout();
    ASSERT_EQ(justified.lines.size(), 2u);
    // Picks out a line's glyphs by their baseline and keeps the x of the last one, which is the
    // rightmost in this left-to-right text.
    auto lastOnLine = [](const TextLayout& layout, size_t line) {
        double x = 0;
        for (const LaidGlyph& g : layout.glyphs)
            if (g.y == layout.lines[line].baseline)
                x = g.x;
        return x;
    };
    // The spaces share the whole slack of the line, so its last glyph moves by exactly 300 less
    // the natural width.
    EXPECT_NEAR(lastOnLine(justified, 0) - lastOnLine(left, 0), 300 - left.lines[0].width, 1e-9);
    EXPECT_EQ(lastOnLine(justified, 1), lastOnLine(left, 1));

    format = {};
    format.bullet = true;
    field.setDefaultTextFormat(format);
    field.setText("item");
    // The bullet pushes the text in by 12 × 1.25 = 15, so the line starts at 17.
    EXPECT_DOUBLE_EQ(field.layout().lines[0].x, 2 + 12 * 1.25);
    EXPECT_EQ(field.layout().glyphs.size(), 5u);  // the bullet and four letters

    format = {};
    field.setDefaultTextFormat(format);
    field.setText("AVAVAV");
    const double loose = field.textWidth();
    format.kerning = true;
    field.setDefaultTextFormat(format);
    // Kerning draws each A and V closer together, so the same letters must measure less than
    // before.
    field.setText("AVAVAV");
    EXPECT_LT(field.textWidth(), loose);
}

TEST(TextFieldTest, RightToLeftScriptsAreShapedRightToLeft) {
    TextField field;
    field.setText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // four Hebrew letters
    const std::vector<LaidGlyph>& glyphs = field.layout().glyphs;
    ASSERT_EQ(glyphs.size(), 4u);
    // The first letter is drawn rightmost.
    std::vector<uint32_t> order;
    for (const LaidGlyph& g : glyphs)
        order.push_back(g.glyph);
    TextField first;
    first.setText("\xD7\xA9");
    // Glyphs are stored from left to right as drawn, so the first letter of a right-to-left word
    // is the last in the list.
    EXPECT_EQ(order.back(), first.layout().glyphs[0].glyph);
    EXPECT_LT(glyphs.front().x, glyphs.back().x);

    // A left-to-right word after it keeps its own order: a before b before c.
    field.setText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc");
    const std::vector<LaidGlyph>& mixed = field.layout().glyphs;
    // Four Hebrew glyphs come first and three Latin ones after them; the space has none. The first
    // Hebrew letter is therefore at index 3 and "a" at index 4.
    ASSERT_EQ(mixed.size(), 7u);
    EXPECT_EQ(mixed[3].glyph, first.layout().glyphs[0].glyph);
    EXPECT_LT(mixed[4].x, mixed[5].x);
    EXPECT_LT(mixed[5].x, mixed[6].x);
    TextField a;
    a.setText("a");
    EXPECT_EQ(mixed[4].glyph, a.layout().glyphs[0].glyph);
}

TEST(TextFieldTest, PlainAndMarkupTextReadBack) {
    TextField field;
    // A carriage return with a line feed counts as one line break, and so does a carriage return
    // alone.
    field.setText("a\r\nb\rc");
    EXPECT_EQ(field.text(), "a\nb\nc");
    // The entity is decoded, and an unknown tag is dropped while the text inside it stays.
    field.setHtmlText("<b>x</b>&amp;<unknown>y</unknown>");
    EXPECT_EQ(field.text(), "x&y");
    TextField copy;
    // The markup read back is compared with that of a second field filled from it, not with the
    // input, so it only has to be stable and need not repeat the original spelling.
    copy.setHtmlText(field.htmlText());
    EXPECT_EQ(copy.htmlText(), field.htmlText());
    EXPECT_EQ(copy.content().chars, field.content().chars);
}

TEST(TextFieldTest, RasterisedBitmapsAreTheRecordedOnes) {
    // FreeType's anti-aliasing gives the same pixels for one library version (2.12.1 with
    // HarfBuzz 6.0 and DejaVu 2.37 here); a new version may change these hashes.
    struct Case {
        const char* markup;
        double scale;
        bool shadow;
        uint64_t hash;
    };
    const Case cases[] = {
        {"Gemvale", 1, false, 0xf96b8df9b92fdc5eULL},
        {"<font size='20' color='#FF8000'><b>Big</b> <i>slanted</i> <u>under</u></font>", 1.5,
         false, 0x0658f9e36d00ded2ULL},
        {"Shadow", 2, true, 0x5ad2d93d30bb4b48ULL},
    };
    for (const Case& c : cases) {
        TextField field;
        field.setWidth(120);
        field.setHeight(40);
        field.setScale(c.scale);
        field.setHtmlText(c.markup);
        if (c.shadow)
            field.setFilters({DropShadowFilter{}});
        // The bitmap of 240 by 80 is what a field of 120 by 40 needs at scale 2, the largest in
        // the table.
        const std::vector<uint8_t> pixels = Draw(field, 240, 80);
        EXPECT_EQ(Fnv1a(pixels), c.hash) << c.markup;
    }
}

TEST(TextFieldTest, DrawsPremultipliedInTheFormatsColour) {
    TextField field;
    TextFormat format;
    format.color = 0x3366CC;
    format.size = 40;
    field.setDefaultTextFormat(format);
    field.setText("\xE2\x96\x88");  // a full block
    const std::vector<uint8_t> pixels = Draw(field, 60, 60);
    int solid = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const uint8_t a = pixels[i + 3];
        // With premultiplied colour no channel can exceed its alpha, at the soft edges as well.
        // Where alpha is 255 the bytes are the colour itself: 0x3366CC is stored as CC, 66, 33.
        ASSERT_LE(pixels[i], a);
        ASSERT_LE(pixels[i + 1], a);
        ASSERT_LE(pixels[i + 2], a);
        if (a == 255) {
            ++solid;
            EXPECT_EQ(pixels[i], 0xCC);
            EXPECT_EQ(pixels[i + 1], 0x66);
            EXPECT_EQ(pixels[i + 2], 0x33);
        }
    }
    // Without enough solid pixels the colour checks in the loop might never have run.
    EXPECT_GT(solid, 300);
}

TEST(TextFieldTest, ShadowLiesUnderTheTextAlongItsAngle) {
    TextField field;
    TextFormat format;
    format.size = 20;
    format.color = 0xFFFFFF;
    field.setDefaultTextFormat(format);
    field.setText("\xE2\x96\x88");
    const std::vector<uint8_t> plain = Draw(field, 40, 40);
    DropShadowFilter shadow;
    // Angle 0 points right, so the shadow is the block moved 10 pixels sideways. With no blur its
    // edges stay sharp, which leaves pixels of pure red to count.
    shadow.distance = 10;
    shadow.angle = 0;
    shadow.blurX = shadow.blurY = 0;
    shadow.color = 0xFF0000;
    field.setFilters({shadow});
    const std::vector<uint8_t> shadowed = Draw(field, 40, 40);
    // Somewhere right of the block the shadow shows, pure red; where the block was, the
    // white text covers it.
    int red = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        if (plain[i + 3] == 255) {
            // The red shadow has no blue, so a full blue byte proves that the white text lies on
            // top.
            EXPECT_EQ(shadowed[i], 255);
        }
        if (plain[i + 3] == 0 && shadowed[i + 3] == 255) {
            EXPECT_EQ(shadowed[i + 2], 255);
            EXPECT_EQ(shadowed[i], 0);
            ++red;
        }
    }
    EXPECT_GT(red, 50);
    shadow.hideObject = true;
    field.setFilters({shadow});
    const std::vector<uint8_t> hidden = Draw(field, 40, 40);
    for (size_t i = 0; i < hidden.size(); i += 4)
        EXPECT_EQ(hidden[i], 0);  // no blue: only the red shadow
}

TEST(TextFieldTest, InnerAndKnockoutShadows) {
    TextField field;
    TextFormat format;
    format.size = 30;
    format.color = 0xFFFFFF;
    field.setDefaultTextFormat(format);
    field.setText("\xE2\x96\x88");
    const std::vector<uint8_t> plain = Draw(field, 40, 50);
    DropShadowFilter shadow;
    shadow.distance = 6;
    // Angle 90 points down, so the shadow moves 6 pixels towards the bottom of the bitmap.
    shadow.angle = 90;
    shadow.blurX = shadow.blurY = 0;
    shadow.color = 0x0000FF;
    shadow.inner = true;
    field.setFilters({shadow});
    const std::vector<uint8_t> inner = Draw(field, 40, 50);
    shadow.inner = false;
    // Knocking out removes the text's own shape from the picture, text and shadow alike, so only
    // the part of the shadow that sticks out below the block remains.
    shadow.knockout = true;
    field.setFilters({shadow});
    const std::vector<uint8_t> knockout = Draw(field, 40, 50);
    int innerBlue = 0, knockoutBlue = 0;
    for (size_t i = 0; i < plain.size(); i += 4) {
        if (plain[i + 3] == 0) {
            // Nothing inner outside the text.
            EXPECT_EQ(inner[i + 3], 0);
        } else if (plain[i + 3] == 255) {
            // Nothing of a knocked-out shadow inside it.
            EXPECT_EQ(knockout[i + 3], 0);
            // The comparison adds 1 or 0. White text has full red as well as full blue, so only a
            // pixel in the shadow's colour counts.
            innerBlue += inner[i] == 255 && inner[i + 2] == 0;
        }
        knockoutBlue += knockout[i] == 255 && knockout[i + 3] == 255;
    }
    // The top rows of the block are in the inner shadow, the rows below it in the outer.
    EXPECT_GT(innerBlue, 20);
    EXPECT_GT(knockoutBlue, 20);
}

TEST(TextFieldTest, OutlandishSizesAndScalesStayBounded) {
    TextField field;
    TextFormat format;
    format.size = 1e300;
    field.setDefaultTextFormat(format);
    field.setText("A");
    // The huge size is cut to MaxFontSize, and the height of one line is that size times ascender
    // plus descender.
    EXPECT_DOUBLE_EQ(
        field.textHeight(),
        TextLayout::MaxFontSize * (FontEngine::Instance().metrics(FontFace::Sans).ascender +
                                   FontEngine::Instance().metrics(FontFace::Sans).descender));
    format.size = std::nan("");
    field.setDefaultTextFormat(format);
    field.setText("A");
    // NaN cannot be cut to a limit by ordinary comparison; it has to end up as an ordinary size
    // with a finite height, not as the largest one.
    EXPECT_DOUBLE_EQ(field.textHeight(), 13.96875);
    for (double scale : {1e12, std::nan(""), -3.0, 1e-300}) {
        field.setScale(scale);
        DropShadowFilter wild;
        wild.blurX = 1e308;
        wild.blurY = std::nan("");
        wild.distance = -1e300;
        wild.quality = 1 << 30;
        wild.strength = std::nan("");
        field.setFilters({wild});
        // Nothing is compared here: the test passes when each draw returns, whatever the scale and
        // filter values ask for.
        Draw(field, 16, 16);
    }
}

TEST(TextFieldTest, DirectionChangesNothing) {
    TextField field;
    field.setText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc");
    const double width = field.textWidth();
    TextFieldUtils::SetDirection("RTL");
    // SetDirection takes no field, so it could only act through shared state; the text is set
    // again so that the width compared belongs to text set after the call.
    field.setText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc");
    EXPECT_EQ(field.textWidth(), width);
}

}  // namespace
}  // namespace kestrel::platform
