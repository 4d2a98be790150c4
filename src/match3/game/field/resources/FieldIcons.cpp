/*
 * Finds icons by symbol name, keeps one shared instance of each, and asks for the library behind
 * it to be loaded. The load requests are held until this object ends.
 */
#include "match3/game/field/resources/FieldIcons.h"

#include <algorithm>

#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/ApplicationContext.h"

namespace match3 {

FieldIcons::~FieldIcons() {
    // requests_ holds each tag once, with one request added for it, so one removal balances it.
    for (const std::shared_ptr<kestrel::ResourceTag>& tag : requests_)
        tag->removeLoadRequest();
}

kestrel::DisplayObject* FieldIcons::get(const std::string& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end())
        return found->second.get();
    kestrel::DisplayObjectRef picture;
    if (resources_.display) {
        if (kestrel::DisplayTemplatePtr symbol = resources_.display->findTemplate(name)) {
            picture = symbol->createInstance();
            request(name);
        }
    }
    // A null picture is stored too, so a name that was not found is not searched for again. The
    // map keeps ownership of what is returned.
    return pictures_.emplace(name, std::move(picture)).first->second.get();
}

void FieldIcons::request(const std::string& name) {
    // The library is the part before the last dot: "a.b.icon" asks for "a.b".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || !resources_.applicationContext)
        return;
    kestrel::ResourceTagSet* tags = resources_.applicationContext->tags();
    std::shared_ptr<kestrel::ResourceTag> tag = tags ? tags->findTag(name.substr(0, dot)) : nullptr;
    // One request a library, however many of its symbols are shown.
    if (!tag || std::find(requests_.begin(), requests_.end(), tag) != requests_.end())
        return;
    tag->addLoadRequest();
    requests_.push_back(std::move(tag));
}

}  // namespace match3
