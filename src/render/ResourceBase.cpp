/*
 * Decides when a resource's data is loaded and when it is released. load, unload and the context
 * callbacks end in rise, which asks for the data, or fall, which gives it up, and both act by the
 * current state. on_result and on_error close a load begun by start_load and settle what was asked
 * for in the meantime. A request that meets a cancelled load does not start a second one beside
 * it, but waits on reloading_ until the first has ended.
 */
#include "render/ResourceBase.h"

#include "error/KestrelError.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace kestrel {

ResourceBase::ResourceBase(RenderDevice& device) : device_(&device) {
    device.add_resource(this);
}

// The derived part is already destroyed here, so its unload_resources can no longer be reached;
// data still held has to be released through dispose beforehand.
ResourceBase::~ResourceBase() {
    if (device_)
        device_->remove_resource(this);
}

bool ResourceBase::should_load() const {
    return refcount_ > 0 && device_ && device_->is_active();
}

PromisePtr ResourceBase::load() {
    ++refcount_;
    if (should_load())
        return rise();
    return Promise::Resolve(Value(false));
}

void ResourceBase::unload() {
    --refcount_;
    if (!should_load())
        fall();
}

PromisePtr ResourceBase::on_context_acquired(RenderDevice&) {
    if (should_load())
        return rise();
    return nullptr;
}

void ResourceBase::on_context_lost(RenderDevice&) {
    fall();
}

PromisePtr ResourceBase::start_load() {
    loading_ = load_resources();
    state_ = STATE_LOADING;
    std::weak_ptr<int> alive = alive_;
    // Held locally because on_result and on_error reset loading_, and the caller needs the promise
    // even if one of them ran inside then.
    PromisePtr subscribed = loading_;
    // Subscribed before anybody else sees the promise, so the state has changed by the time
    // their callbacks run.
    loading_->then(
        [this, alive](const Value& result) -> Value {
            if (!alive.expired())
                on_result(result.isBool() && result.asBool());
            return Value();
        },
        [this, alive](const Value&) -> Value {
            if (!alive.expired())
                on_error();
            return Value();
        });
    return subscribed;
}

PromisePtr ResourceBase::rise() {
    switch (state_) {
        case STATE_UNLOADED:
            return start_load();
        case STATE_LOADING:
            return loading_;
        // The cancelled load is still running. If it cannot be resumed, the sequence load, unload,
        // load has gone through STATE_LOADING and STATE_CANCEL_LOAD to STATE_RELOADING, and a
        // fresh load starts only when the old one has ended.
        case STATE_CANCEL_LOAD:
            if (resume_loading()) {
                state_ = STATE_LOADING;
                return loading_;
            }
            state_ = STATE_RELOADING;
            reloading_ = Promise::Create();
            return reloading_;
        case STATE_RELOADING:
            return reloading_;
        case STATE_LOADED:
            return Promise::Resolve(Value(true));
        // A failed load is not tried again: dispose is the only way out of STATE_ERROR.
        case STATE_ERROR:
        case STATE_DISPOSED:
            return Promise::Resolve(Value(false));
        default:
            throw Error("invalid state for posedge");
    }
}

void ResourceBase::fall() {
    switch (state_) {
        case STATE_LOADING:
            // If cancelling is refused, the load goes on in STATE_LOADING, and on_result releases
            // its data should nobody want it by then.
            if (cancel_loading())
                state_ = STATE_CANCEL_LOAD;
            break;
        case STATE_RELOADING: {
            state_ = STATE_CANCEL_LOAD;
            PromisePtr reloading = std::move(reloading_);
            reloading->resolve(Value(false));
            break;
        }
        case STATE_LOADED:
            state_ = STATE_UNLOADED;
            unload_resources();
            break;
        default:
            break;
    }
}

void ResourceBase::settle_reloading() {
    PromisePtr reloading = std::move(reloading_);
    // on_result has set STATE_UNLOADED before this, so rise starts a new load and the waiters are
    // given its promise.
    if (should_load())
        reloading->resolve(Value(rise()));
    else
        reloading->resolve(Value(false));
}

void ResourceBase::on_result(bool success) {
    loading_.reset();
    switch (state_) {
        case STATE_LOADING:
            if (success) {
                state_ = STATE_LOADED;
                if (!should_load())
                    fall();
            } else {
                state_ = STATE_UNLOADED;
            }
            break;
        case STATE_CANCEL_LOAD:
            state_ = STATE_UNLOADED;
            unload_resources();
            break;
        case STATE_RELOADING:
            state_ = STATE_UNLOADED;
            if (success)
                unload_resources();
            settle_reloading();
            break;
        case STATE_DISPOSED:
            // Disposed while loading: the late data is released here, when device() is already
            // null.
            if (success)
                unload_resources();
            break;
        default:
            throw Error("invalid state when load results came");
    }
}

void ResourceBase::on_error() {
    loading_.reset();
    switch (state_) {
        case STATE_RELOADING: {
            PromisePtr reloading = std::move(reloading_);
            reloading->resolve(Value(false));
            state_ = STATE_ERROR;
            break;
        }
        case STATE_LOADING:
        case STATE_CANCEL_LOAD:
            state_ = STATE_ERROR;
            break;
        default:
            break;
    }
}

void ResourceBase::dispose() {
    if (!device_)
        return;
    if (state_ == STATE_LOADED) {
        state_ = STATE_DISPOSED;
        // Runs before device_ is cleared, so an override can still reach its device here.
        unload_resources();
    } else if (state_ == STATE_RELOADING) {
        state_ = STATE_DISPOSED;
        PromisePtr reloading = std::move(reloading_);
        reloading->resolve(Value(false));
    } else {
        state_ = STATE_DISPOSED;
    }
    device_->remove_resource(this);
    device_ = nullptr;
}

}  // namespace kestrel
