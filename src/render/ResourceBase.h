#pragma once
// A reference-counted GPU resource: it holds its data while at least one holder wants it and
// the device has a context, and runs one load state machine over load, unload, context
// changes and dispose.

#include <cstdint>

#include "promise/IPromise.h"
#include "render/IRenderResource.h"

namespace kestrel {

class ResourceBase : public IRenderResource {
public:
    static constexpr int32_t STATE_UNLOADED = 0, STATE_LOADING = 1, STATE_CANCEL_LOAD = 2,
                             STATE_RELOADING = 3, STATE_LOADED = 4, STATE_ERROR = 5,
                             STATE_DISPOSED = 6;

    explicit ResourceBase(RenderDevice& device);
    ~ResourceBase() override;

    // Adds a holder; a promise of true once the data is there, false when it is not.
    PromisePtr load();
    void unload();
    virtual void dispose();

    PromisePtr on_context_acquired(RenderDevice& device) override;
    void on_context_lost(RenderDevice& device) override;

    int32_t state() const { return state_; }
    int32_t refcount() const { return refcount_; }
    bool should_load() const;

protected:
    RenderDevice* device() const { return device_; }
    // A promise resolving with true when the data exists now, or rejected.
    virtual PromisePtr load_resources() = 0;
    virtual void unload_resources() {}
    virtual bool cancel_loading() { return false; }
    virtual bool resume_loading() { return false; }

private:
    PromisePtr rise();
    void fall();
    void on_result(bool success);
    void on_error();
    void settle_reloading();
    PromisePtr start_load();

    RenderDevice* device_;
    int32_t refcount_ = 0;
    PromisePtr loading_;
    PromisePtr reloading_;
    int32_t state_ = STATE_UNLOADED;
    // Load callbacks that outlive the resource find this gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
