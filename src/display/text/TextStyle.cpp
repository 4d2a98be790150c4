/*
 * Copies text settings from one style to another by value. The copy overwrites what the target
 * held and merges nothing.
 */
#include "display/text/TextStyle.h"

namespace kestrel {

void TextStyle::CopyFormatTo(const platform::TextFormat& from, platform::TextFormat& to) {
    to.align = from.align;
    to.blockIndent = from.blockIndent;
    to.bold = from.bold;
    to.bullet = from.bullet;
    to.color = from.color;
    to.font = from.font;
    to.indent = from.indent;
    to.italic = from.italic;
    to.kerning = from.kerning;
    to.leading = from.leading;
    to.leftMargin = from.leftMargin;
    to.letterSpacing = from.letterSpacing;
    to.rightMargin = from.rightMargin;
    to.size = from.size;
    to.tabStops = from.tabStops;
    to.target = from.target;
    to.underline = from.underline;
    to.url = from.url;
}

void TextStyle::copyFrom(const TextStyle& parent) {
    // Both format pointers must be non-null. Assigning the pointer instead would make later
    // changes to the parent's format show up in this style.
    CopyFormatTo(*parent.format, *format);
    vAlign = parent.vAlign;
    multiline = parent.multiline;
    wordWrap = parent.wordWrap;
}

}  // namespace kestrel
