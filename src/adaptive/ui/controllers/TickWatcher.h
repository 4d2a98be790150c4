#pragma once
// A display node without drawing or hit area that asks for an update every frame and hands it
// to its controller. It is updated whenever the display tree's update reaches its parent, so
// only while every node above it is visible. A watcher disposed from outside (with its
// parent's subtree) tells its controller, which forgets it.

#include <functional>

#include "display/tree/DisplayObject.h"

namespace kestrel {

class TickWatcher final : public DisplayObject {
public:
    TickWatcher(std::function<void(double)> tick, std::function<void()> gone)
        : tick_(std::move(tick)), gone_(std::move(gone)) {}

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void dispose() override;
    // Forgets the controller's functions, so that nothing is called any more.
    void detachController();
    // Takes a controller's watcher (if it has one) out of the tree and empties the reference.
    static void Drop(DisplayRef<TickWatcher>& watcher);

private:
    std::function<void(double)> tick_;
    std::function<void()> gone_;
};

}  // namespace kestrel
