#pragma once
// The engine's markup: b, i and u; font with face, size (a number, or +n / -n relative to
// the size around it; kept within the drawn sizes, 1 to 1000) and color ("#RRGGBB" or "0xRRGGBB");
// p with align; br; the entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones (&#65;
// &#x41;). A line break in the markup is a paragraph break, as in plain text.
//
// Markup is content, so nothing in it fails: unknown tags and attributes are ignored (their
// text shows), a close tag closes the innermost open tag of its name and everything opened
// inside it, a close tag with no open match is ignored, tags left open end with the text,
// and an unknown entity or a lone "<" or "&" shows as written. Nesting is bounded: a tag
// opened beneath MaxDepth open tags is ignored like an unknown one.

#include <string>
#include <string_view>

#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"

namespace kestrel::platform {

class TextMarkup {
public:
    static constexpr int MaxDepth = 32;
    // A face is its first code points: no font has a longer name.
    static constexpr size_t MaxFaceLength = 128;

    // The markup as styled text; every code point's format is base with the tags' settings
    // over it.
    static StyledText Parse(const std::string& markup, const TextFormat& base);
    // Markup that parses back to the same code points in the same face (cut to MaxFaceLength),
    // size, colour, bold, italic, underline and alignment (but an empty paragraph's), and that
    // writes itself again: one p per paragraph, one font per run.
    static std::string Write(const StyledText& text);
    // The text with &, <, > and " as entities.
    static std::string Escape(const std::u32string& text);
    static std::string Escape(std::string_view utf8);
};

}  // namespace kestrel::platform
