#pragma once
// An audio bundle as a loadable resource: the first request starts its load, and it becomes
// Ready once the load has told its samples (also after a failed load, whose warning the bundle
// logs); the last release gives the sounds up only where the registry allows unloading, and
// the status then becomes Released. A load that an unload or a reset overtook changes nothing.

#include <memory>
#include <string>

#include "bundle/audio/AudioBundle.h"
#include "display/resource/LoadableResourceBase.h"
#include "display/resource/ResourceRegistry.h"

namespace kestrel {

class AudioBundleResource : public LoadableResourceBase {
public:
    AudioBundleResource(IVirtualFileSystem& vfs, const ResourceRegistry& registry,
                        std::string reference);
    ~AudioBundleResource() override;

    // The bundle's items, loads and bound samples.
    const std::shared_ptr<AudioBundle>& bundle() const { return bundle_; }
    // Forgets the items and the load in progress; the resource is not used again.
    void reset() override;

protected:
    void load() override;
    void unload() override;
    std::string className() const override { return "kestrel::AudioBundle"; }

private:
    IVirtualFileSystem& vfs_;
    const ResourceRegistry& registry_;
    std::shared_ptr<AudioBundle> bundle_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
