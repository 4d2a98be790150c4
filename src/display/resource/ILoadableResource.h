#pragma once
// Something that loads itself while load requests are outstanding and tells its listeners
// when it becomes ready or is released. Requests are counted: callers pair every
// addLoadRequest with one removeLoadRequest.

#include <memory>
#include <string>

#include "display/resource/LoadableResourceStatus.h"

namespace kestrel {

class ILoadableResource;

class ILoadableResourceListener {
public:
    virtual ~ILoadableResourceListener() = default;
    // oldStatus is null on the resource's first change.
    virtual void onStatusChanged(ILoadableResource& resource,
                                 const LoadableResourceStatus* oldStatus,
                                 const LoadableResourceStatus* newStatus) = 0;
};

class ILoadableResource {
public:
    virtual ~ILoadableResource() = default;
    virtual std::string describe() const = 0;
    virtual void addLoadRequest() = 0;
    virtual void removeLoadRequest() = 0;
    // The current status, or null before the first change.
    virtual const LoadableResourceStatus* getStatus() const = 0;
    // Listeners are held by identity and not owned; one subscribed twice is called twice.
    virtual void subscribe(ILoadableResourceListener* listener) = 0;
    virtual void unsubscribe(ILoadableResourceListener* listener) = 0;
    // Drops whatever the resource holds when the application reloads.
    virtual void reset() = 0;
};

using LoadableResourcePtr = std::shared_ptr<ILoadableResource>;

}  // namespace kestrel
