/*
 * Builds Text objects from one stored style, size and optional default text, having refused a null
 * style up front.
 */
#include "display/atlas/TextFieldTemplate.h"

#include "display/text/Text.h"
#include "error/Error.h"

namespace kestrel {

TextFieldTemplate::TextFieldTemplate(TextStylePtr style, std::optional<std::string> text, double w,
                                     double h)
    : format(std::move(style)), defaultText(std::move(text)), width(w), height(h) {
    // Tests the member, since the style argument has been moved from.
    if (!format)
        throw Error("text field template without a style");
}

DisplayObjectRef TextFieldTemplate::createInstance() const {
    return DisplayObject::Make<Text>(format, width, height, defaultText);
}

}  // namespace kestrel
