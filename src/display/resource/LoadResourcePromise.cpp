/*
 * Make either resolves the promise at once or subscribes, and onStatusChanged ends that
 * subscription before it resolves.
 */
#include "display/resource/LoadResourcePromise.h"

namespace kestrel {

std::shared_ptr<LoadResourcePromise> LoadResourcePromise::Make(ILoadableResource& resource) {
    std::shared_ptr<LoadResourcePromise> made(new LoadResourcePromise());
    if (resource.getStatus() == LoadableResourceStatus::Ready()) {
        made->promise_->resolve(true);
        return made;
    }
    made->self_ = made;
    resource.subscribe(made.get());
    return made;
}

void LoadResourcePromise::onStatusChanged(ILoadableResource& resource,
                                          const LoadableResourceStatus*,
                                          const LoadableResourceStatus* newStatus) {
    if (newStatus != LoadableResourceStatus::Ready() || !self_)
        return;
    // Moving self_ to a local keeps the object alive until this call returns, and a repeated
    // notification finds self_ empty and does nothing.
    std::shared_ptr<LoadResourcePromise> keep = std::move(self_);
    resource.unsubscribe(this);
    promise_->resolve(true);
}

}  // namespace kestrel
