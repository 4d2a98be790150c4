/*
 * Stores parsed texts by id and fills gaps on lookup, so getText can add to the table.
 */
#include "text/Localization.h"

#include "error/KestrelError.h"
#include "log/Logger.h"

namespace kestrel {

void Localization::add(const std::string& id, std::string_view text) {
    if (texts_.count(id) != 0)
        throw KestrelError("duplicate_text", "Duplicate text for id=$(id)",
                           std::make_shared<Record>(Record{{"id", id}}));
    texts_.emplace(id, std::make_shared<TextTranslation>(*this, id, text));
}

std::shared_ptr<TextTranslation> Localization::getText(const std::string& id) {
    auto found = texts_.find(id);
    if (found != texts_.end())
        return found->second;
    Log.warning("text", "No text for id=$(id)", Record{{"id", id}});
    // The last argument keeps the text unparsed; parsed, "%id%" would be a reference to itself and
    // end in a cycle error.
    auto placeholder = std::make_shared<TextTranslation>(*this, id, "%" + id + "%", true);
    texts_.emplace(id, placeholder);
    return placeholder;
}

}  // namespace kestrel
