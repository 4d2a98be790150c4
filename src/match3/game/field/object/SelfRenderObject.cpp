/*
 * Lets one object draw several parts: each proxy carries its part number as the custom id, and
 * render passes that number on to renderSelf.
 */
#include "match3/game/field/object/SelfRenderObject.h"

#include "match3/game/field/view/ObjectViewProxy.h"

namespace match3 {

void SelfRenderObject::createSelfView(int32_t id, int32_t layer) {
    ObjectViewProxy* proxy = ObjectViewProxy::Make(this, layer);
    proxy->setCustomID(id);
    addView(*proxy);
}

void SelfRenderObject::render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) {
    renderSelf(proxy.customID(), field, render);
}

void SelfRenderObject::renderSelf(int32_t, GameField*, kestrel::Render2D&) {}

}  // namespace match3
