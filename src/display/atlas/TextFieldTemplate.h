#pragma once
// A text field symbol. The text display object is not built yet, so its template is refused
// when it is made: a bundle holding text fields fails naming them rather than showing
// nothing in their place.

#include <optional>
#include <string>

#include "display/atlas/DisplayTemplate.h"

namespace kestrel {

class TextFieldTemplate final : public DisplayTemplate {
public:
    // Raises "text field templates are not built yet".
    TextFieldTemplate(std::optional<std::string> defaultText, double width, double height);

    DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<AtlasPtr>&) const override {}
};

}  // namespace kestrel
