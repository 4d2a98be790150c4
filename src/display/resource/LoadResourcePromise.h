#pragma once
// The readiness of one resource as a promise: resolved with true at once when the resource is
// ready, else at its first change to ready. It never rejects; while it waits it keeps itself
// alive (the resource's listener list does not own it).

#include <memory>

#include "display/resource/ILoadableResource.h"
#include "promise/Promise.h"

namespace kestrel {

class LoadResourcePromise : public ILoadableResourceListener {
public:
    static std::shared_ptr<LoadResourcePromise> Make(ILoadableResource& resource);
    const PromisePtr& getPromise() const { return promise_; }

    void onStatusChanged(ILoadableResource& resource, const LoadableResourceStatus* oldStatus,
                         const LoadableResourceStatus* newStatus) override;

private:
    LoadResourcePromise() = default;
    PromisePtr promise_ = Promise::Create();
    std::shared_ptr<LoadResourcePromise> self_;
};

}  // namespace kestrel
