#pragma once
// The nodes collected by an update walk and their time steps, updated in collection order by
// perform and then emptied for the next walk. A list in use by perform refuses to be added to
// or performed again ("DisplayObjectUpdateList in use"): it would update nodes twice or lose
// them.

#include <vector>

#include "display/tree/DisplayObject.h"

namespace kestrel {

class DisplayObjectUpdateList {
public:
    void add(DisplayObject* node, double dt);
    void perform();
    size_t size() const { return nodes_.size(); }

    // Advances node by dt into the shared list and performs it; node's own rate is not applied.
    static void Update(DisplayObject* node, double dt);

private:
    void refuseWhilePerforming() const;

    std::vector<DisplayObjectRef> nodes_;
    std::vector<double> steps_;
    bool performing_ = false;
};

}  // namespace kestrel
