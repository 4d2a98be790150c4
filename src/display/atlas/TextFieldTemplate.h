#pragma once
// A text field symbol: every instance is a Text over the template's one style, so a change to
// the style (its format, line breaks or wrap) reaches every text made from the symbol.

#include <optional>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/text/TextStyle.h"

namespace kestrel {

class TextFieldTemplate final : public DisplayTemplate {
public:
    // Raises for a null style.
    TextFieldTemplate(TextStylePtr format, std::optional<std::string> defaultText, double width,
                      double height);

    // A Text over `format` (shared), `width`, `height` and `defaultText`.
    DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<AtlasPtr>&) const override {}

    const TextStylePtr format;
    const std::optional<std::string> defaultText;
    const double width, height;
};

}  // namespace kestrel
