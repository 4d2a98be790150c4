/*
 * Pairs a pooled chest object with a new chest view and a borrowed cover pointer; Make sets these
 * up, and dispose clears the object and returns it for reuse.
 */
#include "match3/game/field/tile/chest/ChestObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/game/field/tile/chest/ChestView.h"
#include "utils/FreeList.h"

namespace match3 {

ChestObject* ChestObject::Make(CoverChest& cover) {
    ChestView* view = ChestView::Make();
    ChestObject* object = kestrel::FreeList<ChestObject>::Shared().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    return object;
}

void ChestObject::dispose() {
    if (!kestrel::FreeList<ChestObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    // The cover must stay alive for as long as cover() is used; the pooled object keeps no pointer
    // to it.
    cover_ = nullptr;
    kestrel::FreeList<ChestObject>::Shared().Give(this);
}

}  // namespace match3
