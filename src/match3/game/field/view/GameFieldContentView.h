#pragma once
// The display node of a field's content: its own drawing is the view container's frame pass
// (prerender, re-sort, draw), followed by the node's children. While clipping is on, all of it
// is cut to the clip rectangle, given in the node's own coordinates (world pixels). It draws
// nothing of its own before it is given a container.

#include "display/tree/DisplayObject.h"
#include "math/AABB.h"

namespace match3 {

class ViewContainer;

class GameFieldContentView : public kestrel::DisplayObject {
public:
    GameFieldContentView() = default;

    void initialize(ViewContainer& container) { container_ = &container; }
    ViewContainer* viewContainer() const { return container_; }
    void setViewContainer(ViewContainer* container) { container_ = container; }
    void setClipRect(const kestrel::AABB& rect) { clipRect_.copyFrom(rect); }
    const kestrel::AABB& clipRect() const { return clipRect_; }
    void setClipping(bool clipping) { clipping_ = clipping; }
    // Views that manage the stencil themselves ask this to leave the clip intact.
    bool isClipping() const { return clipping_; }

    void render(kestrel::Render2D& render) override;
    void doOwnRender(kestrel::Render2D& render) override;

private:
    ViewContainer* container_ = nullptr;
    bool clipping_ = false;
    kestrel::AABB clipRect_;
};

}  // namespace match3
