#include "display/tree/ProxyDisplayObject.h"

#include "display/render/Render2D.h"

namespace kestrel {

DisplayObject* ProxyDisplayObject::shown() const {
    DisplayObject* target = target_.get();
    return target && !target->disposed() ? target : nullptr;
}

void ProxyDisplayObject::prerender(Render2D& render) {
    if (DisplayObject* target = shown())
        render.prerender(target);
}

void ProxyDisplayObject::doOwnRender(Render2D& render) {
    if (DisplayObject* target = shown())
        target->render(render);
}

void ProxyDisplayObject::updateOwnAABB(AABB& box) {
    if (DisplayObject* target = shown()) {
        target->precomputeTree();
        box.copyFrom(target->getPrecomputedAABB());
    }
}

}  // namespace kestrel
