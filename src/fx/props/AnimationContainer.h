#pragma once
// A display node with its own animator: before every render its transform and alpha are
// rewritten from the animator, so changes made to them directly do not last.

#include "display/tree/DisplayObject.h"

namespace kestrel {

class ObjectAnimator;

class AnimationContainer : public DisplayObject {
public:
    // Null once the container is disposed.
    ObjectAnimator* getAnimator() const { return animator_; }

    // Always among the nodes with updates; the update itself does nothing.
    bool hasOwnUpdate() const override { return true; }
    void prerender(Render2D& render) override;
    // The animator back to its pool, then the node.
    void dispose() override;

protected:
    // The animator starts from the fresh node: position 0, scale 1, angle 0 and its alpha.
    AnimationContainer();
    ~AnimationContainer() override;
    friend class DisplayObject;

private:
    void releaseAnimator();

    ObjectAnimator* animator_;
};

}  // namespace kestrel
