#pragma once
// One locale's table of parsed texts. A lookup never fails: an id without a text gets a
// placeholder "%id%" (with one warning), which stays its text: adding a text for that id
// later is a duplicate, as for any other text.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/Locale.h"
#include "text/TextTranslation.h"

namespace kestrel {

class Localization {
public:
    // References between texts nest at most this deep.
    static constexpr size_t MaxReferenceDepth = 64;

    explicit Localization(const Locale& locale) : locale_(locale) {}

    const Locale& getLocale() const { return locale_; }
    const PluralizeRules& pluralRules() const { return locale_.pluralRules(); }

    // Parses the text and stores it under the id. An id that already has a text (a
    // placeholder included) raises "duplicate_text"; a template error raises TextParseError;
    // either way nothing is stored.
    void add(const std::string& id, std::string_view text);
    // The id's text, or its placeholder (made and warned about on the first request).
    std::shared_ptr<TextTranslation> getText(const std::string& id);
    bool hasText(const std::string& id) const { return texts_.count(id) != 0; }

private:
    friend class TextTranslation;

    const Locale& locale_;
    std::unordered_map<std::string, std::shared_ptr<TextTranslation>> texts_;
    std::vector<const std::string*> evaluating_;  // ids whose texts are being evaluated
};

}  // namespace kestrel
