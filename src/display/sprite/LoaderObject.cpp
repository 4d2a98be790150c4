/*
 * Pairs the tag's addLoadRequest with one removeLoadRequest, made by dispose or the destructor,
 * whichever comes first.
 */
#include "display/sprite/LoaderObject.h"

#include "error/Error.h"

namespace kestrel {

LoaderObject::LoaderObject(std::shared_ptr<ResourceTag> tag) : tag_(std::move(tag)) {
    if (!tag_)
        return;
    tag_->addLoadRequest();
    requested_ = true;
}

LoaderObject::~LoaderObject() {
    releaseRequest();
}

void LoaderObject::releaseRequest() {
    if (!requested_)
        return;
    // Cleared before the call, so a nested release does nothing.
    requested_ = false;
    tag_->removeLoadRequest();
}

void LoaderObject::dispose() {
    if (disposed())
        throw Error("double DisplayObject dispose");
    releaseRequest();
    DisplayObject::dispose();
}

}  // namespace kestrel
