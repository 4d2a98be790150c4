#include "match3/game/field/resources/FieldIcons.h"

#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/ApplicationContext.h"

namespace match3 {

FieldIcons::~FieldIcons() {
    for (const std::shared_ptr<kestrel::ResourceTag>& tag : requests_)
        tag->removeLoadRequest();
}

kestrel::DisplayObject* FieldIcons::get(const std::string& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end())
        return found->second.get();
    request(name);
    kestrel::DisplayObjectRef picture;
    if (resources_.display) {
        if (kestrel::DisplayTemplatePtr symbol = resources_.display->findTemplate(name))
            picture = symbol->createInstance();
    }
    return pictures_.emplace(name, std::move(picture)).first->second.get();
}

void FieldIcons::request(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || !resources_.applicationContext)
        return;
    kestrel::ResourceTagSet* tags = resources_.applicationContext->tags();
    std::shared_ptr<kestrel::ResourceTag> tag = tags ? tags->findTag(name.substr(0, dot)) : nullptr;
    if (!tag)
        return;
    tag->addLoadRequest();
    requests_.push_back(std::move(tag));
}

}  // namespace match3
