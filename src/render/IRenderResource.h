#pragma once
// What holds data inside the GPU context registers with the render device, drops its handles
// when the context is lost and builds them again when a new one is acquired.

#include "data/Value.h"
#include "promise/IPromise.h"

namespace kestrel {

class RenderDevice;

class IRenderResource {
public:
    virtual ~IRenderResource() = default;
    // The device holds a new context; a promise that settles when the resource is ready, or
    // null when there is nothing to wait for.
    virtual PromisePtr on_context_acquired(RenderDevice& device) = 0;
    // The context is gone: its handles are dead and may only be released.
    virtual void on_context_lost(RenderDevice& device) = 0;
};

class IRenderDeviceStateObserver : public IRenderResource {
public:
    // Every promise of the latest acquisition has settled and the device is still active.
    virtual void on_context_restored(RenderDevice& device) = 0;
    // Requesting a context failed.
    virtual void on_context_error(RenderDevice& device, const Value& error) = 0;
};

}  // namespace kestrel
