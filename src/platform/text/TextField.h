#pragma once
// A text field of the text engine: a box (width × height in field units, drawn at a scale of
// pixels per unit), word wrap and multi-line settings, a default format, styled content set
// as plain text or as markup (TextMarkup), drop-shadow filters, the measured extent of the
// laid-out text, and drawing into a premultiplied BGRA bitmap. Only the embedded fonts exist,
// so every field uses them. The layout is made on demand and kept until the content, the
// width or the wrap setting changes.
//
// Multi-line is kept for editors (which take a line break as input only when it is on); the
// content's own line breaks always show.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/DropShadowFilter.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace kestrel::platform {

class TextField {
public:
    double width() const { return width_; }
    double height() const { return height_; }
    void setWidth(double value);
    void setHeight(double value) { height_ = value; }
    double scale() const { return scale_; }
    void setScale(double value) { scale_ = value; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool value);
    bool multiline() const { return multiline_; }
    void setMultiline(bool value) { multiline_ = value; }

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    // Raises TextFormatError for an alignment other than left, center, right or justify.
    void setDefaultTextFormat(const TextFormat& format);

    // Content in the default format; "\r\n", "\r" and "\n" break paragraphs.
    void setText(const std::string& text);
    void setHtmlText(const std::string& markup);
    // The plain text, paragraphs separated by "\n".
    std::string text() const;
    std::string htmlText() const;
    const StyledText& content() const { return content_; }

    const std::vector<DropShadowFilter>& filters() const { return filters_; }
    void setFilters(std::vector<DropShadowFilter> filters) { filters_ = std::move(filters); }

    double textWidth() { return layout().textWidth; }
    double textHeight() { return layout().textHeight; }
    const TextLayout& layout();

    // Draws at the field's scale, over the bitmap's pixels (width × height × 4 bytes).
    void draw(uint8_t* bgra, int32_t width, int32_t height);

private:
    double width_ = 100, height_ = 100, scale_ = 1;
    bool wordWrap_ = false;
    bool multiline_ = false;
    TextFormat defaultFormat_;
    StyledText content_;
    std::vector<DropShadowFilter> filters_;
    std::optional<TextLayout> layout_;
};

// The runtime's text-direction setting. The engine takes each run's direction from its
// script, so a direction changes no layout and the setting does nothing.
class TextFieldUtils {
public:
    static void SetDirection(const std::string& direction);
};

}  // namespace kestrel::platform
