#pragma once
// Told when its request for a shared resource is granted or cancelled. Both calls come from
// the asynchronous queue or from cancel(), never from inside the request() that asked.

#include "promise/SharedResourceRequest.h"
#include "promise/SharedResourceSlot.h"

namespace kestrel {

class SharedResource;

class IResourceConsumer {
public:
    virtual ~IResourceConsumer() = default;
    // The consumer now holds the slot and releases it exactly once.
    virtual void onResourceAcquired(SharedResource& resource, const SharedResourceRequest& request,
                                    SharedResourceSlot slot) = 0;
    virtual void onResourceRequestCanceled(SharedResource& resource,
                                           const SharedResourceRequest& request) = 0;
};

}  // namespace kestrel
