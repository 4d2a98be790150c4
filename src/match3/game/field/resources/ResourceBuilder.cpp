/*
 * Turns short symbol names into templates or instances, with findTemplate as the one walk over the
 * theme chain that every lookup by short name ends in. getTemplate adds the warning and the
 * fallback to it, createObject instantiates that answer, and the effect calls put a cache in
 * front. The collection is held by raw pointer, so it must outlive the lookups.
 */
#include "match3/game/field/resources/ResourceBuilder.h"

#include "display/atlas/DisplayCollection.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "shell/ApplicationContext.h"

namespace match3 {

void ResourceBuilder::initialize(kestrel::ApplicationContext& context) {
    // Tested before any member is assigned, so a failed call leaves the builder as it was.
    if (!context.display())
        throw kestrel::Error(
            "ResourceBuilder::initialize: the application context has no "
            "display collection (it is not initialised)");
    display_ = context.display();
    // A missing fallback is reported by the collection, which then answers its empty symbol.
    missingTemplate_ = display_->getTemplate(MissingSymbol);
}

kestrel::DisplayTemplatePtr ResourceBuilder::findTemplate(const std::string& name) const {
    if (!display_)
        throw kestrel::Error("ResourceBuilder: lookup of \"" + name + "\" before initialize");
    // The current theme is read at each call, so a theme change affects later lookups but not
    // effects already cached.
    for (const Match3Theme* theme = &Match3ThemeRegistry::Current(); theme; theme = theme->parent) {
        std::string full = theme->resourceSuffix.empty()
                               ? "GameField." + name
                               : "GameField_" + theme->resourceSuffix + "." + name;
        // Told before the search, so the listener hears the names that miss as well.
        if (listener_)
            listener_(full);
        if (auto found = display_->findTemplate(full))
            return found;
    }
    return nullptr;
}

kestrel::DisplayTemplatePtr ResourceBuilder::getTemplate(const std::string& name) const {
    if (auto found = findTemplate(name))
        return found;
    kestrel::Log.warning("GameResources", "Missing symbol: $(name)",
                         kestrel::Record{{"name", name}});
    return missingTemplate_;
}

kestrel::DisplayObjectRef ResourceBuilder::createObject(const std::string& name) const {
    return getTemplate(name)->createInstance();
}

kestrel::DisplayObjectRef ResourceBuilder::createObjectIfExists(const std::string& name) const {
    auto found = findTemplate(name);
    return found ? found->createInstance() : kestrel::DisplayObjectRef();
}

const kestrel::DisplayTemplatePtr& ResourceBuilder::getEffect(const std::string& name) {
    auto found = effects_.find(name);
    // The fallback is cached like a real effect, which keeps the warning single. The returned
    // reference stays valid as the map grows, since rehashing an unordered_map does not move its
    // elements.
    if (found == effects_.end())
        found = effects_.emplace(name, getTemplate("Effects." + name)).first;
    return found->second;
}

kestrel::DisplayObjectRef ResourceBuilder::createEffect(const std::string& name) {
    return getEffect(name)->createInstance();
}

}  // namespace match3
