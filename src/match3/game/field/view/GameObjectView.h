#pragma once
// A display object that carries its match screen's field resources, for the board's display
// objects that draw from them outside the view container. It neither owns nor reads them.

#include "display/tree/DisplayObject.h"

namespace match3 {

class GameFieldResources;

class GameObjectView : public kestrel::DisplayObject {
public:
    GameObjectView() = default;

    GameFieldResources* resources() const { return resources_; }
    void setResources(GameFieldResources* resources) { resources_ = resources; }

private:
    GameFieldResources* resources_ = nullptr;
};

}  // namespace match3
