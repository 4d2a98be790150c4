#pragma once
// Lines and glyph positions of styled text in a field of a given width, in field units with
// the field's gutter of 2 units on each side included: the first line's top is at y = 2.
//
// Wrapping, the same in every build: a line may end before a code point that follows a space
// or a hyphen, and on either side of an ideograph (CJK ideographs, kana, Hangul syllables,
// CJK punctuation and full-width forms); spaces at a line's end hang past the width and do
// not count toward it. A word longer than the line is cut where it reaches the width, at
// least one code point per line. Without word wrap only paragraph breaks end lines.
//
// Measured extent: textWidth is the widest line with its margins and indents, textHeight the
// lines' heights (the tallest ascender plus the deepest descender of each) with the leading
// between them; both 0 for the empty text.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/FontEngine.h"
#include "platform/text/StyledText.h"

namespace kestrel::platform {

struct LaidGlyph {
    FontFace face = FontFace::Sans;
    bool oblique = false;
    uint32_t glyph = 0;
    uint32_t color = 0;
    double x = 0;  // pen on the baseline
    double y = 0;
    double size = 12;
};

struct LaidRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t color = 0;
};

struct LaidLine {
    size_t start = 0;  // code points [start, end) of the text
    size_t end = 0;
    double x = 0;  // left end of its visible text
    double width = 0;
    double top = 0;
    double baseline = 0;
    double height = 0;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidRect> underlines;
    double textWidth = 0;
    double textHeight = 0;

    static constexpr double Gutter = 2;
    // Largest and smallest font size in field units; sizes outside are drawn at the nearest.
    static constexpr double MaxFontSize = 1000;
    static constexpr double MinFontSize = 1;

    static TextLayout Build(const StyledText& text, double fieldWidth, bool wordWrap);
    static bool BreakBefore(const std::u32string& text, size_t i);
    static bool IsIdeograph(char32_t c);
    // The format with the engine's base values under every unset property.
    static TextFormat Resolve(const TextFormat& format);
    static FontFace FaceOf(const TextFormat& resolved);
};

}  // namespace kestrel::platform
