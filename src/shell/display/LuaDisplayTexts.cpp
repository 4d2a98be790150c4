/*
 * Turns a text key with variables into localised markup and finds the reading direction of the
 * current locale. KeyedMarkup escapes the variables first, then looks up the key.
 */
#include "error/Error.h"
#include "platform/text/TextMarkup.h"
#include "shell/display/LuaDisplayMethods.h"
#include "text/TextManager.h"

namespace kestrel {

// Variable values come from players and servers: as markup they could restyle or hide the
// text, so they are shown as written.
Value luadisplay::EscapeVariables(const Value& value) {
    if (value.isString())
        return Value(platform::TextMarkup::Escape(value.asString()));
    if (value.isRecord()) {
        auto escaped = std::make_shared<Record>();
        // Builds new containers, so the caller's are not changed; record keys are kept unescaped.
        for (const auto& [key, item] : *value.asRecord())
            escaped->set(key, EscapeVariables(item));
        return Value(escaped);
    }
    if (value.isArray()) {
        auto escaped = std::make_shared<ValueArray>();
        for (const Value& item : *value.asArray())
            escaped->push_back(EscapeVariables(item));
        return Value(escaped);
    }
    return value;
}

const TextDirection& luadisplay::CurrentDirection() {
    TextManager& texts = TextManager::Instance();
    if (texts.getLocaleID().empty())
        return TextDirection::LTR;
    // A locale that cannot be fetched falls back to left to right, as does an empty locale ID.
    try {
        return texts.getLocale().direction();
    } catch (const Error&) {
        return TextDirection::LTR;
    }
}

std::optional<std::string> luadisplay::KeyedMarkup(const std::string& text,
                                                   const Value& variables) {
    if (!text.starts_with("#"))
        return std::nullopt;
    const Value escaped = EscapeVariables(variables);
    // vars points into escaped, which must live through the lookup. Variables that are not a
    // record are left out, and a missing key gives empty markup.
    const Record* vars = escaped.isRecord() ? escaped.asRecord().get() : nullptr;
    return LocalizedText(text.substr(1), vars).value_or("");
}

}  // namespace kestrel
