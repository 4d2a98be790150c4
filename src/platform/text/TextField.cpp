/*
 * Holds a field's content and settings and passes them to the markup, layout and rasterizer code.
 * Setters that affect line breaking or content drop the cached layout, and layout() rebuilds it on
 * the next request. Scale and filters are applied only in draw, so changing them keeps the layout.
 */
#include "platform/text/TextField.h"

#include "platform/text/TextMarkup.h"
#include "platform/text/TextRasterizer.h"

namespace kestrel::platform {

void TextField::setWidth(double value) {
    if (value != width_)
        layout_.reset();
    width_ = value;
}

void TextField::setWordWrap(bool value) {
    if (value != wordWrap_)
        layout_.reset();
    wordWrap_ = value;
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // The check comes before the assignment, so a refused format leaves the old default in place.
    // Content already set keeps its formats.
    if (format.align && *format.align != "left" && *format.align != "center" &&
        *format.align != "right" && *format.align != "justify")
        throw TextFormatError("unknown text alignment '" + *format.align + "'");
    defaultFormat_ = format;
}

void TextField::setText(const std::string& text) {
    content_.clear();
    const std::u32string chars = DecodeUtf8(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        // Dropping the "\r" of a "\r\n" pair leaves one paragraph break instead of two; a lone
        // "\r" becomes "\n" below.
        if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n')
            continue;
        content_.append(chars[i] == U'\r' ? U'\n' : chars[i], defaultFormat_);
    }
    layout_.reset();
}

void TextField::setHtmlText(const std::string& markup) {
    content_ = TextMarkup::Parse(markup, defaultFormat_);
    layout_.reset();
}

std::string TextField::text() const {
    return EncodeUtf8(content_.chars);
}

std::string TextField::htmlText() const {
    return TextMarkup::Write(content_);
}

const TextLayout& TextField::layout() {
    if (!layout_)
        layout_ = TextLayout::Build(content_, width_, wordWrap_);
    // The reference is good only until a setter resets the layout.
    return *layout_;
}

void TextField::draw(uint8_t* bgra, int32_t width, int32_t height) {
    TextRasterizer::Draw(layout(), scale_, filters_, bgra, width, height);
}

void TextFieldUtils::SetDirection(const std::string&) {}

}  // namespace kestrel::platform
