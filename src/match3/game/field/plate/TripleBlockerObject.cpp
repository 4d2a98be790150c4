/*
 * Takes plate objects with a triple-blocker view from a shared free list, ties them to a renderer
 * and a view, and gives them back on disposal.
 */
#include "match3/game/field/plate/TripleBlockerObject.h"

#include "error/Error.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TripleBlockerObject>& Pool() {
    return kestrel::FreeList<TripleBlockerObject>::Shared();
}

}  // namespace

TripleBlockerObject* TripleBlockerObject::Make(BorderTileRenderer& renderer,
                                               TripleBlockerView& view) {
    TripleBlockerObject* object = Pool().Take();
    object->initializePlate(renderer, view);
    return object;
}

TripleBlockerView* TripleBlockerObject::tripleView() const {
    // The cast is unchecked and relies on Make accepting nothing but a TripleBlockerView.
    return static_cast<TripleBlockerView*>(view());
}

void TripleBlockerObject::dispose() {
    // Checked before destroy, so a second dispose throws instead of putting the object on the free
    // list twice.
    if (!kestrel::FreeList<TripleBlockerObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
