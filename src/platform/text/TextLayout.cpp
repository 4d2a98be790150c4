/*
 * Turns styled text into lines, positioned glyphs and underline rectangles. Build goes paragraph
 * by paragraph: it shapes runs of one format, sums the glyph advances per code point, fits lines
 * greedily over those sums and then places the shaped glyphs line by line. Shaping comes before
 * wrapping and is not repeated, so a cut only decides which line a glyph goes to. Formats must
 * pass through Resolve first, since Build reads their optional properties without testing them.
 * The height used so far carries over from line to line and from paragraph to paragraph.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/text/PixelMath.h"

namespace kestrel::platform {

namespace {

// A no-break space (0xA0) is not in this set, so it opens no break and does not hang past the
// width.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsHyphen(char32_t c) {
    return c == U'-' || c == 0x2010;
}

// 1 for a letter of a right-to-left script, -1 for any other letter, 0 for what has no
// direction of its own (spaces, digits, punctuation).
int DirectionOf(char32_t c) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
        (c >= 0x1E800 && c <= 0x1EFFF))
        return 1;
    // isalpha is defined only for unsigned char values, so it is asked for ASCII alone. Beyond
    // that, whatever lies outside the listed blocks counts as a left-to-right letter, ideographs
    // included.
    if (c < 0x80)
        return std::isalpha(static_cast<int>(c)) ? -1 : 0;
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ? 0 : -1;
}

// Tab stops without a list: every 48 units from the line's start.
constexpr double DefaultTabStep = 48;
constexpr char32_t BulletChar = 0x2022;

// The stops are tried in their listed order and the first one beyond x wins, so an ascending list
// is expected. With none left, the default grid counts from the line's start, not from the last
// stop: x = 100 gives (2 + 1) * 48 = 144. At exactly 48 the result is 96, so a tab still advances.
double NextTab(const std::vector<double>& stops, double x) {
    for (double stop : stops)
        if (std::isfinite(stop) && stop > x)
            return stop;
    return (std::floor(x / DefaultTabStep) + 1) * DefaultTabStep;
}

// A stretch of one format and one writing direction, shaped as a unit. Advances and offsets of its
// glyphs are fractions of the font size and have to be multiplied by size wherever they are used.
struct Run {
    size_t start, end;
    TextFormat format;  // resolved
    FontFace face;
    double size;
    std::vector<ShapedGlyph> glyphs;
};

// An unset property gives the fallback, and a set one is held within limit on both sides of zero,
// so negative margins and spacing remain possible.
double Finite(const std::optional<double>& v, double fallback, double limit) {
    return ClampOr(v.value_or(fallback), -limit, limit, fallback);
}

}  // namespace

bool TextLayout::IsIdeograph(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether a line may end just before text[i]. No break comes before a space, so spaces stay with
// the word they follow: in "a  b" the only break is at index 3. The space test has to precede the
// ideograph test, because 0x3000 is in both sets.
bool TextLayout::BreakBefore(const std::u32string& text, size_t i) {
    if (i == 0 || i >= text.size())
        return false;
    const char32_t c = text[i], prev = text[i - 1];
    if (IsSpace(c) || c == U'\n' || prev == U'\n')
        return false;
    return IsSpace(prev) || IsHyphen(prev) || IsIdeograph(prev) || IsIdeograph(c);
}

// The base values go in first and mergeFrom lays the given format over them. Build dereferences
// the result unchecked, so a property it newly reads needs a base value here too.
TextFormat TextLayout::Resolve(const TextFormat& format) {
    TextFormat r;
    r.align = "left";
    r.blockIndent = 0;
    r.bold = false;
    r.bullet = false;
    r.color = 0;
    r.font = "DejaVu Sans";
    r.indent = 0;
    r.italic = false;
    r.kerning = false;
    r.leading = 0;
    r.leftMargin = 0;
    r.letterSpacing = 0;
    r.rightMargin = 0;
    r.size = 12;
    r.tabStops = std::vector<double>{};
    r.target = "";
    r.underline = false;
    r.url = "";
    r.mergeFrom(format);
    return r;
}

// The family is not looked up: only "bold", "mono" and "consolas" inside the lowercased name
// count, and any other name gives a Sans face. "Bold" in the name wins even when the bold property
// is false. Italic picks no face; Build passes it on as the glyph's oblique flag.
FontFace TextLayout::FaceOf(const TextFormat& resolved) {
    std::string name = resolved.font.value_or("");
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool bold = resolved.bold.value_or(false) || name.find("bold") != std::string::npos;
    const bool mono =
        name.find("consolas") != std::string::npos || name.find("mono") != std::string::npos;
    if (mono)
        return bold ? FontFace::MonoBold : FontFace::Mono;
    return bold ? FontFace::SansBold : FontFace::Sans;
}

TextLayout TextLayout::Build(const StyledText& text, double fieldWidth, bool wordWrap) {
    TextLayout out;
    const std::u32string& chars = text.chars;
    const size_t n = chars.size();
    if (n == 0)
        return out;
    FontEngine& engine = FontEngine::Instance();
    const TextFormat fallback = Resolve(text.formats.empty() ? TextFormat{} : text.formats.back());
    std::vector<TextFormat> resolved;
    resolved.reserve(text.formats.size());
    for (const TextFormat& f : text.formats)
        resolved.push_back(Resolve(f));
    // Index n, just past the text, is asked for by an empty last paragraph, which has no code
    // point of its own and so takes the last format in the list.
    auto formatAt = [&](size_t i) -> const TextFormat& {
        return i < n ? resolved[text.formatOf[i]] : fallback;
    };
    auto sizeOf = [](const TextFormat& f) {
        return ClampOr(*f.size, MinFontSize, MaxFontSize, 12);
    };

    std::vector<double> advance(n, 0);
    double y = Gutter;
    size_t ps = 0;
    // The bound includes n, so a text that ends in a line break gets an empty last line: for "a\n"
    // n is 2, the second round has ps = pe = 2, and ps = 3 ends the loop.
    while (ps <= n) {
        size_t pe = chars.find(U'\n', ps);
        if (pe == std::u32string::npos)
            pe = n;
        // The first code point's format sets margins, alignment, tabs and bullet for the whole
        // paragraph. An empty paragraph takes the format of the line break that ends it.
        const TextFormat& pf = formatAt(ps < pe ? ps : pe);
        const double leftMargin = Finite(pf.leftMargin, 0, 1e6);
        const double rightMargin = Finite(pf.rightMargin, 0, 1e6);
        const double blockIndent = Finite(pf.blockIndent, 0, 1e6);
        const double indent = Finite(pf.indent, 0, 1e6);
        const double leading = Finite(pf.leading, 0, 1e6);
        // This and tabs refer into resolved or fallback, so neither may change while the paragraph
        // is laid out.
        const std::string& align = *pf.align;
        const std::vector<double>& tabs = *pf.tabStops;
        const bool bullet = *pf.bullet;
        // Every line of the paragraph is moved in by this much, 15 units at size 12, though the
        // dot stands only on the first.
        const double bulletIndent = bullet ? sizeOf(pf) * 1.25 : 0;

        // Shape the paragraph's runs and give each code point its advance.
        std::vector<Run> runs;
        for (size_t i = ps; i < pe;) {
            // A run also ends where the writing direction of its letters changes, so that a
            // left-to-right word in a right-to-left text is not shaped backwards.
            size_t j = i;
            int direction = 0;
            while (j < pe && text.formatOf[j] == text.formatOf[i]) {
                const int here = DirectionOf(chars[j]);
                if (here != 0 && direction != 0 && here != direction)
                    break;
                // Neutral characters leave the direction alone, so a space between two words of
                // opposite directions stays in the run of the first.
                if (here != 0)
                    direction = here;
                ++j;
            }
            Run run{i, j, formatAt(i), FaceOf(formatAt(i)), sizeOf(formatAt(i)), {}};
            engine.shape(run.face, chars, i, j, *run.format.kerning, run.glyphs);
            const double spacing = Finite(run.format.letterSpacing, 0, 1e6);
            // A cluster is the index of the code point that a glyph belongs to. Glyphs sharing one
            // add up there, so a line is never cut between them.
            for (ShapedGlyph& g : run.glyphs)
                if (g.cluster >= i && g.cluster < j)
                    advance[g.cluster] += g.advance * run.size;
            for (size_t k = i; k < j; ++k)
                advance[k] += spacing;
            runs.push_back(std::move(run));
            i = j;
        }

        // Greedy line fitting over the code points.
        struct Span {
            size_t start, end;
        };
        std::vector<Span> spans;
        auto available = [&](bool first) {
            return fieldWidth - 2 * Gutter - leftMargin - rightMargin - blockIndent - bulletIndent -
                   (first ? indent : 0);
        };
        // Measured from the line's start each time, because a tab's width depends on where it
        // stands.
        auto width = [&](size_t from, size_t to) {
            double x = 0;
            for (size_t k = from; k < to; ++k)
                x = chars[k] == U'\t' ? NextTab(tabs, x) : x + advance[k];
            return x;
        };
        size_t lineStart = ps;
        size_t lastBreak = std::u32string::npos;
        double x = 0;
        bool firstOfParagraph = true;
        // With 50 units available and 10 per code point, "ab cdefgh" overflows at e (index 5, x =
        // 50). The break noted at c (index 3) becomes the cut, and x restarts at 20 for the "cd"
        // carried over.
        for (size_t i = ps; i < pe; ++i) {
            if (i > lineStart && BreakBefore(chars, i))
                lastBreak = i;
            // A second round cuts the word that the first carried over when it alone is
            // wider than the line.
            while (wordWrap && !IsSpace(chars[i]) && i > lineStart &&
                   x + (chars[i] == U'\t' ? NextTab(tabs, x) - x : advance[i]) >
                       available(firstOfParagraph)) {
                // lastBreak is the latest break, so none lies between the cut and i and resetting
                // it loses nothing. Without one the cut is i itself; the test i > lineStart then
                // leaves at least one code point on the line and ends the loop.
                const size_t cut = lastBreak != std::u32string::npos ? lastBreak : i;
                spans.push_back({lineStart, cut});
                lineStart = cut;
                lastBreak = std::u32string::npos;
                firstOfParagraph = false;
                x = width(lineStart, i);
            }
            x = chars[i] == U'\t' ? NextTab(tabs, x) : x + advance[i];
        }
        // Pushed even for an empty paragraph, so spans is never empty and such a paragraph still
        // takes up a line's height.
        spans.push_back({lineStart, pe});

        // Each line's glyphs, run by run in the runs' (visual) order: one pass over the glyphs.
        std::vector<uint32_t> lineOf(pe - ps);
        for (size_t l = 0; l < spans.size(); ++l)
            for (size_t k = spans[l].start; k < spans[l].end; ++k)
                lineOf[k - ps] = static_cast<uint32_t>(l);
        // Pairs of run index and glyph index. In right-to-left runs glyph order is not code point
        // order, so a line's glyphs need not follow from its start and end by counting.
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> perLine(spans.size());
        for (size_t r = 0; r < runs.size(); ++r)
            for (size_t g = 0; g < runs[r].glyphs.size(); ++g) {
                const uint32_t cluster = runs[r].glyphs[g].cluster;
                if (cluster >= ps && cluster < pe)
                    perLine[lineOf[cluster - ps]].emplace_back(static_cast<uint32_t>(r),
                                                               static_cast<uint32_t>(g));
            }

        // Place each line's glyphs.
        firstOfParagraph = true;
        for (const Span& span : spans) {
            LaidLine line;
            line.start = span.start;
            line.end = span.end;
            size_t visibleEnd = span.end;
            while (visibleEnd > span.start && IsSpace(chars[visibleEnd - 1]))
                --visibleEnd;
            double ascent = 0, descent = 0;
            // Hanging spaces count toward the height, though not toward the width. The bound
            // forces one round for an empty line, which takes its height from the format at its
            // position.
            for (size_t k = span.start; k < std::max(span.end, span.start + 1); ++k) {
                const TextFormat& f = formatAt(k < span.end ? k : (span.end < pe ? span.end : pe));
                const FaceMetrics& m = engine.metrics(FaceOf(f));
                ascent = std::max(ascent, m.ascender * sizeOf(f));
                descent = std::max(descent, m.descender * sizeOf(f));
                if (span.end == span.start)
                    break;
            }
            line.width = width(span.start, visibleEnd);
            const double avail = available(firstOfParagraph);
            // Never negative, so a line wider than the room starts at the left edge. With 96
            // available and a width of 60, center gives 18 and right 36.
            double offset = 0;
            if (align == "center")
                offset = std::max(0.0, (avail - line.width) / 2);
            else if (align == "right")
                offset = std::max(0.0, avail - line.width);
            double spaceExtra = 0;
            const bool lastOfParagraph = &span == &spans.back();
            // Only plain spaces before visibleEnd share the slack: 96 available, a width of 80 and
            // 4 spaces give 4 units each. The paragraph's last line stays unstretched.
            if (align == "justify" && !lastOfParagraph && avail > line.width) {
                int spaces = 0;
                for (size_t k = span.start; k < visibleEnd; ++k)
                    spaces += chars[k] == U' ';
                if (spaces > 0)
                    spaceExtra = (avail - line.width) / spaces;
            }
            const double left =
                Gutter + leftMargin + blockIndent + bulletIndent + (firstOfParagraph ? indent : 0);
            line.x = left + offset;
            line.top = y;
            line.baseline = y + ascent;
            line.height = ascent + descent;

            // Placed from left rather than line.x, so the dot does not move with the alignment. At
            // size 12 it stands 15 - 3 = 12 units before the text's edge.
            if (bullet && firstOfParagraph) {
                std::vector<ShapedGlyph> dot;
                const std::u32string b(1, BulletChar);
                engine.shape(FaceOf(pf), b, 0, 1, false, dot);
                for (const ShapedGlyph& g : dot)
                    out.glyphs.push_back({FaceOf(pf), false, g.glyph, *pf.color,
                                          left - bulletIndent + sizeOf(pf) * 0.25, line.baseline,
                                          sizeOf(pf)});
            }
            double penX = 0;
            size_t k = 0;
            const auto& placed = perLine[&span - spans.data()];
            while (k < placed.size()) {
                const Run& run = runs[placed[k].first];
                const double spacing = Finite(run.format.letterSpacing, 0, 1e6);
                const double segmentStart = penX;
                // Consecutive glyphs of one run form a segment, so that an underline is one
                // rectangle per run and line.
                for (; k < placed.size() && &runs[placed[k].first] == &run; ++k) {
                    const ShapedGlyph& g = run.glyphs[placed[k].second];
                    const char32_t c = chars[g.cluster];
                    if (c == U'\t') {
                        penX = NextTab(tabs, penX);
                        continue;
                    }
                    // Spaces get no glyph but still move the pen below.
                    if (!IsSpace(c))
                        out.glyphs.push_back({run.face, *run.format.italic, g.glyph,
                                              *run.format.color,
                                              line.x + penX + g.xOffset * run.size,
                                              line.baseline - g.yOffset * run.size, run.size});
                    penX += g.advance * run.size + spacing;
                    if (c == U' ' && g.cluster < visibleEnd)
                        penX += spaceExtra;
                }
                if (*run.format.underline && penX > segmentStart) {
                    const FaceMetrics& m = engine.metrics(run.face);
                    const double middle = line.baseline + m.underlinePosition * run.size;
                    // Thin underlines are widened to half a unit, and the rectangle is centred on
                    // middle.
                    const double thickness = std::max(m.underlineThickness * run.size, 0.5);
                    out.underlines.push_back({line.x + segmentStart, middle - thickness / 2,
                                              line.x + std::min(penX, line.width),
                                              middle + thickness / 2, *run.format.color});
                }
            }
            // Subtracting offset leaves margins and indents in the measure but not the shift from
            // centring or right alignment.
            out.textWidth =
                std::max(out.textWidth, line.x - Gutter - offset + line.width + rightMargin);
            y += line.height;
            // Taken before leading is added, so none counts after the last line: two lines of 14
            // with a leading of 2 measure 30.
            out.textHeight = y - Gutter;
            y += leading;
            out.lines.push_back(line);
            firstOfParagraph = false;
        }
        ps = pe + 1;
    }
    return out;
}

}  // namespace kestrel::platform
