#pragma once
// A parsed text of a localization. Evaluating it follows references to other texts of the
// same localization; a reference back to a text already being evaluated fails with
// "text_reference_cycle" naming the chain, and a chain deeper than the localization's bound
// with "text_reference_depth".

#include <string>
#include <string_view>

#include "text/node/TextNode.h"

namespace kestrel {

class TextTranslation {
public:
    // plain: the text is kept as it is, unparsed. Raises TextParseError.
    TextTranslation(Localization& localization, std::string id, std::string_view text,
                    bool plain = false);

    const std::string& id() const { return id_; }

    std::string toString(const Record* vars);

private:
    Localization& localization_;
    std::string id_;
    TextNodePtr root_;
};

}  // namespace kestrel
