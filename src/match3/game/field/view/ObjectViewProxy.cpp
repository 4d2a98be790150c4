/*
 * Recycles views through a process-wide free list and forwards their drawing to a delegate. Make
 * and dispose bracket each use, and a holder must drop its pointer after dispose, because the next
 * Make may hand out the same proxy.
 */
#include "match3/game/field/view/ObjectViewProxy.h"

#include "error/Error.h"
#include "match3/game/field/view/IObjectViewDelegate.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a holder that outlives the pool at exit can still give its proxy back.
kestrel::FreeList<ObjectViewProxy>& Pool() {
    return kestrel::FreeList<ObjectViewProxy>::Immortal();
}

}  // namespace

ObjectViewProxy* ObjectViewProxy::Make(IObjectViewDelegate* delegate, int32_t layer) {
    ObjectViewProxy* proxy = Pool().Take();
    proxy->initializeObjectView();
    proxy->delegate_ = delegate;
    // Initialising keeps the layer of the previous use, so it has to be set here.
    proxy->setSortLayer(layer);
    return proxy;
}

uint32_t ObjectViewProxy::GenerationOf(const ObjectViewProxy* proxy) {
    return kestrel::FreeList<ObjectViewProxy>::generationOf(proxy);
}

void ObjectViewProxy::dispose() {
    // Tested before destroy, so a refused second call changes nothing.
    if (!kestrel::FreeList<ObjectViewProxy>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    delegate_ = nullptr;
    Pool().Give(this);
}

void ObjectViewProxy::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (delegate_ != nullptr)
        delegate_->render(*this, field, render);
}

}  // namespace match3
