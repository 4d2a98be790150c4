/*
 * Groups resources under one status by counting the ready entries. Members report through
 * onStatusChanged, evaluate compares the count with the number of entries, and the tag's own
 * status change carries the result to the tags above. Links run both ways: a tag owns its members,
 * while members that are tags keep plain pointers to their parents, which serve the depth check
 * and must be removed before a parent dies.
 */
#include "display/resource/ResourceTag.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "display/resource/LoadResourcePromise.h"
#include "error/KestrelError.h"

namespace kestrel {

ResourceTag::ResourceTag(std::string name) : name_(std::move(name)), userName_(name_) {}

ResourceTag::~ResourceTag() {
    for (const LoadableResourcePtr& resource : resources_) {
        resource->unsubscribe(this);
        if (auto* tag = dynamic_cast<ResourceTag*>(resource.get())) {
            // Erases one parent entry for each member entry, matching the one that addResource
            // pushed.
            auto found = std::find(tag->parents_.begin(), tag->parents_.end(), this);
            if (found != tag->parents_.end())
                tag->parents_.erase(found);
        }
    }
}

// Climbs one level of parents at a time, so the last level that is not empty gives the longest
// chain. Duplicates are dropped within a level only: if A holds B and this tag, and B holds this
// tag, A is met at levels 1 and 2 and the result is 2.
int32_t ResourceTag::depthAbove() const {
    std::vector<const ResourceTag*> level{this}, next;
    int32_t depth = 0;
    for (;;) {
        next.clear();
        std::unordered_set<const ResourceTag*> seen;
        for (const ResourceTag* tag : level)
            for (const ResourceTag* parent : tag->parents_)
                if (seen.insert(parent).second)
                    next.push_back(parent);
        if (next.empty() || depth > MaxNesting)
            return depth;
        ++depth;
        level.swap(next);
    }
}

// Heights only grow. A parent is visited again only when its child rose, so a branch that is
// already high enough ends the climb there.
void ResourceTag::raiseHeight(int32_t height) {
    std::vector<std::pair<ResourceTag*, int32_t>> stack{{this, height}};
    while (!stack.empty()) {
        auto [tag, h] = stack.back();
        stack.pop_back();
        if (h <= tag->height_)
            continue;
        tag->height_ = h;
        for (ResourceTag* parent : tag->parents_)
            stack.push_back({parent, h + 1});
    }
}

bool ResourceTag::reaches(const ILoadableResource* resource) const {
    // Whether this tag lies at or below the resource; each tag is walked once.
    std::vector<const ILoadableResource*> stack{resource};
    std::unordered_set<const ILoadableResource*> seen{resource};
    while (!stack.empty()) {
        const ILoadableResource* next = stack.back();
        stack.pop_back();
        if (next == this)
            return true;
        const auto* tag = dynamic_cast<const ResourceTag*>(next);
        if (!tag)
            continue;
        for (const LoadableResourcePtr& member : tag->resources_)
            if (seen.insert(member.get()).second)
                stack.push_back(member.get());
    }
    return false;
}

void ResourceTag::addResource(const LoadableResourcePtr& resource) {
    if (reaches(resource.get()))
        throw KestrelError("tag_cycle", "Tag $(tag) would contain itself through $(member)",
                           std::make_shared<Record>(
                               Record{{"tag", describe()}, {"member", resource->describe()}}));
    auto* tag = dynamic_cast<ResourceTag*>(resource.get());
    // Counts the links above, the new link and those below: 63 above and a member of height 0 make
    // 64 and pass, height 1 makes 65 and is refused.
    if (tag && depthAbove() + 1 + tag->height_ > MaxNesting)
        throw KestrelError(
            "tag_too_deep", "Tag $(tag) would nest tags more than $(max) deep through $(member)",
            std::make_shared<Record>(Record{
                {"tag", describe()}, {"max", MaxNesting}, {"member", resource->describe()}}));
    resource->subscribe(this);
    if (tag) {
        tag->parents_.push_back(this);
        raiseHeight(tag->height_ + 1);
    }
    // Read before the request below: a member that turns ready during addLoadRequest is counted by
    // onStatusChanged, and reading its status afterwards would count it twice.
    if (resource->getStatus() == LoadableResourceStatus::Ready())
        ++readyResources_;
    if (isLoadRequested())
        resource->addLoadRequest();
    resources_.push_back(resource);
    evaluate();
}

PromisePtr ResourceTag::getLoadPromise() {
    return LoadResourcePromise::Make(*this)->getPromise();
}

void ResourceTag::load() {
    for (size_t i = 0; i < resources_.size(); ++i)
        resources_[i]->addLoadRequest();
    evaluate();
}

void ResourceTag::unload() {
    for (size_t i = 0; i < resources_.size(); ++i)
        resources_[i]->removeLoadRequest();
    evaluate();
}

void ResourceTag::onStatusChanged(ILoadableResource&, const LoadableResourceStatus* oldStatus,
                                  const LoadableResourceStatus* newStatus) {
    if (oldStatus == LoadableResourceStatus::Ready())
        --readyResources_;
    if (newStatus == LoadableResourceStatus::Ready())
        ++readyResources_;
    evaluate();
}

// An empty tag compares 0 with 0 and is therefore ready as soon as it is evaluated, for example at
// its first request.
void ResourceTag::evaluate() {
    bool ready = static_cast<size_t>(readyResources_) == resources_.size();
    changeStatus(ready ? LoadableResourceStatus::Ready() : LoadableResourceStatus::Released());
}

}  // namespace kestrel
