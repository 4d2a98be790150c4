/*
 * Connects a loadable resource's load and unload hooks to an AudioBundle and reports the outcome
 * as a status; when the bundle declines a call, the status stays as it was.
 */
#include "bundle/resource/AudioBundleResource.h"

#include "promise/Promise.h"

namespace kestrel {

AudioBundleResource::AudioBundleResource(IVirtualFileSystem& vfs, const ResourceRegistry& registry,
                                         std::string reference)
    : vfs_(vfs),
      registry_(registry),
      bundle_(std::make_shared<AudioBundle>(std::move(reference))) {}

AudioBundleResource::~AudioBundleResource() = default;

void AudioBundleResource::reset() {
    bundle_->reset();
}

void AudioBundleResource::load() {
    PromisePtr loaded = bundle_->startLoad(vfs_);
    if (!loaded)
        return;
    std::weak_ptr<int> alive = alive_;
    // The callback holds a bare this; alive_ dies with the resource, so it is tested before
    // anything else is touched. A false told marks an overtaken load.
    loaded->then([this, alive](const Value& told) {
        if (!alive.expired() && told.isBool() && told.asBool())
            changeStatus(LoadableResourceStatus::Ready());
        return Value();
    });
}

void AudioBundleResource::unload() {
    if (bundle_->unload(registry_.shouldUnload()))
        changeStatus(LoadableResourceStatus::Released());
}

}  // namespace kestrel
