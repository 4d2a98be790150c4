#pragma once
// A widget that shows a text laid out in its rectangle: each repaint gives the text child the
// widget's size.

#include <optional>
#include <string>

#include "adaptive/ui/Widget.h"
#include "display/text/Text.h"

namespace kestrel {

class TextWidget : public Widget {
public:
    Text& text() const { return *text_; }
    // The extent of the text laid out in width × height design units; the text keeps its size.
    void getTextBounds(double width, double height, AABB& bounds);

protected:
    // The text child starts at 1 × 1 with the default text (none allowed).
    TextWidget(TextStylePtr style, std::optional<std::string> defaultText);
    friend class DisplayObject;

    void repaint(double width, double height) override;

private:
    DisplayRef<Text> text_;
};

}  // namespace kestrel
