#include "display/atlas/DisplayCollection.h"

#include "display/text/TextStyle.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace kestrel {

DisplayCollection::DisplayCollection()
    : null_(std::make_shared<NullDisplayTemplate>()),
      defaultFormat_(std::make_shared<platform::TextFormat>()) {}

void DisplayCollection::addTemplate(const std::string& name, DisplayTemplatePtr symbol) {
    if (!symbol)
        throw Error("addTemplate of a null template for \"" + name + "\"");
    templates_[name] = std::move(symbol);
}

DisplayObjectRef DisplayCollection::create(const std::string& name) {
    return getTemplate(name)->createInstance();
}

DisplayTemplatePtr DisplayCollection::findTemplate(const std::string& name) const {
    auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : found->second;
}

// An empty prefix matches every name. The matches arrive in ascending order, so the end of the
// output is the right hint for each insertion.
std::map<std::string, DisplayTemplatePtr> DisplayCollection::findPrefixedTemplates(
    const std::string& prefix) const {
    std::map<std::string, DisplayTemplatePtr> out;
    // The names with the prefix lie together from its lower bound on.
    for (auto it = templates_.lower_bound(prefix);
         it != templates_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.emplace_hint(out.end(), it->first, it->second);
    return out;
}

DisplayTemplatePtr DisplayCollection::getTemplate(const std::string& name) {
    auto [it, added] = templates_.try_emplace(name, null_);
    if (added)
        Log.warning("Display", "Missing symbol '$(name)'", Record{{"name", name}});
    return it->second;
}

void DisplayCollection::addTextFormat(const std::string& name, TextFormatPtr format) {
    if (!format)
        throw Error("addTextFormat of a null format for \"" + name + "\"");
    // Copies the contents and not the pointer, since defaultFormat_ may already be in use under
    // other names. The map entry stored below remains the caller's own object.
    if (name == "Text.Default")
        TextStyle::CopyFormatTo(*format, *defaultFormat_);
    formats_[name] = std::move(format);
}

TextFormatPtr DisplayCollection::getTextFormat(const std::string& name) {
    auto [it, added] = formats_.try_emplace(name, defaultFormat_);
    if (added)
        Log.warning("Display", "Missing text format '$(name)'", Record{{"name", name}});
    return it->second;
}

TextFormatPtr DisplayCollection::findTextFormat(const std::string& name) const {
    auto found = formats_.find(name);
    return found == formats_.end() ? nullptr : found->second;
}

}  // namespace kestrel
