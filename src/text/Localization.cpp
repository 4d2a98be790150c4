#include "text/Localization.h"

#include "error/KestrelError.h"
#include "log/Logger.h"

namespace kestrel {

void Localization::add(const std::string& id, std::string_view text) {
    auto found = texts_.find(id);
    if (found != texts_.end() && !found->second->isPlaceholder())
        throw KestrelError("duplicate_text", "Duplicate text for id=$(id)",
                           std::make_shared<Record>(Record{{"id", id}}));
    auto translation = std::make_shared<TextTranslation>(*this, id, text);
    if (found != texts_.end())
        found->second = std::move(translation);
    else
        texts_.emplace(id, std::move(translation));
}

std::shared_ptr<TextTranslation> Localization::getText(const std::string& id) {
    auto found = texts_.find(id);
    if (found != texts_.end())
        return found->second;
    Log.warning("text", "No text for id=$(id)", Record{{"id", id}});
    auto placeholder = std::make_shared<TextTranslation>(*this, id, "%" + id + "%", true);
    placeholder->markPlaceholder();
    texts_.emplace(id, placeholder);
    return placeholder;
}

}  // namespace kestrel
