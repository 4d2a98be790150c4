#pragma once
// A multi-view object whose views are proxies numbered by the subclass, so that one object
// draws several parts at different sort layers.

#include <cstdint>

#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/view/IObjectViewDelegate.h"

namespace match3 {

class SelfRenderObject : public BaseFieldObject, public IObjectViewDelegate {
public:
    // Draws the part numbered by the proxy's custom id.
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) final;

protected:
    SelfRenderObject() = default;

    // A proxy at the layer, drawn by this object as part `id`.
    void createSelfView(int32_t id, int32_t layer);
    // Draws nothing by default.
    virtual void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render);
};

}  // namespace match3
