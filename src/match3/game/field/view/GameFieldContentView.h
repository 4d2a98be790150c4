#pragma once
// The display node of a field's content: its own drawing is the view container's frame pass
// (prerender, re-sort, draw), followed by the node's children. It draws nothing before it is
// given a container.

#include "display/tree/DisplayObject.h"

namespace match3 {

class ViewContainer;

class GameFieldContentView : public kestrel::DisplayObject {
public:
    GameFieldContentView() = default;

    ViewContainer* viewContainer() const { return container_; }
    void setViewContainer(ViewContainer* container) { container_ = container; }

    void doOwnRender(kestrel::Render2D& render) override;

private:
    ViewContainer* container_ = nullptr;
};

}  // namespace match3
