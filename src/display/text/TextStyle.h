#pragma once
// The settings many texts share, held by reference: line breaks, wrap, the default format and
// the vertical placement. The format is an object of its own, so a style can share one with
// a registered text format (a bundle's text field does): a change to that format reaches
// every text made from the style afterwards.

#include <memory>

#include "display/text/VerticalAlign.h"
#include "platform/text/TextFormat.h"

namespace kestrel {

class TextStyle {
public:
    bool multiline = true;
    bool wordWrap = true;
    std::shared_ptr<platform::TextFormat> format = std::make_shared<platform::TextFormat>();
    const VerticalAlign* vAlign = &VerticalAlign::Center;

    // The 18 properties: align, blockIndent, bold, bullet, color, font, indent, italic,
    // kerning, leading, leftMargin, letterSpacing, rightMargin, size, tabStops, target,
    // underline and url.
    static void CopyFormatTo(const platform::TextFormat& from, platform::TextFormat& to);
    // The parent's format (through CopyFormatTo, into this style's own format object),
    // vertical placement, multi-line and wrap.
    void copyFrom(const TextStyle& parent);
};

using TextStylePtr = std::shared_ptr<TextStyle>;

}  // namespace kestrel
