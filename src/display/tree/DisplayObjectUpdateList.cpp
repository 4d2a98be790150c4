#include "display/tree/DisplayObjectUpdateList.h"

#include "error/Error.h"

namespace kestrel {

void DisplayObjectUpdateList::refuseWhilePerforming() const {
    if (performing_)
        throw Error("DisplayObjectUpdateList in use");
}

void DisplayObjectUpdateList::add(DisplayObject* node, double dt) {
    refuseWhilePerforming();
    nodes_.emplace_back(node);
    steps_.push_back(dt);
}

void DisplayObjectUpdateList::perform() {
    refuseWhilePerforming();
    performing_ = true;
    // Emptied even when an update raises, so the next walk does not update stale nodes.
    struct Reset {
        DisplayObjectUpdateList& list;
        ~Reset() {
            list.nodes_.clear();
            list.steps_.clear();
            list.performing_ = false;
        }
    } reset{*this};
    for (size_t i = 0; i < nodes_.size(); ++i) {
        DisplayObject* node = nodes_[i].get();
        if (!node->disposed())
            node->update(steps_[i]);
    }
}

void DisplayObjectUpdateList::Update(DisplayObject* node, double dt) {
    static DisplayObjectUpdateList shared;
    node->advance(shared, dt);
    shared.perform();
}

}  // namespace kestrel
