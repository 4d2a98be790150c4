/*
 * Makes, draws and pools the top of an ice cream block. The picture belongs to the field's
 * resources and is fetched at each draw, so the object itself holds no picture, and without a
 * field it draws nothing.
 */
#include "match3/game/field/tile/icecream/IceCreamTopObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/icecream/IceCreamBaseObject.h"
#include "match3/game/field/tile/icecream/IceCreamResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

IceCreamTopObject* IceCreamTopObject::Make(GameField&) {
    IceCreamTopObject* top = kestrel::FreeList<IceCreamTopObject>::Shared().Take();
    // A reused object can still carry the flag from its last dispose, which would make the next
    // one throw.
    top->disposed_ = false;
    top->initializeBaseObject();
    top->createSelfView(0, SortLayer::CoverIceCreamTop);
    return top;
}

void IceCreamTopObject::renderSelf(int32_t, GameField* field, kestrel::Render2D& render) {
    if (field != nullptr)
        DrawIceCreamPart(render, field->resources.iceCreamResources().top.get(), nullptr,
                         BaseOffsetX, BaseOffsetY, 1);
}

void IceCreamTopObject::dispose() {
    if (!kestrel::FreeList<IceCreamTopObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    // Set before destroy, so that a dispose reached again from inside it throws and the object
    // enters the free list once.
    disposed_ = true;
    destroy();
    kestrel::FreeList<IceCreamTopObject>::Shared().Give(this);
}

}  // namespace match3
